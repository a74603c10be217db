/*
 * Turns a conversation's messages, held oldest first, into the newest-first rows of the list, and
 * derives the texts and action flags shown with them. A row build takes its zone from
 * messageDayZone, reads each message's time into a Moment, and lets sameGroup compare neighbouring
 * Moments to place date separators and group edges. The remaining functions work from their
 * arguments alone, keep no state between calls and do not depend on each other, so they can be
 * called in any order.
 */
#include "features/chat/MessageRows.h"

#include "core/locale/Timezones.h"
#include "core/permissions/PermissionChecker.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QJsonValue>
#include <QTimeZone>

#include <algorithm>

namespace ch {

namespace {

// When a message was made and on which day of the display zone. Read once per message: a time
// kept on the local basis costs a pass through the C library's zone rules on each conversion.
struct Moment {
    qint64 msecs = 0;
    QDate day;
};

// The zone affects only the day, since the milliseconds count from the epoch. An invalid zone
// falls back to the device's local time.
Moment momentOf(const Message& m, const QTimeZone& zone)
{
    const QDateTime at = m.createdAt().toQDateTime();
    return {at.toMSecsSinceEpoch(), (zone.isValid() ? at.toTimeZone(zone) : at.toLocalTime()).date()};
}

bool sameGroup(const Message& earlier, const Moment& earlierAt, const Message& later, const Moment& laterAt)
{
    if (earlier.authorId() != later.authorId() || earlierAt.day != laterAt.day)
        return false;
    // Integer division drops the remainder: 59,999 ms apart gives 0 and stays in the group, 60,000
    // ms gives 1 and starts a new one. A later message with an earlier time gives zero or less and
    // so stays in the group as well.
    return (laterAt.msecs - earlierAt.msecs) / 60000 < 1;
}

} // namespace

// Found once per build: the device's local time through the C library re-reads the zone file's
// status on every conversion, which for a long channel cost several milliseconds on each
// arriving message.
QTimeZone messageDayZone(const std::optional<QString>& timezoneId)
{
    if (std::optional<QTimeZone> chosen = displayTimeZone(timezoneId))
        return *chosen;
    return QTimeZone::systemTimeZone();
}

QList<MessageRow> buildMessageRows(const QList<Message>& messages, const std::optional<QString>& firstUnreadId,
                                   bool dividerShown, const QTimeZone& zone, qsizetype from)
{
    // With `from` equal to the message count the loop below does not run and the result is empty.
    from = std::clamp<qsizetype>(from, 0, messages.size());
    // The moment of the message before `from` too: it decides the first new row's group and
    // whether a date separator comes first (the last separator above is of that day).
    const qsizetype first = std::max<qsizetype>(from - 1, 0);
    QList<Moment> moments;
    moments.reserve(messages.size() - first);
    for (qsizetype i = first; i < messages.size(); ++i)
        moments.append(momentOf(messages[i], zone));
    // Takes a position in messages and shifts it, because moments starts at `first`: with from =
    // 10, at(9) is moments[0].
    const auto at = [&](qsizetype i) -> const Moment& { return moments[i - first]; };
    QList<MessageRow> rows;
    rows.reserve(messages.size() - from + 8);
    QDate separatorDay = from > 0 ? at(from - 1).day : QDate();
    for (qsizetype i = from; i < messages.size(); ++i) {
        const Message& m = messages[i];
        const QDate day = at(i).day;
        const int index = int(i);
        // The i == 0 test gives the oldest message its separator even if its day is invalid and
        // would equal the null QDate that separatorDay starts with.
        if (i == 0 || day != separatorDay) {
            separatorDay = day;
            rows.append({MessageRow::Kind::DateSeparator, index, false, true, QStringLiteral("date:") + day.toString(Qt::ISODate)});
        }
        // Appended after the separator and before its message, so both stand above the message
        // once the rows are reversed. The divider does not split a group, as the flags below look
        // only at messages.
        if (dividerShown && firstUnreadId && m.messageId() == *firstUnreadId)
            rows.append({MessageRow::Kind::NewDivider, index, false, true, QStringLiteral("new")});
        MessageRow row{MessageRow::Kind::Message, index, false, true, m.messageId()};
        row.continuesGroup = i > 0 && sameGroup(messages[i - 1], at(i - 1), m, at(i));
        // The same test as continuesGroup, asked one message ahead, so two neighbours built
        // together agree on whether a group runs across them.
        row.endsGroup = !(i + 1 < messages.size() && sameGroup(m, at(i), messages[i + 1], at(i + 1)));
        rows.append(row);
    }
    // Messages a (Monday) and b (Tuesday, first unread) were appended as date, a, date, new, b;
    // reversed, they read b, new, date, a, date.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::optional<QString> readMarkMessageId(const QList<Message>& messages, const std::optional<QString>& partnerLastRead,
                                         const std::optional<QString>& currentUserId)
{
    if (!partnerLastRead || !currentUserId)
        return std::nullopt;
    // Stays -1 when the partner's last read message is not in the list, which makes the second
    // loop end before its first step.
    int start = -1;
    for (int i = int(messages.size()) - 1; i >= 0; --i)
        if (messages[i].messageId() == *partnerLastRead) {
            start = i;
            break;
        }
    // Walks towards older messages from the read one, inclusive. With own 1, partner 2, own 3 and
    // a mark on 2, it passes 2 and returns 1; 3 is not considered.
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
    // The names are joined outside the translated text, so each translation has to bring its own
    // leading space.
    return names.join(QStringLiteral(", ")) + QCoreApplication::translate("TypingIndicator", " are typing...");
}

QString reactionTooltip(const QList<ReactorInfo>& reactors, qint64 count, const QString& key,
                        const QSet<QString>& friendIds)
{
    if (reactors.isEmpty())
        return {};
    QStringList names;
    // Pass 0 takes friends, pass 1 everyone else, each in the order of reactors. A reactor matches
    // exactly one pass, so names holds at least one entry afterwards, which first() and last()
    // below rely on.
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
    // Counts everyone not named, whether cut off by the limit of five or absent from reactors: a
    // count of 7 with five names gives " and 2 others". A count at or below the number of names
    // adds nothing.
    const qint64 others = count - names.size();
    if (others >= 1)
        who += QStringLiteral(" and %1 other%2").arg(others).arg(others == 1 ? QString() : QStringLiteral("s"));
    const QRegularExpressionMatch m = kCustomEmojiRe().match(key);
    // The match must cover the whole key to be shortened to its captured name between colons; a
    // key that matches only in part is shown as it is.
    const QString label = m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == key.size()
        ? QLatin1Char(':') + m.captured(1) + QLatin1Char(':')
        : key;
    return who + QStringLiteral(" reacted with ") + label;
}

QString callDurationText(const QJsonValue& durationSecs)
{
    const qint64 secs = durationSecs.isDouble() ? qRound64(durationSecs.toDouble()) : 0;
    // Minutes are not carried into hours: 3725 seconds gives "62:05".
    return QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

MessageOffers offersFor(const Message& message, const std::optional<QString>& currentUserId, qint64 permissions,
                        bool canForward, bool canReport)
{
    MessageOffers o;
    if (message.isDeleted() || message.type() == QLatin1String("call"))
        return o;
    // Without a known current user no message counts as own, so edit and deleteOwn stay off while
    // deleteAdmin and report follow their permission and flag.
    const bool own = currentUserId && message.authorId() == *currentUserId;
    o.reply = true;
    o.react = true;
    o.edit = own;
    o.deleteOwn = own;
    o.deleteAdmin = !own && PermissionChecker::canManageMessages(permissions);
    o.forward = canForward;
    // Text made only of whitespace leaves nothing to translate.
    o.translate = !message.content().trimmed().isEmpty();
    o.report = !own && canReport;
    return o;
}

} // namespace ch
