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

// Appends the message unless one with its id is listed (then the list itself). Not re-sorted.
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

// Where the NEW divider goes for `unread` unread messages: counted back from the newest, the
// user's own messages never count as unread (the service counts only others' messages, and a
// divider above one's own reply would be wrong). Without a count, or without any message of
// others, there is no divider.
std::optional<QString> unreadDividerId(const QList<Message>& messages, int unread, const std::optional<QString>& myId);

} // namespace ch::reducers
