#include "features/servers/SquirclePlaceholder.h"

#include "shared/widgets/SuperellipsePath.h"

#include <QPainter>

namespace ch {

SquirclePlaceholder::SquirclePlaceholder(QQuickItem* parent) : PaintedWhileShown(parent)
{
    setAntialiasing(true);
}

void SquirclePlaceholder::paint(QPainter* painter)
{
    const QColor green(0x00, 0xE6, 0x76);
    QColor fill = green;
    fill.setAlphaF(0.10);
    // Inset by half the stroke so that the outline stays inside the box.
    QPainterPath path = superellipsePath(QSizeF(width() - 2, height() - 2)).translated(1, 1);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill);
    painter->setPen(QPen(green, 2));
    painter->drawPath(path);
}

} // namespace ch
