#include "shared/widgets/PaintedWhileShown.h"

#include <QSGNode>

namespace ch {

PaintedWhileShown::PaintedWhileShown(QQuickItem* parent) : QQuickPaintedItem(parent) {}

QSGNode* PaintedWhileShown::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data)
{
    // As the base class does for an item of no size: no node, and so no picture.
    if (!isVisible()) {
        delete oldNode;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void PaintedWhileShown::itemChange(ItemChange change, const ItemChangeData& value)
{
    // Hidden: the next sync drops the picture; shown: it paints one.
    if (change == ItemVisibleHasChanged)
        update();
    QQuickPaintedItem::itemChange(change, value);
}

} // namespace ch
