#pragma once

// The pure rules of the message list and its rows: date separators, the NEW divider and author
// groups; the read mark of direct messages; the typing line; the who-reacted sentence; the call
// chip and the action offer rules.

#include "models/Message.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace ch {

struct MessageRow {
    enum class Kind { DateSeparator, NewDivider, Message };
    Kind kind = Kind::Message;
    int index = -1;               // the message (Message rows) or the first message of the day
    bool continuesGroup = false;
    bool endsGroup = true;
    // Stable across rebuilds: the message id, "date:" + the day, or "new".
    QString key;
    bool operator==(const MessageRow&) const = default;
};

// The rows of the list, newest first. A message continues the group of the one before it when
// both have one author, one day (in the display time zone) and are less than a whole minute apart.
// With `from` above 0, only the rows of messages[from...] as they follow the rows of the messages
// before them: what arriving messages add at the newest end, at the cost of the new ones alone.
// The message before them then ends its group unless the oldest new message row continues it.
QList<MessageRow> buildMessageRows(const QList<Message>& messages, const std::optional<QString>& firstUnreadId,
                                   bool dividerShown, const QTimeZone& dayZone, qsizetype from = 0);
// The zone the days are counted in: the chosen display zone, else the device's.
QTimeZone messageDayZone(const std::optional<QString>& timezoneId);
inline QList<MessageRow> buildMessageRows(const QList<Message>& messages, const std::optional<QString>& firstUnreadId,
                                          bool dividerShown, const std::optional<QString>& timezoneId)
{
    return buildMessageRows(messages, firstUnreadId, dividerShown, messageDayZone(timezoneId));
}

// Direct messages: the user's own message that carries the partner's read mark. Only a message at
// or before the partner's last read one counts; when that one is not loaded, nothing is marked
// (marking the newest own message would claim more than the partner read).
std::optional<QString> readMarkMessageId(const QList<Message>& messages, const std::optional<QString>& partnerLastRead,
                                         const std::optional<QString>& currentUserId);

// "A is typing...", "A, B are typing..." (German " tippt...", " tippen..."); empty for nobody.
QString typingLine(const QStringList& names);

// "A, B and C and 4 others reacted with :name:", friends named first, at most five names; empty
// without reactors. English in both languages.
QString reactionTooltip(const QList<ReactorInfo>& reactors, qint64 count, const QString& key,
                        const QSet<QString>& friendIds);

// "1:05" from the call record's "duration_secs" (rounded; anything else is 0).
QString callDurationText(const QJsonValue& durationSecs);

// What the row offers for one message (none for deleted messages and call records).
struct MessageOffers {
    bool reply = false;
    bool react = false;
    bool edit = false;
    bool deleteOwn = false;
    bool deleteAdmin = false;
    bool forward = false;
    bool translate = false;
    bool report = false;
    bool operator==(const MessageOffers&) const = default;
};
MessageOffers offersFor(const Message& message, const std::optional<QString>& currentUserId, qint64 permissions,
                        bool canForward, bool canReport);

} // namespace ch
