#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <optional>

namespace ch {

// One display time zone of the zone picker.
struct TimezoneEntry {
    QString id;                   // IANA zone name, e.g. "Europe/Berlin"
    QString label;                // shown in the picker, e.g. "Berlin (CET/CEST)"
    std::chrono::minutes offset;  // standard (winter) offset from UTC

    friend bool operator==(const TimezoneEntry&, const TimezoneEntry&) = default;
};

// The stored zone id that means "the device's own time zone" (as does no id at all).
inline const QString kDeviceTimezoneId = QStringLiteral("__device__");

// The 25 display zones in picker order.
const QList<TimezoneEntry>& timezones();

// The table entry of an id, or nullptr for none, "__device__" and ids not in the table.
const TimezoneEntry* findTimezone(const std::optional<QString>& id);

// The zone an id displays in: the table zone with its real rules (tzdata), or std::nullopt for
// the device zone (none, "__device__" and unknown ids). When tzdata lacks a table zone, the
// entry's standard offset is used all year.
std::optional<QTimeZone> displayTimeZone(const std::optional<QString>& id);

// The zone's offset from UTC at the instant `at` (now by default) by the zone's real rules, or
// std::nullopt for the device zone and for ids not in the table.
std::optional<std::chrono::seconds> getTimezoneOffset(const std::optional<QString>& id,
                                                      const QDateTime& at = QDateTime::currentDateTimeUtc());

// The instant as the wall-clock time of the display zone: its date() and time() read as the
// zone's clock on that day (summer time judged by the instant itself). Device zone: local time.
QDateTime applyTimezone(const QDateTime& time, const std::optional<QString>& id);

} // namespace ch
