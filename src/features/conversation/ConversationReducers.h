#pragma once

// The pure state transitions of a conversation. Inputs are never changed; a function that
// changes nothing returns its input itself (QList shares its data, so that is cheap to test with
// isSharedWith). Messages match by id, attachments by attachment id, embeds by embed id.

#include "features/conversation/ConversationState.h"
#include "models/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::reducers {

// The order of a conversation: by creation instant, then by id (the services issue ids in time
// order, so two messages of one millisecond keep the order the service gave them).
bool comesBefore(const Message& a, const Message& b);

// Inserts the message at its place in that order, whenever it arrives (a replay of older
// messages after newer live ones), unless one with its id is listed (then the list itself).
QList<Message> insertMessage(const QList<Message>& messages, const Message& message);
// Every message with the id replaced by the given one.
QList<Message> updateMessage(const QList<Message>& messages, const Message& message);
// Every message with the id marked deleted at `now`; its content and attachments stay.
QList<Message> softDeleteMessage(const QList<Message>& messages, const QString& messageId, const DateTime& now);
// The id appended unless listed (then the list itself).
QStringList setTyping(const QStringList& userIds, const QString& userId);
// The page's messages that are not in the current list, in page order, then the current list.
QList<Message> prependOlder(const QList<Message>& olderPage, const QList<Message>& current);

struct ReactionResult {
    ReactionCounts reactions;
    OwnReactions myReactions;
};
// One user's reaction added or removed. A removal of an absent count counts it as 1; an emptied
// inner map or set is removed. Own marks change only when `isMe`.
ReactionResult applyReaction(const ReactionCounts& reactions, const OwnReactions& myReactions,
                             const QString& messageId, const QString& emoji, bool added, bool isMe);

struct AttachmentPatch {
    QString messageId;
    QString attachmentId;
    QString status;  // always applied
    std::optional<QString> thumbnailKey{};  // the others only when given
    std::optional<QString> contentType{};
    std::optional<qint64> durationMs{};
    std::optional<QList<qint64>> waveformPeaks{};
    std::optional<QString> kind{};
};
QList<Message> patchAttachment(const QList<Message>& messages, const AttachmentPatch& patch);
// The embed replaces any of the same id and goes to the end of the message's embeds.
QList<Message> patchEmbed(const QList<Message>& messages, const MessageEmbed& embed, const QString& messageId);

// The list after the newest page arrived: the page's copies replace the listed ones; messages
// that live events inserted meanwhile stay; the rest of the page is added; sorted by creation
// time. Cached messages (`cachedIds`) the page contradicts go: those in the page's time span but
// not in it were deleted on the server, and when a full page (`pageIsFull`) shares no message
// with the cache the older cached ones are cut off, because the messages between them and the
// page are not loaded and would leave a hole; paging older loads them again in order.
QList<Message> mergeNewestPage(const QList<Message>& current, const QList<Message>& page, const QSet<QString>& cachedIds,
                               bool pageIsFull);

// Messages fetched to close a gap in the live stream, merged in: their copies replace the
// listed ones, the others go to their place in the conversation's order; nothing listed is
// dropped (older pages already loaded stay).
QList<Message> mergeFetched(const QList<Message>& current, const QList<Message>& fetched);

// How much earlier than the send a stored copy may be dated: the service's clock stamps it, and
// the two clocks differ a little.
inline constexpr qint64 storedCopySlackMs = 15000;

// The service's copy of a send whose answer never came (the connection broke, or the client
// crashed, after the service had stored it), or none: the first message by `authorId`, not in
// `claimed` (messages already known as the copy of another send), with the send's trimmed text,
// reply target and attachments, dated no earlier than storedCopySlackMs before the send. The
// service's message create carries no mark of the sender's own, so that is all a copy can be
// known by; a copy whose text the service rewrote is not found.
std::optional<Message> storedCopyOf(const QList<Message>& messages, const OutgoingMessage& send, const QString& authorId,
                                    const QSet<QString>& claimed);

// Where the NEW divider goes for `unread` unread messages: the message at clamp(length − unread,
// 0, length − 1), every message counted, own ones included. Without a count or messages, none.
std::optional<QString> unreadDividerId(const QList<Message>& messages, int unread);

} // namespace ch::reducers
