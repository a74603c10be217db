/*
 * Turns the overlay's configuration into JSON text and back, and holds the value limits that
 * reading applies. fromJsonText starts from a default record and overwrites a field only when the
 * text holds a usable value for it, so one bad field leaves the others intact. The enum fields
 * pass through name tables in both directions, and the numeric ones go through small typed readers
 * followed by a clamp or a range check. toJsonText writes the record as it stands, without
 * clamping.
 */
#include "core/overlay/GameOverlayConfig.h"


#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>

namespace ch {

namespace {

// The position in each table is the enumerator's value, so the order must match the enum
// declarations in the header. Reordering one side alone would silently swap meanings in stored
// text.
constexpr std::array kVariants{"speakersOnly", "allWithHighlight", "speakersPlusRecent"};
constexpr std::array kStyles{"avatarOnly", "avatarAndName", "nameOnly"};
constexpr std::array kDirections{"topDown", "bottomUp"};

// Compares exactly, including case, and casts the index of the match: "nameOnly" is at index 2 of
// kStyles and gives OverlayStyle(2).
template <class E, std::size_t N>
std::optional<E> fromName(const std::array<const char*, N>& names, const QString& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return E(i);
    return std::nullopt;
}

using Json = nlohmann::json;

template <class E, std::size_t N>
E enumField(const Json& json, const char* key, const std::array<const char*, N>& names, E fallback)
{
    // A missing key, a value that is not a string and an unknown name all end in the fallback.
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return fallback;
    return fromName<E>(names, QString::fromStdString(it->get<std::string>())).value_or(fallback);
}

// A JSON integer: written without a fraction or exponent ("15", not "15.0").
std::optional<qint64> integerField(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer())
        return std::nullopt;
    // Integers without a minus sign are parsed as unsigned. One above INT64_MAX is capped there,
    // because a plain conversion would turn it negative.
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>() > std::uint64_t(INT64_MAX) ? INT64_MAX : qint64(it->get<std::uint64_t>());
    return it->get<qint64>();
}

std::optional<double> numberField(const Json& json, const char* key)
{
    // Integers count as numbers too, so "24" reads as 24.0.
    const auto it = json.find(key);
    return it != json.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
}

// Clamps that keep NaN out of the record (a NaN compares false with both bounds).
double clampReal(double v, double lo, double hi)
{
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

} // namespace

double clampOverlayFontScale(double v) { return clampReal(v, 0.7, 1.6); }
double clampOverlayAvatarScale(double v) { return clampReal(v, 0.7, 1.8); }
int clampOverlayMaxVisible(int v) { return std::clamp(v, 3, 12); }
// Small positive heights are raised rather than taken as "no limit": 20 gives 48, while -5 and NaN
// give 0.
double clampOverlayMaxHeightPx(double v) { return std::isnan(v) || v <= 0 ? 0.0 : std::clamp(v, 48.0, 2000.0); }

QString overlayVariantName(OverlayVariant v) { return QLatin1String(kVariants[std::size_t(v)]); }
QString overlayStyleName(OverlayStyle s) { return QLatin1String(kStyles[std::size_t(s)]); }
QString overlayStackDirectionName(OverlayStackDirection d) { return QLatin1String(kDirections[std::size_t(d)]); }
std::optional<OverlayVariant> overlayVariantFromName(const QString& n) { return fromName<OverlayVariant>(kVariants, n); }
std::optional<OverlayStyle> overlayStyleFromName(const QString& n) { return fromName<OverlayStyle>(kStyles, n); }
std::optional<OverlayStackDirection> overlayStackDirectionFromName(const QString& n)
{
    return fromName<OverlayStackDirection>(kDirections, n);
}

GameOverlayConfig GameOverlayConfig::fromJsonText(QByteArrayView text)
{
    GameOverlayConfig c;
    // With exceptions switched off, broken text yields a discarded value, which is not an object
    // and so returns the defaults.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object())
        return c;
    c.variant = enumField(json, "variant", kVariants, c.variant);
    c.style = enumField(json, "style", kStyles, c.style);
    if (auto w = integerField(json, "recentWindowSecs"); w && gameOverlayRecentWindowSeconds.contains(int(*w)))
        c.recentWindowSecs = int(*w);
    // Non-finite offsets cannot come from JSON text; anything numeric is taken as it is.
    c.posLeft = numberField(json, "posLeft").value_or(c.posLeft);
    c.posTop = numberField(json, "posTop").value_or(c.posTop);
    // The range is checked in 64 bits before narrowing; a number that does not fit an int leaves
    // the default monitor.
    if (auto m = integerField(json, "monitor"); m && *m >= INT_MIN && *m <= INT_MAX)
        c.monitor = int(*m);
    if (auto f = numberField(json, "fontScale"))
        c.fontScale = clampOverlayFontScale(*f);
    if (auto a = numberField(json, "avatarScale"))
        c.avatarScale = clampOverlayAvatarScale(*a);
    c.stackDirection = enumField(json, "stackDirection", kDirections, c.stackDirection);
    // Clamped before the conversion to int: 4294967301 becomes 12, where narrowing first would
    // have made it 5.
    if (auto m = integerField(json, "maxVisible"))
        c.maxVisible = int(std::clamp<qint64>(*m, 3, 12));
    if (auto h = numberField(json, "maxHeightPx"))
        c.maxHeightPx = clampOverlayMaxHeightPx(*h);
    return c;
}

QByteArray GameOverlayConfig::toJsonText() const
{
    // The ordered type writes keys in the order they are assigned; the plain json type would sort
    // them.
    nlohmann::ordered_json j;
    j["variant"] = kVariants[std::size_t(variant)];
    j["style"] = kStyles[std::size_t(style)];
    j["recentWindowSecs"] = recentWindowSecs;
    j["posLeft"] = posLeft;
    j["posTop"] = posTop;
    j["monitor"] = monitor;
    j["fontScale"] = fontScale;
    j["avatarScale"] = avatarScale;
    j["stackDirection"] = kDirections[std::size_t(stackDirection)];
    j["maxVisible"] = maxVisible;
    j["maxHeightPx"] = maxHeightPx;
    return QByteArray::fromStdString(j.dump());
}

QString GameOverlayConfig::toString() const
{
    // The first arg call fills %1 and %2 together. Each later call fills the lowest marker left,
    // so the calls must stay in marker order.
    return QStringLiteral("GameOverlayConfig(variant: %1, style: %2, recentWindowSecs: %3, position: (%4, %5), monitor: %6, "
                          "fontScale: %7, avatarScale: %8, stackDirection: %9, maxVisible: %10, maxHeightPx: %11)")
        .arg(overlayVariantName(variant), overlayStyleName(style))
        .arg(recentWindowSecs)
        .arg(posLeft)
        .arg(posTop)
        .arg(monitor)
        .arg(fontScale)
        .arg(avatarScale)
        .arg(overlayStackDirectionName(stackDirection))
        .arg(maxVisible)
        .arg(maxHeightPx);
}

} // namespace ch
