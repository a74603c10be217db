#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace ch {

// The stored window bounds: {"x": left, "y": top, "w": width, "h": height} in this key order, in
// the window system's logical pixels (the unit QWindow::geometry() uses).
QString encodeWindowBoundsJson(const QRectF& rect);
// Nothing when the text is empty, not a JSON object, lacks one of the four keys, has a value
// there that is not a number, or has a width or height not greater than 0.
std::optional<QRectF> decodeWindowBoundsJson(const QString& text);

// The smallest window the client restores.
inline constexpr double kMinWindowWidth = 200;
inline constexpr double kMinWindowHeight = 150;

// Fits saved bounds to the displays' work areas: the minimum size first, then the display with
// the largest overlap (the first of equal ones) keeps the window inside it, shrinking it when it
// is larger. Nothing when no display overlaps the bounds; the bounds with the minimum size alone
// when there are no displays.
std::optional<QRectF> clampWindowBounds(const QRectF& rect, const QList<QRectF>& displayAreas);

} // namespace ch
