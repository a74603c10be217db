#include "core/api/real/RealMessageApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/ConversationJson.h"

namespace ch {
namespace {

const QString channelsPath = QStringLiteral("/api/v1/channels");
const QString messagesPath = QStringLiteral("/api/v1/messages");

} // namespace

using namespace conversation;

RealMessageApi::RealMessageApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

QCoro::Task<QList<Message>> RealMessageApi::getMessages(QString channelId, std::optional<QString> before, int)
{
    const HttpResponse response =
        co_await cs_.get(apiPath(channelsPath, channelId, QStringLiteral("messages")), pageQuery(before));
    const QString what = QStringLiteral("MessagePage");
    co_return answers::listUnderOrEmpty<Message>(answers::objectOrEmpty(response, what), QStringLiteral("messages"),
                                                 what);
}

QCoro::Task<Message> RealMessageApi::sendMessage(QString channelId, QString content,
                                                 std::optional<QStringList> attachmentIds, bool gamble,
                                                 std::optional<QString> replyToId, std::optional<QString> csUrl)
{
    OrderedJson body = contentBody(content);
    putText(body, "reply_to_id", replyToId);
    putIds(body, "attachment_ids", attachmentIds);
    if (gamble)
        body["gamble"] = true;
    RequestOptions options;
    if (csUrl && !csUrl->trimmed().isEmpty())
        options.extra.insert(extra::csBaseUrlOverride, *csUrl);
    const HttpResponse response =
        co_await cs_.post(apiPath(channelsPath, channelId, QStringLiteral("messages")), answers::body(body), {}, options);
    co_return messageOf(response);
}

Message RealMessageApi::readEditAnswer(const HttpResponse& response)
{
    const QJsonObject answer = answers::object(response, QStringLiteral("MessageEdit"));
    const QJsonValue wrapped = answer.value(QStringLiteral("message"));
    QJsonObject message;
    if (wrapped.isObject())
        message = wrapped.toObject();
    else if (answers::isAbsent(wrapped))
        message = answer;
    else
        throw DataError(QStringLiteral("MessageEdit"), QStringLiteral("message"), QStringLiteral("expected an object"));
    const QJsonValue mentions = answer.value(QStringLiteral("mentions"));
    const QJsonValue own = message.value(QStringLiteral("mentions"));
    if (mentions.isArray() && answers::isAbsent(own))
        message.insert(QStringLiteral("mentions"), mentions);
    return Message::fromJson(message);
}

QCoro::Task<Message> RealMessageApi::editMessage(QString messageId, QString content,
                                                 std::optional<QStringList> removeAttachmentIds)
{
    OrderedJson body = contentBody(content);
    putIds(body, "remove_attachment_ids", removeAttachmentIds);
    const HttpResponse response = co_await cs_.patch(apiPath(messagesPath, messageId), answers::body(body));
    co_return readEditAnswer(response);
}

QCoro::Task<void> RealMessageApi::deleteMessage(QString messageId)
{
    co_await cs_.del(apiPath(messagesPath, messageId));
}

QCoro::Task<void> RealMessageApi::toggleReaction(QString channelId, QString messageId, QString emoji,
                                                 std::optional<QString> emojiId)
{
    co_await cs_.put(apiPath(channelsPath, channelId, QStringLiteral("messages"), messageId,
                             QStringLiteral("reactions"), emoji),
                     {}, reactionQuery(emojiId));
}

QCoro::Task<void> RealMessageApi::ackChannel(QString channelId, QString messageId, std::optional<QString> csUrl)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("message_id"), messageId}});
    RequestOptions options;
    if (csUrl && !csUrl->trimmed().isEmpty())
        options.extra.insert(extra::csBaseUrlOverride, *csUrl);
    co_await cs_.post(apiPath(channelsPath, channelId, QStringLiteral("ack")), body, {}, options);
}

} // namespace ch
