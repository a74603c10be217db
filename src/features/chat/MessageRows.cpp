#include "features/chat/MessageRows.h"

#include "core/locale/Timezones.h"
#include "core/permissions/PermissionChecker.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QJsonValue>
#include <QTimeZone>

namespace ch {

namespace {

// The zone the days are counted in, found once per build: the device's local time through the C
// library re-reads the zone file's status on every conversion, which for a long channel cost
// several milliseconds on each arriving message.
QTimeZone dayZone(const std::optional<QString>& tz)
{
    if (std::optional<QTimeZone> chosen = displayTimeZone(tz))
        return *chosen;
    return QTimeZone::systemTimeZone();
}

QDate dayOf(const Message& m, const QTimeZone& zone)
{
    const QDateTime at = m.createdAt().toQDateTime();
    return (zone.isValid() ? at.toTimeZone(zone) : at.toLocalTime()).date();
}

bool sameGroup(const Message& earlier, QDate earlierDay, const Message& later, QDate laterDay)
{
    if (earlier.authorId() != later.authorId() || earlierDay != laterDay)
        return false;
    const qint64 ms = earlier.createdAt().toQDateTime().msecsTo(later.createdAt().toQDateTime());
    return ms / 60000 < 1;
}

} // namespace

QList<MessageRow> buildMessageRows(const QList<Message>& messages, const std::optional<QString>& firstUnreadId,
                                   bool dividerShown, const std::optional<QString>& timezoneId)
{
    const QTimeZone zone = dayZone(timezoneId);
    QList<QDate> days;
    days.reserve(messages.size());
    for (const Message& m : messages)
        days.append(dayOf(m, zone));
    QList<MessageRow> rows;
    rows.reserve(messages.size() + 8);
    QDate separatorDay;
    for (int i = 0; i < messages.size(); ++i) {
        const Message& m = messages[i];
        const QDate day = days[i];
        if (i == 0 || day != separatorDay) {
            separatorDay = day;
            rows.append({MessageRow::Kind::DateSeparator, i, false, true, QStringLiteral("date:") + day.toString(Qt::ISODate)});
        }
        if (dividerShown && firstUnreadId && m.messageId() == *firstUnreadId)
            rows.append({MessageRow::Kind::NewDivider, i, false, true, QStringLiteral("new")});
        MessageRow row{MessageRow::Kind::Message, i, false, true, m.messageId()};
        row.continuesGroup = i > 0 && sameGroup(messages[i - 1], days[i - 1], m, day);
        row.endsGroup = !(i + 1 < messages.size() && sameGroup(m, day, messages[i + 1], days[i + 1]));
        rows.append(row);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::optional<QString> readMarkMessageId(const QList<Message>& messages, const std::optional<QString>& partnerLastRead,
                                         const std::optional<QString>& currentUserId)
{
    if (!partnerLastRead || !currentUserId)
        return std::nullopt;
    int start = -1;
    for (int i = int(messages.size()) - 1; i >= 0; --i)
        if (messages[i].messageId() == *partnerLastRead) {
            start = i;
            break;
        }
    for (int i = start; i >= 0; --i)
        if (messages[i].authorId() == *currentUserId)
            return messages[i].messageId();
    return std::nullopt;
}

QString typingLine(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return names.first() + QCoreApplication::translate("TypingIndicator", " is typing...");
    return names.join(QStringLiteral(", ")) + QCoreApplication::translate("TypingIndicator", " are typing...");
}

QString reactionTooltip(const QList<ReactorInfo>& reactors, qint64 count, const QString& key,
                        const QSet<QString>& friendIds)
{
    if (reactors.isEmpty())
        return {};
    QStringList names;
    for (int pass = 0; pass < 2 && names.size() < 5; ++pass)
        for (const ReactorInfo& r : reactors) {
            if (names.size() >= 5)
                break;
            if (friendIds.contains(r.userId()) == (pass == 0))
                names.append(r.name());
        }
    QString who = names.size() == 1 ? names.first()
                                    : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
            + names.last();
    const qint64 others = count - names.size();
    if (others >= 1)
        who += QStringLiteral(" and %1 other%2").arg(others).arg(others == 1 ? QString() : QStringLiteral("s"));
    const QRegularExpressionMatch m = kCustomEmojiRe().match(key);
    const QString label = m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == key.size()
        ? QLatin1Char(':') + m.captured(1) + QLatin1Char(':')
        : key;
    return who + QStringLiteral(" reacted with ") + label;
}

QString callDurationText(const QJsonValue& durationSecs)
{
    const qint64 secs = durationSecs.isDouble() ? qRound64(durationSecs.toDouble()) : 0;
    return QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

MessageOffers offersFor(const Message& message, const std::optional<QString>& currentUserId, qint64 permissions,
                        bool canForward, bool canReport)
{
    MessageOffers o;
    if (message.isDeleted() || message.type() == QLatin1String("call"))
        return o;
    const bool own = currentUserId && message.authorId() == *currentUserId;
    o.reply = true;
    o.react = true;
    o.edit = own;
    o.deleteOwn = own;
    o.deleteAdmin = !own && PermissionChecker::canManageMessages(permissions);
    o.forward = canForward;
    o.translate = !message.content().trimmed().isEmpty();
    o.report = !own && canReport;
    return o;
}

} // namespace ch
