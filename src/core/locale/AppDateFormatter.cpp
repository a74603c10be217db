/*
 * Turns instants into display text in the user's zone and language. The public formatters pass
 * their input through apply() before reading calendar fields, and the ones that compare with the
 * present take it from now(), which goes through the same zone, so both sides share one calendar.
 * An absent texts_ selects English everywhere, with shorter forms for relative times. Invalid
 * times give an empty string.
 */
#include "core/locale/AppDateFormatter.h"

#include "core/locale/Timezones.h"

#include <utility>

namespace ch {

namespace {

// CLDR abbreviated month names (format context) of the two languages.
constexpr const char* kEnglishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kGermanMonths[12] = {"Jan.", "Feb.", "März", "Apr.", "Mai",  "Juni",
                                           "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};

// Must equal the name given to Q_DECLARE_TR_FUNCTIONS in the header: lupdate files the QT_TR_NOOP
// strings below under that context, and text() looks them up by it at run time.
constexpr const char* kContext = "AppDateFormatter";

} // namespace

AppDateFormatter::AppDateFormatter(std::optional<Texts> texts, std::optional<QString> timezoneId, Clock now)
    : texts_(std::move(texts))
    , timezoneId_(std::move(timezoneId))
    , now_(std::move(now))
{
}

bool AppDateFormatter::german() const
{
    return texts_ && texts_->language() == Language::German;
}

QString AppDateFormatter::text(const char* sourceText) const
{
    return texts_ ? texts_->translate(kContext, sourceText) : QString::fromUtf8(sourceText);
}

QDateTime AppDateFormatter::apply(const QDateTime& time) const
{
    return applyTimezone(time, timezoneId_);
}

QDateTime AppDateFormatter::now() const
{
    return apply(now_ ? now_() : QDateTime::currentDateTimeUtc());
}

QString AppDateFormatter::formatRelative(const QDateTime& time) const
{
    // Whole units, fractions dropped toward zero; anything in the future counts as "just now".
    if (!time.isValid())
        return {};
    // msecsTo compares instants, so the zone does not affect the difference. 119,999 ms gives 119
    // seconds and then 1 minute.
    const qint64 seconds = apply(time).msecsTo(now()) / 1000;
    if (seconds < 60)
        return text(QT_TR_NOOP("just now"));
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        if (!texts_)
            return QStringLiteral("%1m ago").arg(minutes);
        // Singular and plural are separate source strings, so no plural rule of the translator is
        // involved.
        return minutes == 1 ? text(QT_TR_NOOP("1 minute ago")) : text(QT_TR_NOOP("%1 minutes ago")).arg(minutes);
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        if (!texts_)
            return QStringLiteral("%1h ago").arg(hours);
        return hours == 1 ? text(QT_TR_NOOP("1 hour ago")) : text(QT_TR_NOOP("%1 hours ago")).arg(hours);
    }
    const qint64 days = hours / 24;
    // 29 days and 23 hours still reads as 29 days; from 30 full days on the date is shown.
    if (days <= 29) {
        if (!texts_)
            return QStringLiteral("%1d ago").arg(days);
        return days == 1 ? text(QT_TR_NOOP("1 day ago")) : text(QT_TR_NOOP("%1 days ago")).arg(days);
    }
    // Passes the original time, since formatDate applies the zone itself.
    return formatDate(time);
}

QString AppDateFormatter::formatDate(const QDateTime& time) const
{
    const QDate date = apply(time).date();
    if (!date.isValid())
        return {};
    if (german())
        return QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

QString AppDateFormatter::formatTime(const QDateTime& time) const
{
    return time.isValid() ? apply(time).time().toString(QStringLiteral("HH:mm")) : QString();
}

QString AppDateFormatter::formatMonthDay(const QDateTime& zoned) const
{
    // Expects a valid time already in the display zone: an invalid date has month 0, which would
    // index before the start of the month tables. formatMessageTime checks this before calling.
    const QDate date = zoned.date();
    if (german())
        return QStringLiteral("%1. %2").arg(date.day()).arg(QString::fromUtf8(kGermanMonths[date.month() - 1]));
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kEnglishMonths[date.month() - 1])).arg(date.day());
}

QString AppDateFormatter::formatMessageTime(const QDateTime& time) const
{
    const QDateTime zoned = apply(time);
    if (!zoned.isValid())
        return {};
    const QString clock = zoned.time().toString(QStringLiteral("HH:mm"));
    // Compares calendar days, not elapsed time: a message from 23:50 read at 00:10 already carries
    // its day.
    if (zoned.date() == now().date())
        return clock;
    return clock + u' ' + formatMonthDay(zoned);
}

QString AppDateFormatter::formatDateSeparator(const QDateTime& time) const
{
    const QDate day = apply(time).date();
    if (!day.isValid())
        return {};
    const QDate today = now().date();
    if (day == today)
        return text(QT_TR_NOOP("Today"));
    // The calendar day before today, not "now minus 24 hours": on the day after a summer-time
    // change the day before is 23 or 25 hours long.
    if (day == today.addDays(-1))
        return text(QT_TR_NOOP("Yesterday"));
    return formatDate(time);
}

} // namespace ch
