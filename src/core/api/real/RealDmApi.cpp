#include "core/api/real/RealDmApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/ConversationJson.h"

#include <cmath>

namespace ch {
namespace {

const QString dmsPath = QStringLiteral("/api/v1/dms");

DmChannel channelOf(const HttpResponse& response)
{
    return DmChannel::fromJson(requireObject(response));
}

[[noreturn]] void malformed(const QString& record, const QString& key, const QString& reason)
{
    throw DataError(record, key, reason);
}

} // namespace

using namespace conversation;

RealDmApi::RealDmApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

QCoro::Task<QList<DmChannel>> RealDmApi::getDms()
{
    const HttpResponse response = co_await global_.get(dmsPath);
    const QJsonValue list = requireObject(response).value(QStringLiteral("dm_channels"));
    if (!list.isArray())
        malformed(QStringLiteral("DmList"), QStringLiteral("dm_channels"), QStringLiteral("expected an array"));
    QList<DmChannel> channels;
    const QJsonArray items = list.toArray();
    channels.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].isObject())
            malformed(QStringLiteral("DmList"), QStringLiteral("dm_channels[%1]").arg(i), QStringLiteral("expected an object"));
        channels.append(DmChannel::fromJson(items[i].toObject()));
    }
    co_return channels;
}

QCoro::Task<DmChannel> RealDmApi::createDm(QString userId)
{
    const QJsonObject body{{QStringLiteral("members"), QJsonArray{userId}}};
    const HttpResponse response = co_await global_.post(dmsPath, HttpBody::json(body));
    co_return channelOf(response);
}

QCoro::Task<DmChannel> RealDmApi::createGroup(QStringList members, std::optional<QString> name)
{
    QJsonObject body{{QStringLiteral("members"), toArray(members)}};
    putText(body, QStringLiteral("name"), name);
    const HttpResponse response = co_await global_.post(dmsPath, HttpBody::json(body));
    co_return channelOf(response);
}

QCoro::Task<DmChannel> RealDmApi::patchGroup(QString dmChannelId, std::optional<QString> manageMode,
                                             std::optional<QString> name)
{
    QJsonObject body;
    putText(body, QStringLiteral("name"), name);
    putText(body, QStringLiteral("manage_mode"), manageMode);
    const HttpResponse response = co_await global_.patch(apiPath(dmsPath, dmChannelId), HttpBody::json(body));
    co_return channelOf(response);
}

QCoro::Task<void> RealDmApi::addGroupMember(QString dmChannelId, QString userId)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("user_id"), userId}});
    co_await global_.post(apiPath(dmsPath, dmChannelId, QStringLiteral("members")), body);
}

QCoro::Task<void> RealDmApi::removeGroupMember(QString dmChannelId, QString userId)
{
    co_await global_.del(apiPath(dmsPath, dmChannelId, QStringLiteral("members"), userId));
}

QCoro::Task<void> RealDmApi::leaveGroup(QString dmChannelId, bool deleteGroup, std::optional<QString> transferTo)
{
    // Always a JSON object, {} when neither option is given.
    QJsonObject body;
    putText(body, QStringLiteral("transfer_to"), transferTo);
    if (deleteGroup)
        body.insert(QStringLiteral("delete"), true);
    co_await global_.del(apiPath(dmsPath, dmChannelId, QStringLiteral("members"), QStringLiteral("me")),
                         HttpBody::json(body));
}

QCoro::Task<DmMessagesPage> RealDmApi::getDmMessages(QString dmChannelId, std::optional<QString> before)
{
    const HttpResponse response =
        co_await global_.get(apiPath(dmsPath, dmChannelId, QStringLiteral("messages")), pageQuery(before));
    co_return DmMessagesPage::fromJson(requireObject(response));
}

QCoro::Task<Message> RealDmApi::sendDmMessage(QString dmChannelId, QString content, std::optional<QString> replyToId,
                                              std::optional<QStringList> attachmentIds)
{
    QJsonObject body{{QStringLiteral("content"), content}};
    putText(body, QStringLiteral("reply_to_id"), replyToId);
    putIds(body, QStringLiteral("attachment_ids"), attachmentIds);
    const HttpResponse response =
        co_await global_.post(apiPath(dmsPath, dmChannelId, QStringLiteral("messages")), HttpBody::json(body));
    co_return messageOf(response);
}

QCoro::Task<Message> RealDmApi::editDmMessage(QString dmChannelId, QString messageId, QString content,
                                              std::optional<QStringList> removeAttachmentIds)
{
    QJsonObject body{{QStringLiteral("content"), content}};
    putIds(body, QStringLiteral("remove_attachment_ids"), removeAttachmentIds);
    const HttpResponse response = co_await global_.patch(
        apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId), HttpBody::json(body));
    co_return messageOf(response);
}

QCoro::Task<void> RealDmApi::deleteDmMessage(QString dmChannelId, QString messageId)
{
    co_await global_.del(apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId));
}

QCoro::Task<void> RealDmApi::toggleDmReaction(QString dmChannelId, QString messageId, QString emoji,
                                              std::optional<QString> emojiId)
{
    co_await global_.put(apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId,
                                 QStringLiteral("reactions"), emoji),
                         {}, reactionQuery(emojiId));
}

QCoro::Task<void> RealDmApi::ackDm(QString dmChannelId, QString messageId)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("message_id"), messageId}});
    co_await global_.post(apiPath(dmsPath, dmChannelId, QStringLiteral("ack")), body);
}

QCoro::Task<Message> RealDmApi::forwardDmMessage(QString dmChannelId, QString messageId, QString targetChannelId)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("target_channel_id"), targetChannelId}});
    const HttpResponse response = co_await global_.post(
        apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId, QStringLiteral("forward")), body);
    co_return messageOf(response);
}

QHash<QString, DmUnreadCount> RealDmApi::readUnreadCounts(const HttpResponse& response)
{
    const QString record = QStringLiteral("DmUnreadCounts");
    const QJsonValue counts = requireObject(response).value(QStringLiteral("unread_counts"));
    QHash<QString, DmUnreadCount> result;
    if (counts.isNull() || counts.isUndefined())
        return result;
    if (!counts.isObject())
        malformed(record, QStringLiteral("unread_counts"), QStringLiteral("expected an object"));
    const QJsonObject map = counts.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString key = QStringLiteral("unread_counts.") + it.key();
        if (!it.value().isObject())
            malformed(record, key, QStringLiteral("expected an object"));
        const QJsonObject entry = it.value().toObject();
        const QJsonValue count = entry.value(QStringLiteral("unread_count"));
        int unread = 0;
        if (count.isDouble() && std::isfinite(count.toDouble()))
            unread = int(std::trunc(count.toDouble()));
        else if (!count.isNull() && !count.isUndefined())
            malformed(record, key + QStringLiteral(".unread_count"), QStringLiteral("expected a number"));
        const QJsonValue first = entry.value(QStringLiteral("first_unread_message_id"));
        if (!first.isNull() && !first.isUndefined() && !first.isString())
            malformed(record, key + QStringLiteral(".first_unread_message_id"), QStringLiteral("expected a string"));
        result.insert(it.key(), DmUnreadCount{unread});
    }
    return result;
}

QCoro::Task<QHash<QString, DmUnreadCount>> RealDmApi::getDmUnreadCounts(QStringList channelIds)
{
    if (channelIds.isEmpty())
        co_return QHash<QString, DmUnreadCount>{};
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("channel_ids"), toArray(channelIds)}});
    const HttpResponse response = co_await global_.post(QStringLiteral("/api/v1/dms/unread-counts"), body);
    co_return readUnreadCounts(response);
}

} // namespace ch
