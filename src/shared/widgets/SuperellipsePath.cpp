/*
 * Draws the rounded square as a polygon, one corner per 5 degrees of turn (360 / 72).
 */
#include "shared/widgets/SuperellipsePath.h"

#include <cmath>
#include <numbers>

namespace ch {

namespace {

// Takes the root of the magnitude and restores the sign, since std::sqrt of a negative is NaN:
// -0.25 gives -0.5.
double signedRoot(double v)
{
    return (v >= 0 ? 1.0 : -1.0) * std::sqrt(std::abs(v));
}

} // namespace

QPainterPath superellipsePath(const QSizeF& size)
{
    const double hw = size.width() / 2;
    const double hh = size.height() / 2;
    QPainterPath path;
    for (int i = 0; i <= 72; ++i) {
        const double t = 2 * std::numbers::pi * i / 72;
        const QPointF point(hw + hw * signedRoot(std::cos(t)), hh + hh * signedRoot(std::sin(t)));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace ch
