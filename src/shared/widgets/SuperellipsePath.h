#pragma once

#include <QPainterPath>
#include <QSizeF>

namespace ch {

// The closed superellipse |X|^4 + |Y|^4 = 1 stretched over a box of `size`: 73 points for
// t = 2πi/72 (i = 0…72), x = w/2 + (w/2)·sgn(cos t)·|cos t|^(1/2), y likewise with sin, joined
// by straight lines. It starts and ends at (w, h/2). The rounded square of server icons.
QPainterPath superellipsePath(const QSizeF& size);

} // namespace ch
