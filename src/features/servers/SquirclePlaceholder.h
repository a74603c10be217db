#pragma once

#include "shared/widgets/PaintedWhileShown.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// Where a dragged entry would land: the superellipse of the item's box, filled with the accent
// green at 10 % and outlined 2 px in the same green. It paints once per size.
class SquirclePlaceholder : public PaintedWhileShown {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SquirclePlaceholder(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace ch
