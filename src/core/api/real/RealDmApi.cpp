/*
 * Sends direct-message requests under /api/v1/dms and turns the JSON answers into typed values. A
 * method builds its path, adds a body or query where needed, awaits the client and then reads the
 * answer. The void methods drop the answer, so an exception from the await is their only sign of
 * failure. The client is the only state in the object, and no method leaves anything behind there
 * for another.
 */
#include "core/api/real/RealDmApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/ConversationJson.h"

#include <QJsonArray>

namespace ch {
namespace {

// Root of the paths built here, except in getDmUnreadCounts, which spells the full path out. A
// change of root has to be made in both places.
const QString dmsPath = QStringLiteral("/api/v1/dms");

// Reads an answer whose top-level object is the channel itself, with no wrapping key. The create
// and patch calls share it; "DmChannel" is a label for the reader, not a key in the JSON.
DmChannel channelOf(const HttpResponse& response)
{
    return DmChannel::fromJson(answers::object(response, QStringLiteral("DmChannel")));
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
    const QString what = QStringLiteral("DmList");
    // The list is not the top level of the answer but sits under "dm_channels". The same label
    // goes to both readers, so either one reports a bad answer under one name.
    co_return answers::listUnder<DmChannel>(answers::object(response, what), QStringLiteral("dm_channels"), what);
}

QCoro::Task<DmChannel> RealDmApi::createDm(QString userId)
{
    // A direct channel is made by the same POST as a group, with a single member and no name: for
    // user "u7" the body is {"members":["u7"]}.
    const QJsonObject body{{QStringLiteral("members"), QJsonArray{userId}}};
    const HttpResponse response = co_await global_.post(dmsPath, HttpBody::json(body));
    co_return channelOf(response);
}

QCoro::Task<DmChannel> RealDmApi::createGroup(QStringList members, std::optional<QString> name)
{
    OrderedJson body = OrderedJson::object();
    body["members"] = answers::json(members);
    // Without a name the key is left out of the body, so the request carries the members alone.
    putText(body, "name", name);
    const HttpResponse response = co_await global_.post(dmsPath, answers::body(body));
    co_return channelOf(response);
}

// Both options have the same type, and manageMode comes before name although the body is filled
// the other way round. Swapped arguments would still compile, so check the order at the call.
QCoro::Task<DmChannel> RealDmApi::patchGroup(QString dmChannelId, std::optional<QString> manageMode,
                                             std::optional<QString> name)
{
    OrderedJson body = OrderedJson::object();
    putText(body, "name", name);
    putText(body, "manage_mode", manageMode);
    const HttpResponse response = co_await global_.patch(apiPath(dmsPath, dmChannelId), answers::body(body));
    co_return channelOf(response);
}

QCoro::Task<void> RealDmApi::addGroupMember(QString dmChannelId, QString userId)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("user_id"), userId}});
    // The new member travels in the body here, while removeGroupMember puts the id in the path.
    co_await global_.post(apiPath(dmsPath, dmChannelId, QStringLiteral("members")), body);
}

QCoro::Task<void> RealDmApi::removeGroupMember(QString dmChannelId, QString userId)
{
    // For channel "d1" and user "u7" this is a DELETE of /api/v1/dms/d1/members/u7.
    co_await global_.del(apiPath(dmsPath, dmChannelId, QStringLiteral("members"), userId));
}

QCoro::Task<void> RealDmApi::leaveGroup(QString dmChannelId, bool deleteGroup, std::optional<QString> transferTo)
{
    // Always a JSON object, {} when neither option is given.
    OrderedJson body = OrderedJson::object();
    putText(body, "transfer_to", transferTo);
    // The key is written only when true, so a false flag is sent as a missing key. The two options
    // do not exclude each other here: "u7" with deleteGroup set gives
    // {"transfer_to":"u7","delete":true}.
    if (deleteGroup)
        body["delete"] = true;
    // Leaving is the member removal with the fixed segment "me" in place of a user id, plus a body
    // that carries the options.
    co_await global_.del(apiPath(dmsPath, dmChannelId, QStringLiteral("members"), QStringLiteral("me")),
                         answers::body(body));
}

QCoro::Task<DmMessagesPage> RealDmApi::getDmMessages(QString dmChannelId, std::optional<QString> before)
{
    const HttpResponse response =
        co_await global_.get(apiPath(dmsPath, dmChannelId, QStringLiteral("messages")), pageQuery(before));
    // The whole answer object is handed to the page type, which picks out its own keys; no list is
    // unpacked here.
    co_return DmMessagesPage::fromJson(answers::object(response, QStringLiteral("DmMessagesPage")));
}

QCoro::Task<Message> RealDmApi::sendDmMessage(QString dmChannelId, QString content, std::optional<QString> replyToId,
                                              std::optional<QStringList> attachmentIds)
{
    OrderedJson body = contentBody(content);
    // The text is always part of the body, while the reply reference and the attachments are
    // passed on as optionals.
    putText(body, "reply_to_id", replyToId);
    putIds(body, "attachment_ids", attachmentIds);
    const HttpResponse response =
        co_await global_.post(apiPath(dmsPath, dmChannelId, QStringLiteral("messages")), answers::body(body));
    co_return messageOf(response);
}

QCoro::Task<Message> RealDmApi::editDmMessage(QString dmChannelId, QString messageId, QString content,
                                              std::optional<QStringList> removeAttachmentIds)
{
    OrderedJson body = contentBody(content);
    putIds(body, "remove_attachment_ids", removeAttachmentIds);
    // PATCH on the single message. An edit can name attachments to remove, but has no parameter
    // for adding any.
    const HttpResponse response = co_await global_.patch(
        apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId), answers::body(body));
    co_return messageOf(response);
}

QCoro::Task<void> RealDmApi::deleteDmMessage(QString dmChannelId, QString messageId)
{
    co_await global_.del(apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId));
}

QCoro::Task<void> RealDmApi::toggleDmReaction(QString dmChannelId, QString messageId, QString emoji,
                                              std::optional<QString> emojiId)
{
    // The emoji is the last path segment and its id goes in the query. The empty braces hold the
    // place of the body, because the query is the third argument. Adding and removing send the
    // same request, and the caller is not told which of them took place.
    co_await global_.put(apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId,
                                 QStringLiteral("reactions"), emoji),
                         {}, reactionQuery(emojiId));
}

QCoro::Task<void> RealDmApi::ackDm(QString dmChannelId, QString messageId)
{
    // The acknowledged message is named in the body, since the path stops at the channel's "ack".
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("message_id"), messageId}});
    co_await global_.post(apiPath(dmsPath, dmChannelId, QStringLiteral("ack")), body);
}

QCoro::Task<Message> RealDmApi::forwardDmMessage(QString dmChannelId, QString messageId, QString targetChannelId)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("target_channel_id"), targetChannelId}});
    // The path names the source message and the body the target channel. The message returned is
    // read from the answer, not copied from the source.
    const HttpResponse response = co_await global_.post(
        apiPath(dmsPath, dmChannelId, QStringLiteral("messages"), messageId, QStringLiteral("forward")), body);
    co_return messageOf(response);
}

// Works on the response alone, without the client. An answer such as
// {"unread_counts":{"d1":{"unread_count":3}}} gives one entry, "d1" with 3. A missing map is a
// valid answer and gives an empty hash, while a map of another type, such as an array, throws.
QHash<QString, DmUnreadCount> RealDmApi::readUnreadCounts(const HttpResponse& response)
{
    const QString record = QStringLiteral("DmUnreadCounts");
    const QJsonValue counts = answers::object(response, record).value(QStringLiteral("unread_counts"));
    QHash<QString, DmUnreadCount> result;
    if (answers::isAbsent(counts))
        return result;
    if (!counts.isObject())
        throw DataError(record, QStringLiteral("unread_counts"), QStringLiteral("expected an object"));
    const QJsonObject map = counts.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // Path of the entry for error reports, such as "unread_counts.d1", so that a failure
        // points to the channel and not just to the map.
        const QString key = QStringLiteral("unread_counts.") + it.key();
        const auto readCount = [&record](const QJsonObject& entry) {
            // The first unread message is not kept, but one of the wrong type fails the map all the same.
            answers::optionalString(entry, QStringLiteral("first_unread_message_id"), record);
            // An entry without a count is kept with 0 instead of being skipped, so its channel
            // still appears in the result.
            const qint64 unread = answers::optionalInteger(entry, QStringLiteral("unread_count"), record).value_or(0);
            return DmUnreadCount{int(unread)};
        };
        // An exception from one entry leaves the function before the return, so the caller gets
        // either the complete map or none of it.
        result.insert(it.key(), answers::readObject<DmUnreadCount>(it.value(), record, key, readCount));
    }
    return result;
}

QCoro::Task<QHash<QString, DmUnreadCount>> RealDmApi::getDmUnreadCounts(QStringList channelIds)
{
    // With nothing to ask for, the empty result is returned without a request.
    if (channelIds.isEmpty())
        co_return QHash<QString, DmUnreadCount>{};
    const HttpBody body =
        HttpBody::json(QJsonObject{{QStringLiteral("channel_ids"), QJsonArray::fromStringList(channelIds)}});
    const HttpResponse response = co_await global_.post(QStringLiteral("/api/v1/dms/unread-counts"), body);
    co_return readUnreadCounts(response);
}

} // namespace ch
