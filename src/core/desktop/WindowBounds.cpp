/*
 * Converts window bounds to JSON text and back, and fits bounds to a list of display areas. The
 * functions share no state and depend only on their arguments. Decoding checks only the form of
 * the text and that the size is positive; minimum size and visibility are settled by the clamp.
 */
#include "core/desktop/WindowBounds.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ch {

QString encodeWindowBoundsJson(const QRectF& rect)
{
    // ordered_json keeps insertion order; a QJsonObject would sort the keys to h, w, x, y.
    nlohmann::ordered_json json;
    json["x"] = rect.x();
    json["y"] = rect.y();
    json["w"] = rect.width();
    json["h"] = rect.height();
    return QString::fromStdString(json.dump());
}

std::optional<QRectF> decodeWindowBoundsJson(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    double values[4];
    const char* keys[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(QLatin1String(keys[i]));
        if (!v.isDouble())
            return std::nullopt;
        values[i] = v.toDouble();
    }
    if (!(values[2] > 0) || !(values[3] > 0))
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

std::optional<QRectF> clampWindowBounds(const QRectF& rect, const QList<QRectF>& displayAreas)
{
    double w = std::max(rect.width(), kMinWindowWidth);
    double h = std::max(rect.height(), kMinWindowHeight);
    const double x = rect.x();
    const double y = rect.y();
    const QRectF candidate(x, y, w, h);
    if (displayAreas.isEmpty())
        return candidate;

    const QRectF* best = nullptr;
    double bestArea = 0;
    for (const QRectF& area : displayAreas) {
        if (!(area.width() > 0) || !(area.height() > 0))
            continue;
        // A window spanning 1800 to 2600 over an area spanning 0 to 1920 overlaps by 120. The
        // result is 0 when edges only touch and negative when they are apart.
        const double iw = std::min(candidate.right(), area.right()) - std::max(candidate.left(), area.left());
        const double ih = std::min(candidate.bottom(), area.bottom()) - std::max(candidate.top(), area.top());
        if (!(iw > 0) || !(ih > 0))
            continue;
        if (!best || iw * ih > bestArea) {
            best = &area;
            bestArea = iw * ih;
        }
    }
    if (!best)
        return std::nullopt;

    // Shrinking first keeps `high - size` from falling below `low`, so place() stays inside the
    // area. A window 800 wide at x 1800 on an area from 0 to 1920 moves to 1120. An area below the
    // minimum size wins over that minimum.
    w = std::min(w, best->width());
    h = std::min(h, best->height());
    const auto place = [](double pos, double low, double high, double size) {
        if (pos < low)
            return low;
        if (pos > high - size)
            return high - size;
        return pos;
    };
    return QRectF(place(x, best->left(), best->right(), w), place(y, best->top(), best->bottom(), h), w, h);
}

} // namespace ch
