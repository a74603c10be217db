#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/api/MessageApi.h"

namespace ch {

class RealMessageApi final : public MessageApi {
public:
    explicit RealMessageApi(GuardedHttpClient cs);

    QCoro::Task<QList<Message>> getMessages(QString channelId, std::optional<QString> before, int limit) override;
    QCoro::Task<Message> sendMessage(QString channelId, QString content, std::optional<QStringList> attachmentIds,
                                     bool gamble, std::optional<QString> replyToId,
                                     std::optional<QString> csUrl) override;
    QCoro::Task<Message> editMessage(QString messageId, QString content,
                                     std::optional<QStringList> removeAttachmentIds) override;
    QCoro::Task<void> deleteMessage(QString messageId) override;
    QCoro::Task<void> toggleReaction(QString channelId, QString messageId, QString emoji,
                                     std::optional<QString> emojiId) override;
    QCoro::Task<void> ackChannel(QString channelId, QString messageId, std::optional<QString> csUrl) override;

    // The message of an edit answer (see MessageApi::editMessage); throws a data error when the
    // answer is not an object or its "message" is neither an object nor null.
    static Message readEditAnswer(const HttpResponse& response);

private:
    GuardedHttpClient cs_;
};

} // namespace ch
