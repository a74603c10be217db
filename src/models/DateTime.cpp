/*
 * Converts between ISO-8601 text, QDateTime and one signed count of microseconds from 1970-01-01.
 * parseIso turns the date into days, adds the time of day and takes off the offset; format and
 * toQDateTime split the count back into days and a rest. A value is either UTC or local. For a
 * local one the count holds the wall-clock reading, and no offset is applied to it.
 */
#include "models/DateTime.h"

#include <QTimeZone>

namespace ch {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count towards the previous year, which puts the leap day at the end of
    // the counted year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0. The -3 wraps in unsigned arithmetic and still comes out right:
    // April gives 1, and (153 + 2) / 5 = 31 days lie before it.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the year is 1969, era 4, yoe 369, doy
    // 306 and doe 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil { std::int64_t year; unsigned month; unsigned day; };

constexpr Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far before dividing by 365; otherwise late days of the
    // era would spill into the following year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Values 0 to 9 are March to December; 10 and 11 are January and February, which belong to the
    // next calendar year, hence the addition below.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// The month indexes the table and must be 1 to 12; parseIso tests that before it calls this.
constexpr unsigned daysInMonth(std::int64_t y, unsigned m) {
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Reads exactly <count> digits at <pos>.
bool digits(std::string_view s, size_t& pos, int count, int& out) {
    if (pos + static_cast<size_t>(count) > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // Position and result change only after all digits have passed, so a failed call leaves both
    // as they were.
    pos += static_cast<size_t>(count);
    out = v;
    return true;
}

bool consume(std::string_view s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

// A date alone is enough and means local midnight. Once a time follows, hour and minute are
// required, while seconds, fraction and zone are optional.
std::optional<DateTime> DateTime::parseIso(std::string_view s) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!digits(s, pos, 4, year) || !consume(s, pos, '-') || !digits(s, pos, 2, month) || !consume(s, pos, '-')
        || !digits(s, pos, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month)))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    bool zoned = false;
    std::int64_t offsetMinutes = 0;
    if (pos < s.size()) {
        if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!digits(s, pos, 2, hour) || !consume(s, pos, ':') || !digits(s, pos, 2, minute))
            return std::nullopt;
        if (consume(s, pos, ':')) {
            if (!digits(s, pos, 2, second))
                return std::nullopt;
            if (consume(s, pos, '.') || consume(s, pos, ',')) {
                // The scale reaches 0 after six digits, so further ones are consumed but add
                // nothing: .5 gives 500000 and .1234567 gives 123456.
                int scale = 100'000, count = 0;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    fraction += (s[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                    ++count;
                }
                if (count == 0)
                    return std::nullopt;
            }
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        if (consume(s, pos, 'Z') || consume(s, pos, 'z')) {
            zoned = true;
        } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            const int sign = s[pos] == '-' ? -1 : 1;
            ++pos;
            int oh = 0, om = 0;
            if (!digits(s, pos, 2, oh))
                return std::nullopt;
            // Accepts +02:00, +0200 and +02 alike.
            if (consume(s, pos, ':')) {
                if (!digits(s, pos, 2, om))
                    return std::nullopt;
            } else if (pos < s.size() && !digits(s, pos, 2, om)) {
                return std::nullopt;
            }
            if (oh > 23 || om > 59)
                return std::nullopt;
            zoned = true;
            offsetMinutes = sign * (oh * 60 + om);
        }
        if (pos != s.size())
            return std::nullopt;
    }

    const std::int64_t wall = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kMicrosPerDay
                              + (std::int64_t(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond + fraction;
    if (!zoned)
        return DateTime::local(wall);
    // A positive offset means the wall clock is ahead of UTC, so it is subtracted: 12:00+02:00
    // becomes 10:00Z.
    return DateTime::utc(wall - offsetMinutes * 60 * kMicrosPerSecond);
}

std::optional<DateTime> DateTime::parseIso(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parseIso(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

DateTime DateTime::fromQDateTime(const QDateTime& dt) {
    // Copies the date and time fields as they read instead of going through an instant, so the
    // wall clock is kept. Other time specs are stored as UTC.
    if (dt.timeSpec() == Qt::LocalTime) {
        const QDate d = dt.date();
        const QTime t = dt.time();
        return local(daysFromCivil(d.year(), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())) * kMicrosPerDay
                     + std::int64_t(t.msecsSinceStartOfDay()) * 1000);
    }
    return utc(dt.toMSecsSinceEpoch() * 1000);
}

QDateTime DateTime::toQDateTime() const {
    // Floor division so that times before 1970 keep their sub-second part in range.
    std::int64_t days = m_micros / kMicrosPerDay;
    std::int64_t rest = m_micros % kMicrosPerDay;
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    const Civil c = civilFromDays(days);
    const QDate date(static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day));
    // QTime holds milliseconds, so the last three digits of the microseconds are lost here.
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest / 1000));
    return QDateTime(date, time, isUtc() ? Qt::UTC : Qt::LocalTime);
}

QString DateTime::format(char separator) const {
    std::int64_t days = m_micros / kMicrosPerDay;
    std::int64_t rest = m_micros % kMicrosPerDay;
    // Division rounds towards zero, so -1 microsecond first gives day 0 and rest -1. The
    // correction makes it day -1 and rest 86399999999, which prints as 23:59:59.999999 on
    // 1969-12-31.
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    const Civil c = civilFromDays(days);
    const std::int64_t secs = rest / kMicrosPerSecond;
    const std::int64_t micros = rest % kMicrosPerSecond;
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u%c%02lld:%02lld:%02lld.%03lld", static_cast<long long>(c.year),
                          c.month, c.day, separator, static_cast<long long>(secs / 3600),
                          static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60),
                          static_cast<long long>(micros / 1000));
    // Three fraction digits are the minimum; the next three appear only when they are not all
    // zero, so 500000 prints as .500 and 123456 as .123456.
    if (micros % 1000 != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%03lld", static_cast<long long>(micros % 1000));
    // A local value gets no suffix, and parseIso reads such a text back as local.
    if (isUtc())
        buf[n++] = 'Z';
    return QString::fromLatin1(buf, n);
}

QString DateTime::toIsoString() const { return format('T'); }
QString DateTime::toString() const { return format(' '); }

} // namespace ch
