/*
 * Maps a stored zone id to a Qt time zone and converts instants with it. Lookups run in one
 * direction: findTimezone searches the table, displayTimeZone makes a zone of the entry, and the
 * offset and conversion functions build on that. No entry means the device's own zone at each of
 * these steps.
 */
#include "core/locale/Timezones.h"

namespace ch {

using std::chrono::hours;
using std::chrono::minutes;

const QList<TimezoneEntry>& timezones()
{
    // Built once on the first call and constant afterwards, so the entry pointers that
    // findTimezone hands out stay valid.
    static const QList<TimezoneEntry> table{
        {QStringLiteral("UTC"), QStringLiteral("UTC (±00:00)"), hours(0)},
        {QStringLiteral("Europe/London"), QStringLiteral("London (GMT/BST)"), hours(0)},
        {QStringLiteral("Europe/Berlin"), QStringLiteral("Berlin (CET/CEST)"), hours(1)},
        {QStringLiteral("Europe/Paris"), QStringLiteral("Paris (CET/CEST)"), hours(1)},
        {QStringLiteral("Europe/Zurich"), QStringLiteral("Zurich (CET/CEST)"), hours(1)},
        {QStringLiteral("Europe/Vienna"), QStringLiteral("Vienna (CET/CEST)"), hours(1)},
        {QStringLiteral("Europe/Amsterdam"), QStringLiteral("Amsterdam (CET/CEST)"), hours(1)},
        {QStringLiteral("Europe/Helsinki"), QStringLiteral("Helsinki (EET/EEST)"), hours(2)},
        {QStringLiteral("Europe/Athens"), QStringLiteral("Athens (EET/EEST)"), hours(2)},
        {QStringLiteral("Europe/Istanbul"), QStringLiteral("Istanbul (TRT)"), hours(3)},
        {QStringLiteral("Europe/Moscow"), QStringLiteral("Moscow (MSK)"), hours(3)},
        {QStringLiteral("Asia/Dubai"), QStringLiteral("Dubai (GST)"), hours(4)},
        {QStringLiteral("Asia/Kolkata"), QStringLiteral("Mumbai (IST)"), hours(5) + minutes(30)},
        {QStringLiteral("Asia/Bangkok"), QStringLiteral("Bangkok (ICT)"), hours(7)},
        {QStringLiteral("Asia/Shanghai"), QStringLiteral("Shanghai (CST)"), hours(8)},
        {QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo (JST)"), hours(9)},
        {QStringLiteral("Australia/Sydney"), QStringLiteral("Sydney (AEST/AEDT)"), hours(10)},
        {QStringLiteral("Pacific/Auckland"), QStringLiteral("Auckland (NZST/NZDT)"), hours(12)},
        {QStringLiteral("America/Sao_Paulo"), QStringLiteral("São Paulo (BRT)"), hours(-3)},
        {QStringLiteral("America/New_York"), QStringLiteral("New York (EST/EDT)"), hours(-5)},
        {QStringLiteral("America/Chicago"), QStringLiteral("Chicago (CST/CDT)"), hours(-6)},
        {QStringLiteral("America/Denver"), QStringLiteral("Denver (MST/MDT)"), hours(-7)},
        {QStringLiteral("America/Los_Angeles"), QStringLiteral("Los Angeles (PST/PDT)"), hours(-8)},
        {QStringLiteral("America/Anchorage"), QStringLiteral("Anchorage (AKST/AKDT)"), hours(-9)},
        {QStringLiteral("Pacific/Honolulu"), QStringLiteral("Honolulu (HST)"), hours(-10)},
    };
    return table;
}

const TimezoneEntry* findTimezone(const std::optional<QString>& id)
{
    if (!id || *id == kDeviceTimezoneId)
        return nullptr;
    // The match is exact and case-sensitive: "europe/berlin" finds nothing and therefore ends up
    // as the device zone.
    for (const TimezoneEntry& entry : timezones()) {
        if (entry.id == *id)
            return &entry;
    }
    return nullptr;
}

std::optional<QTimeZone> displayTimeZone(const std::optional<QString>& id)
{
    const TimezoneEntry* entry = findTimezone(id);
    if (!entry)
        return std::nullopt;
    // An id unknown to the system's zone data gives an invalid QTimeZone. The fallback constructor
    // takes seconds, hence the conversion: the 5 h 30 min of "Asia/Kolkata" become 19800.
    QTimeZone zone(entry->id.toUtf8());
    if (!zone.isValid())
        zone = QTimeZone(int(std::chrono::seconds(entry->offset).count()));
    return zone;
}

std::optional<std::chrono::seconds> getTimezoneOffset(const std::optional<QString>& id, const QDateTime& at)
{
    const std::optional<QTimeZone> zone = displayTimeZone(id);
    if (!zone)
        return std::nullopt;
    // For "Europe/Berlin" this is 3600 at an instant in January and 7200 in July. "UTC" gives 0,
    // which differs from the nullopt of the device zone.
    return std::chrono::seconds(zone->offsetFromUtc(at));
}

QDateTime applyTimezone(const QDateTime& time, const std::optional<QString>& id)
{
    const std::optional<QTimeZone> zone = displayTimeZone(id);
    // Both conversions keep the instant and change only the clock it is read on: 12:00 UTC in July
    // becomes 14:00 for "Europe/Berlin".
    return zone ? time.toTimeZone(*zone) : time.toLocalTime();
}

} // namespace ch
