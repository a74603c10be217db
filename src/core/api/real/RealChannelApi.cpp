/*
 * Reads and changes channels, permission overrides and voice state on a community server, with one
 * request per call and the answer parsed into typed values. Most calls go through the guarded
 * client cs_; the two override writers reach past it to the raw client. The channel list and the
 * unread counts can be asked of another server than the selected one by putting a base URL into
 * the request options. Lists are read leniently in places, while a single record that cannot be
 * read fails the call.
 */
#include "core/api/real/RealChannelApi.h"

#include "core/api/ApiLog.h"
#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

#include <QJsonArray>

#include <limits>
#include <stdexcept>

namespace ch {

namespace {

// Path roots for apiPath(), which adds the ids and the fixed parts after them.
const QString servers = QStringLiteral("/api/v1/servers");
const QString channels = QStringLiteral("/api/v1/channels");
const QString categories = QStringLiteral("/api/v1/categories");

// Builds the label that goes into data errors: op("voiceToken") gives "ChannelApi.voiceToken".
QString op(const char* name)
{
    return QStringLiteral("ChannelApi.") + QLatin1String(name);
}

// Keeps the order of the list; an empty list gives an empty array rather than null.
OrderedJson overridesJson(const QList<ChannelOverride>& overrides)
{
    OrderedJson list = OrderedJson::array();
    for (const ChannelOverride& entry : overrides)
        list.push_back(entry.toJson());
    return list;
}

// "unread_count" truncated to an integer and held to the int range; missing (or null) is 0.
qint64 unreadNumber(const QJsonObject& entry)
{
    const QJsonValue value = entry.value(QStringLiteral("unread_count"));
    if (answers::isAbsent(value))
        return 0;
    if (!value.isDouble())
        throw DataError(op("getAllUnreadCounts"), QStringLiteral("unread_count"), QStringLiteral("expected a number"));
    const double number = value.toDouble();
    // Guards the cast, since converting an out-of-range double to an integer is undefined. 3e9
    // becomes 2147483647 and -3e9 becomes 0, while 3.9 passes and is cut to 3. A small negative
    // number also passes; getAllUnreadCounts drops it.
    if (!(number > -2.0e9 && number < 2.0e9))
        return number > 0 ? std::numeric_limits<int>::max() : 0;
    return qint64(number);
}

} // namespace

RealChannelApi::RealChannelApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

QCoro::Task<QList<Channel>> RealChannelApi::getChannels(QString serverId, std::optional<QString> csUrl)
{
    RequestOptions options;
    // A blank address counts as no override, so the request then goes to the selected server. The
    // text is trimmed for this test alone and passed on unchanged.
    if (csUrl && !csUrl->trimmed().isEmpty())
        options.extra.insert(extra::csBaseUrlOverride, *csUrl);
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("channels")), {}, options);
    const QString what = op("getChannels");
    const QJsonArray list = answers::array(response, what);
    // A channel this client cannot read (a kind it does not know yet, say) is left out rather
    // than taking the whole sidebar with it.
    QList<Channel> channels;
    // From its declaration on, this local list hides the path constant of the same name, so paths
    // have to be built before it.
    channels.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Each element is read in an array of its own, so a DataError costs that element alone:
        // ten channels with one unreadable give nine, in their original order. Other exceptions
        // still end the call.
        try {
            channels.append(answers::readEach<Channel>(QJsonArray{list[i]}, what, QStringLiteral("channels")).first());
        } catch (const DataError& error) {
            qCDebug(lcApi).noquote() << "[api] skipping an unreadable channel:" << error.what();
        }
    }
    co_return channels;
}

QCoro::Task<UnreadCounts> RealChannelApi::getAllUnreadCounts(QString csUrl)
{
    // An empty address would count as no override and ask the selected server instead.
    if (csUrl.trimmed().isEmpty())
        throw std::invalid_argument("getAllUnreadCounts: the community server's base URL is empty");
    RequestOptions options;
    options.extra.insert(extra::csBaseUrlOverride, csUrl);
    const HttpResponse response = co_await cs_.get(channels + QStringLiteral("/unread"), {}, options);
    const QString what = op("getAllUnreadCounts");
    UnreadCounts counts;
    const QJsonObject answer = answers::objectOrEmpty(response, what);
    for (const QJsonObject& entry : answers::listUnderOrEmpty<QJsonObject>(answer, QStringLiteral("channels"), what)) {
        const std::optional<QString> channelId = answers::optionalString(entry, QStringLiteral("channel_id"), what);
        const std::optional<QString> serverId = answers::optionalString(entry, QStringLiteral("server_id"), what);
        // A count that is not a number throws and fails the whole call, unlike a missing one.
        const qint64 count = unreadNumber(entry);
        // Entries without both ids or without unread messages are left out, so a channel that is
        // absent from the result has to be taken as having none.
        if (!channelId || !serverId || count <= 0)
            continue;
        counts.insert(*channelId, ChannelUnread{int(count), *serverId});  // a later entry replaces an earlier one
    }
    co_return counts;
}

// Shared by the channel and category readers; `operation` is the caller's label, so an error names
// the method that was called.
QCoro::Task<QList<ChannelOverride>> RealChannelApi::readOverrides(QString path, QString operation)
{
    const HttpResponse response = co_await cs_.get(path);
    co_return answers::listUnderOrEmpty<ChannelOverride>(answers::objectOrEmpty(response, operation),
                                                         QStringLiteral("overrides"), operation);
}

QCoro::Task<QList<ChannelOverride>> RealChannelApi::getOverrides(QString channelId)
{
    co_return co_await readOverrides(apiPath(channels, channelId, QStringLiteral("overrides")), op("getOverrides"));
}

QCoro::Task<QList<ChannelOverride>> RealChannelApi::getCategoryOverrides(QString categoryId)
{
    co_return co_await readOverrides(apiPath(categories, categoryId, QStringLiteral("overrides")), op("getCategoryOverrides"));
}

// Sends a partial update. The checks test whether a field is set, not its value, so a user limit
// of 0 or a stereo flag of false is still sent, and fields left unset do not appear in the body.
QCoro::Task<Channel> RealChannelApi::updateChannel(QString channelId, ChannelUpdate update)
{
    OrderedJson body = OrderedJson::object();
    if (update.name)
        body["name"] = answers::utf8(*update.name);
    if (update.topic)
        body["topic"] = answers::utf8(*update.topic);
    if (update.userLimit)
        body["user_limit"] = *update.userLimit;
    if (update.voiceBitrateKbps)
        body["voice_bitrate_kbps"] = *update.voiceBitrateKbps;
    if (update.voiceStereo)
        body["voice_stereo"] = *update.voiceStereo;
    if (update.voiceDtx)
        body["voice_dtx"] = *update.voiceDtx;
    if (update.voiceRed)
        body["voice_red"] = *update.voiceRed;
    if (update.allowVoiceMessagesOverride)
        body["allow_voice_messages_override"] = *update.allowVoiceMessagesOverride;
    const HttpResponse response = co_await cs_.patch(apiPath(channels, channelId), answers::body(body));
    co_return Channel::fromJson(answers::object(response, op("updateChannel")));
}

// Both the address and the token are required, so the caller never gets half a pair of
// credentials.
QCoro::Task<VoiceCredentials> RealChannelApi::voiceToken(QString serverId, QString channelId)
{
    const HttpResponse response = co_await cs_.get(
        apiPath(servers, serverId, QStringLiteral("channels"), channelId, QStringLiteral("voice"), QStringLiteral("token")));
    const QJsonObject body = answers::object(response, op("voiceToken"));
    co_return VoiceCredentials{answers::requiredString(body, QStringLiteral("url"), op("voiceToken")),
                               answers::requiredString(body, QStringLiteral("token"), op("voiceToken"))};
}

QCoro::Task<Channel> RealChannelApi::createChannel(QString serverId, std::optional<QString> categoryId, QString name,
                                                   ChannelType type, int userLimit)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    body["type"] = std::string(enumName(type));
    // Sent for every channel type, not just for voice.
    body["user_limit"] = userLimit;
    // Without a category the field is left out rather than sent as null.
    if (categoryId)
        body["category_id"] = answers::utf8(*categoryId);
    const HttpResponse response =
        co_await cs_.post(apiPath(servers, serverId, QStringLiteral("channels")), answers::body(body));
    co_return Channel::fromJson(answers::object(response, op("createChannel")));
}

// The answer is not read; a failure shows as an exception from the guarded client.
QCoro::Task<void> RealChannelApi::deleteChannel(QString channelId)
{
    co_await cs_.del(apiPath(channels, channelId));
}

// Sends the given overrides together with the version the editor started from, which is what lets
// the server notice a change made in between. The returned channel is the state after the write.
QCoro::Task<Channel> RealChannelApi::updateOverrides(QString channelId, QList<ChannelOverride> overrides,
                                                     qint64 permissionsVersion)
{
    OrderedJson body = OrderedJson::object();
    body["permissions_version"] = permissionsVersion;
    body["overrides"] = overridesJson(overrides);
    // The raw client: the editor reads a 409 (changed meanwhile) from the transport failure.
    const HttpResponse response =
        co_await cs_.client()->put(apiPath(channels, channelId, QStringLiteral("overrides")), answers::body(body));
    co_return Channel::fromJson(answers::object(response, op("updateOverrides")));
}

// Also goes through the raw client, so failures arrive as transport failures. Unlike the channel
// form it sends no version and returns nothing.
QCoro::Task<void> RealChannelApi::updateCategoryOverrides(QString categoryId, QList<ChannelOverride> overrides)
{
    OrderedJson body = OrderedJson::object();
    body["overrides"] = overridesJson(overrides);
    co_await cs_.client()->put(apiPath(categories, categoryId, QStringLiteral("overrides")), answers::body(body));
}

// Common request of the four voice methods below: the action becomes the last part of the path, as
// in .../voice/mute, and the body names the user it applies to.
QCoro::Task<void> RealChannelApi::voiceAction(QString serverId, QString channelId, QString action, OrderedJson body)
{
    co_await cs_.post(apiPath(servers, serverId, QStringLiteral("channels"), channelId, QStringLiteral("voice"), action),
                      answers::body(body));
}

// The channel the user is in now goes into the path, the one to move to into the body; swapping
// them would address the wrong channel.
QCoro::Task<void> RealChannelApi::voiceMove(QString serverId, QString sourceChannelId, QString targetChannelId,
                                            QString userId)
{
    OrderedJson body = OrderedJson::object();
    body["user_id"] = answers::utf8(userId);
    body["target_channel_id"] = answers::utf8(targetChannelId);
    co_await voiceAction(serverId, sourceChannelId, QStringLiteral("move"), std::move(body));
}

// Serves both directions: `muted` false lifts the mute through the same action.
QCoro::Task<void> RealChannelApi::voiceMute(QString serverId, QString channelId, bool muted, QString userId)
{
    OrderedJson body = OrderedJson::object();
    body["user_id"] = answers::utf8(userId);
    body["muted"] = muted;
    co_await voiceAction(serverId, channelId, QStringLiteral("mute"), std::move(body));
}

// Like voiceMute, with false undoing the deafening; the two states are sent separately, and
// neither call mentions the other.
QCoro::Task<void> RealChannelApi::voiceDeafen(QString serverId, QString channelId, bool deafened, QString userId)
{
    OrderedJson body = OrderedJson::object();
    body["user_id"] = answers::utf8(userId);
    body["deafened"] = deafened;
    co_await voiceAction(serverId, channelId, QStringLiteral("deafen"), std::move(body));
}

// Needs no more than the user id, because the path already names the channel to remove the user
// from.
QCoro::Task<void> RealChannelApi::voiceDisconnect(QString serverId, QString channelId, QString userId)
{
    OrderedJson body = OrderedJson::object();
    body["user_id"] = answers::utf8(userId);
    co_await voiceAction(serverId, channelId, QStringLiteral("disconnect"), std::move(body));
}

} // namespace ch
