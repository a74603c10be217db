/*
 * Turns wheel movement into a bounded zoom, and zoom, pan and mask size into a whole-pixel square
 * inside the source.
 */
#include "shared/widgets/ImageCropMath.h"

#include <algorithm>
#include <cmath>

namespace ch::imagecrop {

double wheelZoom(double zoom, double scrollY)
{
    return std::clamp(zoom * (1.0 - scrollY * 0.001), minZoom, maxZoom);
}

QRect cropSquare(QSize source, double zoom, QPointF pan, double viewScale, double maskSide)
{
    const double w = source.width();
    const double h = source.height();
    const double shorter = std::min(w, h);
    if (shorter < 1 || zoom <= 0 || viewScale <= 0)
        return {};
    // View pixels per source pixel as drawn.
    const double scale = viewScale * zoom;
    // At most the shorter side, so the upper bounds w - side and h - side below never turn
    // negative.
    const double side = std::clamp(maskSide / scale, 1.0, shorter);
    // Example: an 800 × 600 source, viewScale 0.5, zoom 2 and mask 300 give side 300, left 250,
    // top 150; panning 100 to the right moves left to 150.
    const double left = std::clamp(w / 2 - pan.x() / scale - side / 2, 0.0, w - side);
    const double top = std::clamp(h / 2 - pan.y() / scale - side / 2, 0.0, h - side);
    const int n = std::clamp(int(std::round(side)), 1, int(std::round(shorter)));
    // Two rounded halves could reach one pixel past the far edge.
    const int x = std::min(int(std::round(left)), source.width() - n);
    const int y = std::min(int(std::round(top)), source.height() - n);
    return QRect(std::max(x, 0), std::max(y, 0), n, n);
}

} // namespace ch::imagecrop
