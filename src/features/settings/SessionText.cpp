/*
 * Turns the raw fields of a session into the device class and the wording a row displays. The
 * functions keep no state, and the caller supplies the current time, so a whole list can be worded
 * against one moment.
 */
#include "features/settings/SessionText.h"

#include <QStringList>

namespace ch::SessionText {

Device deviceOf(const QString& os)
{
    const QString lower = os.toLower();
    if (lower.contains(u"windows"))
        return Device::Desktop;
    // Tested before "linux", so a name such as "Linux; Android 14" counts as mobile.
    if (lower.contains(u"mac") || lower.contains(u"ios") || lower.contains(u"android"))
        return Device::Mobile;
    if (lower.contains(u"linux"))
        return Device::Desktop;
    return Device::Generic;
}

QString location(const std::optional<QString>& city, const std::optional<QString>& country,
                 const std::optional<QString>& address)
{
    QStringList place;
    if (city)
        place.append(*city);
    if (country)
        place.append(*country);
    if (place.isEmpty())
        return address.value_or(QString());
    QString text = place.join(QStringLiteral(", "));
    if (address)
        text += QStringLiteral(" (") + *address + u')';
    return text;
}

QString relativeTime(const QDateTime& time, const QDateTime& now)
{
    const qint64 seconds = time.secsTo(now);
    // The wording arrives in variables, so the literals are marked with QT_TRANSLATE_NOOP where
    // they are passed for the translation tools to find them.
    const auto ago = [](qint64 n, const char* one, const char* many) {
        return n == 1 ? QCoreApplication::translate("SessionText", one)
                      : QCoreApplication::translate("SessionText", many).arg(n);
    };
    if (seconds < 60)
        return QCoreApplication::translate("SessionText", "Just now");
    // Whole units, rounded down: 119 seconds give "1 minute ago", 3599 give "59 minutes ago".
    if (seconds < 3600)
        return ago(seconds / 60, QT_TRANSLATE_NOOP("SessionText", "1 minute ago"), QT_TRANSLATE_NOOP("SessionText", "%1 minutes ago"));
    if (seconds < 86400)
        return ago(seconds / 3600, QT_TRANSLATE_NOOP("SessionText", "1 hour ago"), QT_TRANSLATE_NOOP("SessionText", "%1 hours ago"));
    if (seconds < 7 * 86400)
        return ago(seconds / 86400, QT_TRANSLATE_NOOP("SessionText", "1 day ago"), QT_TRANSLATE_NOOP("SessionText", "%1 days ago"));
    // From 604800 seconds (seven days) on. Day and month are not padded, as in 5/3/2024.
    const QDate day = time.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

} // namespace ch::SessionText
