#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace ch {

// A rectangle given by its distances from the four sides of a box (left and top from the box's
// left and top edge, right and bottom from its right and bottom edge).
class RelativeRect {
    Q_GADGET
    QML_VALUE_TYPE(relativeRect)
    Q_PROPERTY(qreal left MEMBER left)
    Q_PROPERTY(qreal top MEMBER top)
    Q_PROPERTY(qreal right MEMBER right)
    Q_PROPERTY(qreal bottom MEMBER bottom)
public:
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    friend bool operator==(const RelativeRect&, const RelativeRect&) = default;
};

// The menu position for a pointer at `globalPosition` inside `box` (both in the window's
// coordinates): the 1 × 1 rectangle at the pointer relative to the box, so the menu opens at the
// pointer.
RelativeRect contextMenuPosition(QPointF globalPosition, const QRectF& box);

} // namespace ch
