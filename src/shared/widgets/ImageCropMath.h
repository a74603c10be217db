#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

namespace ch {

// The geometry of the crop screen, in one place so that the preview and the result agree with
// what the mask shows.
namespace imagecrop {

inline constexpr double minZoom = 0.5;
inline constexpr double maxZoom = 5.0;
// The mask covers this share of the smaller side of the view.
inline constexpr double maskShare = 0.75;

// The zoom after one wheel event: `scrollY` is the vertical scroll in logical pixels, positive
// downwards (zooming out), as the factor 1 - scrollY × 0.001 and within 0.5 … 5.0.
double wheelZoom(double zoom, double scrollY);

// The square of the source (in its pixels) under the mask. The image is drawn `viewScale` view
// pixels per source pixel at zoom 1, zoomed by `zoom` about the view's centre and moved by
// `pan` view pixels; the mask is `maskSide` view pixels wide around the view's centre. The
// square keeps within the source: it is at most the source's shorter side and stops at its
// edges. Edges and side are rounded to whole pixels (halves away from zero).
QRect cropSquare(QSize source, double zoom, QPointF pan, double viewScale, double maskSide);

} // namespace imagecrop
} // namespace ch
