#pragma once

#include "models/Message.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ch {

// What a transport delivers about its one conversation; the notifier applies each with the
// reducers. The channel transport emits every kind, the direct-message transport all but
// BackfillGap.
struct MessageCreated {
    Message message;
};
struct MessageUpdated {
    Message message;  // the server's new copy: an edit, or a copy marked deleted
};
struct MessageDeleted {
    QString messageId;
};
struct ReactionChanged {
    QString messageId;
    QString userId;
    QString emoji;
    bool added = false;
};
struct TypingStarted {
    QString userId;
};
struct ReadReceiptUpdated {
    QString userId;
    QString messageId;
    std::optional<DateTime> readAt;
};
struct AttachmentPatched {
    QString messageId;
    QString attachmentId;
    QString status;
    std::optional<QString> thumbnailKey;
    std::optional<QString> contentType;
    std::optional<qint64> durationMs;
    std::optional<QList<qint64>> waveformPeaks;
    std::optional<QString> kind;
};
struct EmbedPatched {
    QString messageId;
    MessageEmbed embed;
};
// The server cannot replay what was missed; the conversation loads again.
struct BackfillGap {};

using ConversationEvent = std::variant<MessageCreated, MessageUpdated, MessageDeleted, ReactionChanged, TypingStarted,
                                       ReadReceiptUpdated, AttachmentPatched, EmbedPatched, BackfillGap>;

} // namespace ch
