/*
 * Measures the 1 × 1 pointer rectangle against the box: in a box from 0 to 100, x = 30 gives left
 * 30 and right 69.
 */
#include "core/ui/ContextMenuPosition.h"

namespace ch {

RelativeRect contextMenuPosition(QPointF globalPosition, const QRectF& box)
{
    const QRectF pointer(globalPosition, QSizeF(1, 1));
    RelativeRect result;
    result.left = pointer.left() - box.left();
    result.top = pointer.top() - box.top();
    result.right = box.right() - pointer.right();
    result.bottom = box.bottom() - pointer.bottom();
    return result;
}

} // namespace ch
