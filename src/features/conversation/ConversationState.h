#pragma once

#include "models/Message.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// The count of one emoji on one message.
struct EmojiCount {
    QString emoji;
    qint64 count = 0;
    bool operator==(const EmojiCount&) const = default;
};
// The counts of one message in the order the emoji first appeared; never empty.
using EmojiCounts = QList<EmojiCount>;
// Message id -> its counts.
using ReactionCounts = QHash<QString, EmojiCounts>;
// Message id -> the emoji the signed-in user reacted with; a set is never empty.
using OwnReactions = QHash<QString, QSet<QString>>;

// A message the user sent that the server has not stored yet: on its way, or failed and kept so
// that nothing the user wrote is lost. It leaves the list when the server's copy arrives.
struct OutgoingMessage {
    enum class Status { Sending, Failed };

    QString localId;
    QString text;
    QStringList attachmentIds;
    bool gamble = false;
    std::optional<QString> replyToId;
    Status status = Status::Sending;
    QString error;  // the user text of the failure
    qint64 createdMs = 0;  // when the user sent it, on the client's clock

    bool operator==(const OutgoingMessage&) const = default;
};

// The immutable state of one conversation; the notifier replaces it whole.
struct ConversationState {
    QList<Message> messages;        // oldest first
    bool isLoading = true;          // the first load has not settled
    bool isLoadingOlder = false;
    bool hasMore = true;            // older messages may exist on the server
    QStringList typingUserIds;      // other users typing now, in order of their first notice
    ReactionCounts reactions;
    OwnReactions myReactions;
    std::optional<QString> firstUnreadMessageId;
    std::optional<QString> partnerLastReadMessageId;
    std::optional<DateTime> partnerReadAt;
    std::optional<Message> editingMessage;
    std::optional<Message> replyingToMessage;
    std::optional<QString> error;   // the user text of a failed first load; never cleared
    QList<OutgoingMessage> outgoing;

    bool operator==(const ConversationState&) const = default;

    // A field not given (or given as none) keeps its value; a clear flag wins over a value given
    // for the same field.
    struct Changes {
        std::optional<QList<Message>> messages{};
        std::optional<bool> isLoading{};
        std::optional<bool> isLoadingOlder{};
        std::optional<bool> hasMore{};
        std::optional<QStringList> typingUserIds{};
        std::optional<ReactionCounts> reactions{};
        std::optional<OwnReactions> myReactions{};
        std::optional<QString> firstUnreadMessageId{};
        std::optional<QString> partnerLastReadMessageId{};
        std::optional<DateTime> partnerReadAt{};
        std::optional<Message> editingMessage{};
        std::optional<Message> replyingToMessage{};
        std::optional<QString> error{};
        std::optional<QList<OutgoingMessage>> outgoing{};
        bool clearFirstUnread = false;
        bool clearPartnerRead = false;  // both partner fields
        bool clearEditing = false;
        bool clearReplying = false;
    };
    ConversationState copyWith(const Changes& changes) const;

    // The loaded message with the id, or null.
    const Message* findMessage(const QString& messageId) const;
};

} // namespace ch
