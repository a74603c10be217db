#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ch {

// An instant with microseconds on a UTC or local time basis. QDateTime keeps only milliseconds,
// and the services send microseconds that must survive a read and write.
// A local time is kept as its wall-clock reading (no zone is applied until toQDateTime), so a
// local date read from JSON writes back exactly as it came.
class DateTime {
public:
    enum class Basis : std::uint8_t { Utc, Local };

    constexpr DateTime() = default; // 1970-01-01T00:00:00.000Z
    static constexpr DateTime utc(std::int64_t microsSinceEpoch) { return {microsSinceEpoch, Basis::Utc}; }
    static constexpr DateTime local(std::int64_t wallMicrosSinceEpoch) { return {wallMicrosSinceEpoch, Basis::Local}; }
    static DateTime fromQDateTime(const QDateTime& dt);

    // ISO-8601: "YYYY-MM-DD", optionally followed by "T" (or a blank) and "hh:mm[:ss[.fraction]]",
    // optionally followed by "Z" or an offset "+hh:mm" / "+hhmm" / "+hh". With a zone the result
    // is UTC, without one it is local. Digits of the fraction past microseconds are cut off.
    static std::optional<DateTime> parseIso(std::string_view text);
    static std::optional<DateTime> parseIso(const QString& text);

    // Microseconds since 1970-01-01 on this value's basis (wall-clock for local times).
    constexpr std::int64_t microseconds() const noexcept { return m_micros; }
    constexpr Basis basis() const noexcept { return m_basis; }
    constexpr bool isUtc() const noexcept { return m_basis == Basis::Utc; }
    QDateTime toQDateTime() const;

    // "2024-05-01T12:30:00.000Z", with three more digits when the microseconds are not zero and
    // without the "Z" for local times.
    QString toIsoString() const;
    // The same with a blank in place of the "T" (log and diagnostic text).
    QString toString() const;

    constexpr bool operator==(const DateTime&) const = default;

private:
    constexpr DateTime(std::int64_t micros, Basis basis) : m_micros(micros), m_basis(basis) {}
    QString format(char separator) const;

    std::int64_t m_micros = 0;
    Basis m_basis = Basis::Utc;
};

inline size_t qHash(const DateTime& d, size_t seed = 0) noexcept {
    return qHashMulti(seed, d.microseconds(), d.isUtc());
}

} // namespace ch
