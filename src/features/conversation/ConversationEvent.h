#pragma once

#include "models/Message.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ch {

// What a transport delivers about its one conversation; the notifier applies each with the
// reducers. Both transports emit every kind.
struct MessageCreated {
    Message message;
    // The sender's own mark of the send, when the service echoes it: an echo is matched to its
    // pending send by it, never by its text (the service may rewrite the text).
    std::optional<QString> nonce{};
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
// The live stream may have missed messages: the server said it cannot replay from the last id
// seen, or the gateway started a new session (one not resumed cannot show that nothing was
// missed, whatever the server replays). The notifier closes the gap from REST.
struct BackfillGap {};

using ConversationEvent = std::variant<MessageCreated, MessageUpdated, MessageDeleted, ReactionChanged, TypingStarted,
                                       ReadReceiptUpdated, AttachmentPatched, EmbedPatched, BackfillGap>;

} // namespace ch
