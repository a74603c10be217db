#pragma once

#include "models/Message.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// The message area of the REST client: pages, sends, edits, deletes, reactions and read markers
// of server channels, on the selected community server. Failures arrive as ApiError kinds; an
// answer that lacks a required part fails with a data error.
class MessageApi {
public:
    virtual ~MessageApi() = default;

    // A page of 50 messages older than `before` (the newest page without it). `limit` is accepted
    // for the callers' sake; the page size is always 50. An answer without a body or without
    // "messages" gives an empty list.
    virtual QCoro::Task<QList<Message>> getMessages(QString channelId, std::optional<QString> before = std::nullopt,
                                                    int limit = 50) = 0;
    // "attachment_ids" only for a non-empty list; "gamble": true only when asked. On `csUrl`'s
    // community server when given, else on the selected one.
    virtual QCoro::Task<Message> sendMessage(QString channelId, QString content,
                                             std::optional<QStringList> attachmentIds = std::nullopt,
                                             bool gamble = false,
                                             std::optional<QString> replyToId = std::nullopt,
                                             std::optional<QString> csUrl = std::nullopt) = 0;
    // The edited message: the answer's "message" object (or the answer itself), with the answer's
    // top-level "mentions" copied in when the message carries none.
    virtual QCoro::Task<Message> editMessage(QString messageId, QString content,
                                             std::optional<QStringList> removeAttachmentIds = std::nullopt) = 0;
    virtual QCoro::Task<void> deleteMessage(QString messageId) = 0;
    // Adds or removes the user's reaction, as the server decides. `emojiId` names a custom emoji.
    virtual QCoro::Task<void> toggleReaction(QString channelId, QString messageId, QString emoji,
                                             std::optional<QString> emojiId = std::nullopt) = 0;
    // Marks the channel read up to the message, on `csUrl`'s community server when given (the
    // channel's own server, which need not be the selected one by the time the marker goes out).
    virtual QCoro::Task<void> ackChannel(QString channelId, QString messageId,
                                         std::optional<QString> csUrl = std::nullopt) = 0;
};

} // namespace ch
