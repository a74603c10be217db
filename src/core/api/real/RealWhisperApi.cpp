/*
 * Manages a server's whisper groups and whisper settings, and starts whisper sessions, as JSON
 * requests over the one client cs_. Two helpers build the group paths; calls that change a group
 * return it as read from the answer, so the caller can replace its copy. Creating a group is the
 * one call that goes past the guarded wrapper to the client beneath it.
 */
#include "core/api/real/RealWhisperApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

namespace ch {
namespace {

const QString serversPath = QStringLiteral("/api/v1/servers");
const QString groupsWhat = QStringLiteral("whisper group");

// For server 7 this is /api/v1/servers/7/whisper-groups, used for listing and creating.
QString groupsPath(const QString& serverId)
{
    return apiPath(serversPath, serverId, QStringLiteral("whisper-groups"));
}

// Adds the group's id, as in /api/v1/servers/7/whisper-groups/3. Members and channels hang below
// it as fixed suffixes.
QString groupPath(const QString& serverId, const QString& groupId)
{
    return apiPath(serversPath, serverId, QStringLiteral("whisper-groups"), groupId);
}

} // namespace

RealWhisperApi::RealWhisperApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

QCoro::Task<QList<WhisperGroup>> RealWhisperApi::getWhisperGroups(QString serverId)
{
    const HttpResponse response = co_await cs_.get(groupsPath(serverId));
    const QString what = QStringLiteral("whisper groups");
    // The answer is read as a list at the top level, not as an object with a list under a key.
    co_return answers::readEach<WhisperGroup>(answers::arrayOrEmpty(response, what), what, QString());
}

QCoro::Task<WhisperSessionState> RealWhisperApi::startWhisper(QString serverId, QString groupId, bool warm)
{
    OrderedJson body = OrderedJson::object();
    body["group_id"] = answers::utf8(groupId);
    body["warm"] = warm;
    // The group's id travels in the body, not in the path, which ends in voice/whisper/start.
    const HttpResponse response = co_await cs_.post(
        apiPath(serversPath, serverId, QStringLiteral("voice"), QStringLiteral("whisper"), QStringLiteral("start")),
        answers::body(body));
    co_return WhisperSessionState::fromJson(answers::object(response, QStringLiteral("whisper session")));
}

QCoro::Task<WhisperGroup> RealWhisperApi::createWhisperGroup(QString serverId, QString name, QString targetType,
                                                             QStringList targetChannelIds)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    body["target_type"] = answers::utf8(targetType);
    body["target_channel_ids"] = answers::json(targetChannelIds);
    // The plain client: the caller reads the server's refusal (status and body) itself.
    const HttpResponse response = co_await cs_.client()->post(groupsPath(serverId), answers::body(body));
    co_return answers::record<WhisperGroup>(response, groupsWhat);
}

QCoro::Task<WhisperGroup> RealWhisperApi::renameWhisperGroup(QString serverId, QString groupId, QString name)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    const HttpResponse response = co_await cs_.patch(groupPath(serverId, groupId), answers::body(body));
    co_return answers::record<WhisperGroup>(response, groupsWhat);
}

QCoro::Task<void> RealWhisperApi::deleteWhisperGroup(QString serverId, QString groupId)
{
    co_await cs_.del(groupPath(serverId, groupId));
}

QCoro::Task<WhisperGroup> RealWhisperApi::replaceWhisperGroupMembers(QString serverId, QString groupId,
                                                                     QStringList userIds)
{
    OrderedJson body = OrderedJson::object();
    // PUT replaces the whole membership. To add c to a group of a and b, send all three; sending c
    // alone would ask for a group of one.
    body["user_ids"] = answers::json(userIds);
    const HttpResponse response =
        co_await cs_.put(groupPath(serverId, groupId) + QStringLiteral("/members"), answers::body(body));
    co_return answers::record<WhisperGroup>(response, groupsWhat);
}

QCoro::Task<WhisperGroup> RealWhisperApi::replaceWhisperGroupChannels(QString serverId, QString groupId,
                                                                      QStringList channelIds)
{
    OrderedJson body = OrderedJson::object();
    // As with the members, this is the complete set of channels, not an addition.
    body["channel_ids"] = answers::json(channelIds);
    const HttpResponse response =
        co_await cs_.put(groupPath(serverId, groupId) + QStringLiteral("/channels"), answers::body(body));
    co_return answers::record<WhisperGroup>(response, groupsWhat);
}

QCoro::Task<WhisperSettings> RealWhisperApi::updateWhisperSettings(QString serverId, std::optional<bool> channelAllowed,
                                                                   std::optional<bool> usersAllowed)
{
    OrderedJson body = OrderedJson::object();
    // These tests ask whether a value was given, not whether it is true, so an explicit false is
    // sent. With channelAllowed false and usersAllowed unset, the body holds
    // whisper_channel_allowed: false and nothing else, which leaves the other setting out of the
    // request.
    if (usersAllowed)
        body["whisper_users_allowed"] = *usersAllowed;
    if (channelAllowed)
        body["whisper_channel_allowed"] = *channelAllowed;
    const HttpResponse response = co_await cs_.patch(
        apiPath(serversPath, serverId, QStringLiteral("settings"), QStringLiteral("whisper")), answers::body(body));
    // An answer that is not a JSON object becomes an empty one here and does not fail, unlike the
    // calls that read a record.
    const QJsonObject answer = response.data.toObject();
    WhisperSettings settings;
    for (const QString& key : {QStringLiteral("whisper_users_allowed"), QStringLiteral("whisper_channel_allowed")}) {
        const QJsonValue v = answer.value(key);
        // A key that is missing or not a boolean counts as true, so the result holds both keys
        // whatever the answer. For an answer with just whisper_users_allowed: false, users come
        // out as false and channel as true.
        settings.insert(key, v.isBool() ? v.toBool() : true);
    }
    co_return settings;
}

} // namespace ch
