// Channels of a community server: the list, creation, changes, order and removal, categories,
// permission overrides (with the version check of the override editor), unread counts, voice
// room credentials and the moderation of people in voice.

#include "devservice/Router.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/VoiceData.h"
#include "devservice/world/ServerEvents.h"

#include <QRandomGenerator>

namespace ch::devservice {

using namespace serverroutes;

namespace {

// The types createChannel accepts. voiceChannel compares with the same "voice" text, so a change
// to that entry has to be made there too.
const QStringList channelTypes{QStringLiteral("text"),  QStringLiteral("voice"), QStringLiteral("announcement"),
                               QStringLiteral("forum"), QStringLiteral("board"), QStringLiteral("separator")};

// Tells every member's client that the channel list of the server changed.
void announce(RequestContext& c, const CommunityServer& server, const QString& name, const QString& channelId,
              bool reload = false)
{
    // Category changes pass an empty channel id together with reload, since no single channel
    // stands for them.
    QJsonObject event{{QStringLiteral("server_id"), server.serverId}, {QStringLiteral("channel_id"), channelId}};
    if (reload)
        event.insert(QStringLiteral("reload"), true);
    publishServerEvent(c, server, name, event);
}

Reply channelNotFound()
{
    return Reply::notFound(QStringLiteral("Channel not found"), QStringLiteral("channel_not_found"));
}

// The JSON is made for the caller: permissions and unread count are those of c.userId. It
// therefore fits a reply but not an event to other members, and announce sends ids alone.
Reply channelReply(RequestContext& c, const CommunityServer& server, const Channel& channel, int status = 200)
{
    return Reply::json(data(c).channelJson(channel, data(c).channelPermissionsOf(server, channel, c.userId),
                                           data(c).unread(c.userId, channel.channelId)),
                       status);
}

// --- Channels ------------------------------------------------------------------------------------

Reply listChannels(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    QJsonArray list;
    // Entries come in stored order. reorderChannels changes fields of the channels and does not
    // move them in this list, so the order of the array need not follow the positions.
    for (const Channel& channel : server.channels)
        list.append(data(c).channelJson(channel, data(c).channelPermissionsOf(server, channel, c.userId),
                                        data(c).unread(c.userId, channel.channelId)));
    return Reply::json(list);
}

// Gathers the problems of all fields before it answers, so one reply can name several of them, and
// adds nothing to the world until the whole body has passed.
Reply createChannel(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageChannels);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    const auto type = in.text("type");
    const auto limit = in.integer("user_limit", 0, 99);
    const auto category = in.text("category_id");
    // The reader may already have recorded why the name is unusable; the contains check keeps that
    // message and adds this one when the name is simply missing.
    if (!name && !in.errors.contains(QStringLiteral("name")))
        in.errors.insert(QStringLiteral("name"), QStringLiteral("A channel name is required"));
    if (!type || !channelTypes.contains(*type))
        in.errors.insert(QStringLiteral("type"), QStringLiteral("Unknown channel type"));
    // The lookup by id is not limited to this server, so the serverId comparison is what keeps a
    // channel out of another server's category. Leaving the category out is valid and means none.
    if (category && (!data(c).category(*category) || data(c).category(*category)->serverId != server.serverId))
        in.errors.insert(QStringLiteral("category_id"), QStringLiteral("No such category"));
    if (const auto failed = in.failure())
        return *failed;
    // The new channel goes to the end of its category: positions 0, 1 and 4 there give 5, and an
    // empty category gives 0. Channels without a category form a group of their own through the
    // empty id. This runs before the channel is added so that it cannot count itself.
    int position = 0;
    for (const Channel& other : server.channels)
        if (other.categoryId == category.value_or(QString()))
            position = std::max(position, other.position + 1);
    // name and type hold values here, because a missing one leaves an error above and the handler
    // has returned. The result must be taken by reference: the assignments below are meant for the
    // stored channel, not for a copy.
    Channel& channel = c.world().addChannel(server.serverId, name->trimmed(), *type);
    channel.categoryId = category.value_or(QString());
    channel.position = position;
    channel.userLimit = int(limit.value_or(0));
    // Announced after category, position and limit are set, so that the event does not precede the
    // finished channel.
    announce(c, server, QStringLiteral("CHANNEL_CREATE"), channel.channelId);
    return channelReply(c, server, channel, 201);
}

Reply getChannel(RequestContext& c)
{
    // The path has no server id, so the server comes from the listener. The channel is then looked
    // up within that server, and an id from elsewhere ends in the 404.
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    const Channel* channel = channelOf(server, c.param(QStringLiteral("cid")));
    if (!channel)
        return channelNotFound();
    return channelReply(c, server, *channel);
}

// A partial update: a field that the body leaves out keeps its stored value. All fields are read
// and checked before the first one is written, so a bitrate of 600 next to a valid new name
// changes neither.
Reply updateChannel(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    Channel* channel = channelOf(server, c.param(QStringLiteral("cid")));
    if (!channel)
        return channelNotFound();
    // Existence is checked before the permission, so an unknown id gets the 404 whatever rights
    // the caller has.
    CH_REQUIRE(server, perm::manageChannels);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    const auto topic = in.text("topic");
    const auto limit = in.integer("user_limit", 0, 99);
    const auto bitrate = in.integer("voice_bitrate_kbps", 8, 510);
    const auto stereo = in.boolean("voice_stereo");
    const auto dtx = in.boolean("voice_dtx");
    const auto red = in.boolean("voice_red");
    const auto voiceMessages = in.boolean("allow_voice_messages_override");
    // QString's size counts UTF-16 units, so an emoji outside the basic plane uses two of the
    // 1024.
    if (topic && topic->size() > 1024)
        in.errors.insert(QStringLiteral("topic"), QStringLiteral("At most 1024 characters"));
    if (const auto failed = in.failure())
        return *failed;
    // Each optional is tested for presence, not for its value. That matters for the flags below: a
    // sent false has to be stored, while an absent flag must leave the channel alone.
    if (name)
        channel->name = name->trimmed();
    if (topic)
        channel->topic = *topic;
    if (limit)
        channel->userLimit = int(*limit);
    if (bitrate)
        channel->voiceBitrateKbps = int(*bitrate);
    if (stereo)
        channel->voiceStereo = *stereo;
    if (dtx)
        channel->voiceDtx = *dtx;
    if (red)
        channel->voiceRed = *red;
    if (voiceMessages)
        channel->allowVoiceMessagesOverride = *voiceMessages;
    announce(c, server, QStringLiteral("CHANNEL_UPDATE"), channel->channelId);
    return channelReply(c, server, *channel);
}

Reply deleteChannel(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    if (!channelOf(server, c.param(QStringLiteral("cid"))))
        return channelNotFound();
    CH_REQUIRE(server, perm::manageChannels);
    // The order matters: the voice data hears of the deletion while the channel is still on
    // record, then the record goes, then the members are told.
    c.world().part<VoiceData>().channelDeleted(c.param(QStringLiteral("cid")));
    data(c).removeChannel(c.param(QStringLiteral("cid")));
    // The id is taken from the path again, as the channel's record no longer exists at this point.
    announce(c, server, QStringLiteral("CHANNEL_DELETE"), c.param(QStringLiteral("cid")));
    return Reply::empty();
}

// Takes a list of moves and applies it as a whole or not at all. Positions are stored as sent,
// with no check that they are unique or that every channel is listed; a channel left out keeps its
// place.
Reply reorderChannels(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageChannels);
    // The body is a bare array here, hence json() instead of jsonObject(). An empty array is
    // accepted and ends without a change or an event.
    const QJsonValue body = c.json();
    if (!body.isArray())
        return Reply::validation({}, QStringLiteral("The body must be a JSON array"));
    // First pass: checks every entry and writes nothing, so that a bad last entry cannot leave the
    // earlier channels already moved.
    for (const QJsonValue& item : body.toArray()) {
        const QJsonObject entry = item.toObject();
        const QJsonValue category = entry.value(QLatin1String("category_id"));
        // Both positions are required, since a missing key is undefined and fails isDouble. The
        // category may be missing or null, but a given one must exist and belong to this server.
        if (!channelOf(server, entry.value(QLatin1String("channel_id")).toString()) ||
            !entry.value(QLatin1String("position")).isDouble() ||
            !entry.value(QLatin1String("top_level_position")).isDouble() ||
            (!category.isUndefined() && !category.isNull() &&
             (!data(c).category(category.toString()) || data(c).category(category.toString())->serverId != server.serverId)))
            return Reply::validation({{QStringLiteral("channel_id"), QStringLiteral("No such channel or category")}});
    }
    // Second pass: the lookups were proven above, so channel is not null. If an id is listed
    // twice, its later entry wins.
    for (const QJsonValue& item : body.toArray()) {
        const QJsonObject entry = item.toObject();
        Channel* channel = channelOf(server, entry.value(QLatin1String("channel_id")).toString());
        channel->position = entry.value(QLatin1String("position")).toInt();
        channel->topLevelPosition = entry.value(QLatin1String("top_level_position")).toInt();
        // A missing or null category_id converts to an empty string and takes the channel out of
        // its category. A client that only wants to change the position has to send the current
        // category along.
        channel->categoryId = entry.value(QLatin1String("category_id")).toString();
    }
    // The new order as one reload of the channel list.
    if (!body.toArray().isEmpty())
        announce(c, server, QStringLiteral("CHANNEL_UPDATE"),
                 body.toArray().first().toObject().value(QLatin1String("channel_id")).toString(), true);
    return Reply::empty();
}

Reply unreadCounts(RequestContext& c)
{
    // Every server this address serves that the caller belongs to.
    QJsonArray list;
    for (const CommunityServer& server : c.world().servers()) {
        // One listener can serve several servers, and this route names none, so the loop picks
        // them itself. Deleted servers can still be in the world's list and have to be skipped
        // explicitly.
        if (server.unreachable || c.world().listenerIdOf(server.serverId) != c.listener.id
            || data(c).isDeleted(server.serverId) || !data(c).isMember(server, c.userId))
            continue;
        for (const Channel& channel : server.channels) {
            const int count = data(c).unread(c.userId, channel.channelId);
            // Channels with nothing unread are left out, so a channel missing from the answer
            // counts as zero.
            if (count > 0)
                list.append(QJsonObject{{QStringLiteral("channel_id"), channel.channelId},
                                        {QStringLiteral("server_id"), server.serverId},
                                        {QStringLiteral("unread_count"), count}});
        }
    }
    return Reply::json(QJsonObject{{QStringLiteral("channels"), list}});
}

// --- Categories ----------------------------------------------------------------------------------

Reply listCategories(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    QJsonArray list;
    for (const Category& category : data(c).categories(server.serverId))
        list.append(ServerData::categoryJson(category));
    return Reply::json(list);
}

Reply createCategory(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageChannels);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    const auto position = in.integer("position", 0, 10000);
    if (!name && !in.errors.contains(QStringLiteral("name")))
        in.errors.insert(QStringLiteral("name"), QStringLiteral("A category name is required"));
    if (const auto failed = in.failure())
        return *failed;
    // Without a position the category gets 0; unlike createChannel, nothing here looks for the end
    // of the list.
    const Category& category = data(c).addCategory(server.serverId, name->trimmed(), int(position.value_or(0)));
    announce(c, server, QStringLiteral("CHANNEL_UPDATE"), {}, true);
    return Reply::json(ServerData::categoryJson(category), 201);
}

// Finds the category named by the path's "cid", which stands for a channel in other routes.
// Categories are looked up across servers, so one of another server is turned into null here and
// the callers answer 404. The pointer leads to the stored record: updateCategory writes through it
// and needs no further step to save.
Category* ownCategory(RequestContext& c, const CommunityServer& server)
{
    Category* category = data(c).category(c.param(QStringLiteral("cid")));
    return category && category->serverId == server.serverId ? category : nullptr;
}

Reply updateCategory(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    Category* category = ownCategory(c, server);
    if (!category)
        return Reply::notFound(QStringLiteral("Category not found"), QStringLiteral("category_not_found"));
    CH_REQUIRE(server, perm::manageChannels);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    const auto position = in.integer("position", 0, 10000);
    // Returns before any assignment, so a wrong position does not leave a new name behind.
    if (const auto failed = in.failure())
        return *failed;
    if (name)
        category->name = name->trimmed();
    if (position)
        category->position = int(*position);
    announce(c, server, QStringLiteral("CHANNEL_UPDATE"), {}, true);
    return Reply::json(ServerData::categoryJson(*category));
}

Reply deleteCategory(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    // Tests for existence and drops the pointer, because removeCategory below ends the life of the
    // record it leads to.
    if (!ownCategory(c, server))
        return Reply::notFound(QStringLiteral("Category not found"), QStringLiteral("category_not_found"));
    CH_REQUIRE(server, perm::manageChannels);
    data(c).removeCategory(c.param(QStringLiteral("cid")));
    announce(c, server, QStringLiteral("CHANNEL_UPDATE"), {}, true);
    return Reply::empty();
}

// --- Overrides -----------------------------------------------------------------------------------

QJsonArray overridesJson(const QList<PermissionOverride>& list)
{
    QJsonArray out;
    for (const PermissionOverride& entry : list)
        out.append(ServerData::overrideJson(entry));
    return out;
}

Reply getChannelOverrides(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    if (!channelOf(server, c.param(QStringLiteral("cid"))))
        return channelNotFound();
    // The reply holds the overrides alone; the permissions_version that putChannelOverrides
    // demands is not part of it.
    return Reply::json(QJsonObject{
        {QStringLiteral("overrides"), overridesJson(data(c).channelOverrides(c.param(QStringLiteral("cid"))))}});
}

// Replaces the channel's whole list of overrides, guarded by a version number so that two people
// editing at once cannot silently overwrite each other.
Reply putChannelOverrides(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    Channel* channel = channelOf(server, c.param(QStringLiteral("cid")));
    if (!channel)
        return channelNotFound();
    // Overrides ask for the right to manage roles, not the right to manage channels that the other
    // channel changes ask for.
    CH_REQUIRE(server, perm::manageRoles);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto version = in.integer("permissions_version", 0);
    const auto overrides = readOverrides(body.value(QLatin1String("overrides")));
    if (!version && !in.errors.contains(QStringLiteral("permissions_version")))
        in.errors.insert(QStringLiteral("permissions_version"), QStringLiteral("Required"));
    if (!overrides)
        in.errors.insert(QStringLiteral("overrides"), QStringLiteral("A list of overrides is required"));
    if (const auto failed = in.failure())
        return *failed;
    // Say two editors both loaded version 3. The first save matches and raises the version to 4;
    // the second still sends 3 and gets this 409, with its list not stored. The comparison is for
    // equality, so a number ahead of the stored one is refused as well.
    if (*version != channel->permissionsVersion)
        return Reply::error(409, QStringLiteral("The channel's permissions were changed meanwhile"),
                            QStringLiteral("version_conflict"));
    // The call returns a reference to the stored list, and the assignment replaces all of it: an
    // override the client does not send back is gone.
    data(c).channelOverrides(channel->channelId) = *overrides;
    // Has to go with each replacement of the list, or an editor holding the old number would pass
    // the check above.
    ++channel->permissionsVersion;
    announce(c, server, QStringLiteral("CHANNEL_OVERRIDE_UPDATE"), channel->channelId);
    return channelReply(c, server, *channel);
}

Reply getCategoryOverrides(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    if (!ownCategory(c, server))
        return Reply::notFound(QStringLiteral("Category not found"), QStringLiteral("category_not_found"));
    return Reply::json(QJsonObject{
        {QStringLiteral("overrides"), overridesJson(data(c).categoryOverrides(c.param(QStringLiteral("cid"))))}});
}

Reply putCategoryOverrides(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    if (!ownCategory(c, server))
        return Reply::notFound(QStringLiteral("Category not found"), QStringLiteral("category_not_found"));
    CH_REQUIRE(server, perm::manageRoles);
    const auto overrides = readOverrides(c.jsonObject().value(QLatin1String("overrides")));
    if (!overrides)
        return Reply::validation({{QStringLiteral("overrides"), QStringLiteral("A list of overrides is required")}});
    // Replaces the whole list as for a channel, but with no version check: of two simultaneous
    // edits, the later one stays.
    data(c).categoryOverrides(c.param(QStringLiteral("cid"))) = *overrides;
    // Built by hand because announce would send a channel_id. The event name is the same as for a
    // channel's overrides, so the key category_id is what tells the two apart.
    publishServerEvent(c, server, QStringLiteral("CHANNEL_OVERRIDE_UPDATE"),
                       QJsonObject{{QStringLiteral("server_id"), server.serverId},
                                   {QStringLiteral("category_id"), c.param(QStringLiteral("cid"))}});
    return Reply::empty();
}

// --- Voice ---------------------------------------------------------------------------------------

Channel* voiceChannel(CommunityServer& server, const QString& channelId)
{
    // Null covers both an id unknown to this server and a channel of another type, so callers
    // cannot tell these cases apart and treat them alike.
    Channel* channel = channelOf(server, channelId);
    return channel && channel->type == QLatin1String("voice") ? channel : nullptr;
}

// Moderation of someone in the voice channel `cid`: the action's bit, a member as "user_id", and
// for a move a voice channel of the same server as "target_channel_id".
Reply voiceModeration(RequestContext& c, qint64 bit, const char* flagKey, bool move)
{
    // Serves four routes. bit is the permission to check and, for a flag, also selects mute or
    // deafen; flagKey is the body key of that flag, or null for a move or a disconnect. Those two
    // share one bit, so the move parameter has to separate them.
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    if (!voiceChannel(server, c.param(QStringLiteral("cid"))))
        return Reply::notFound(QStringLiteral("Voice channel not found"), QStringLiteral("channel_not_found"));
    CH_REQUIRE(server, bit);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto user = in.text("user_id", false);
    if (!user || !data(c).isMember(server, *user))
        in.errors.insert(QStringLiteral("user_id"), QStringLiteral("Not a member of this server"));
    // Tests that the flag was sent, not that it is true: "muted": false is a valid request to lift
    // the mute. The value itself is read from the body further down.
    if (flagKey && !in.boolean(flagKey) && !in.errors.contains(QLatin1String(flagKey)))
        in.errors.insert(QLatin1String(flagKey), QStringLiteral("Required"));
    if (move) {
        const auto target = in.text("target_channel_id", false);
        if (!target || !voiceChannel(server, *target))
            in.errors.insert(QStringLiteral("target_channel_id"), QStringLiteral("Not a voice channel of this server"));
    }
    if (const auto failed = in.failure())
        return *failed;
    // What the people in voice see of it.
    VoiceData& voice = c.world().part<VoiceData>();
    // The three outcomes below exclude each other: a move, a flag, or removal from the channel
    // when neither applies. For a flag, the one not concerned is passed as nullopt, so a mute
    // request carries no statement about deafening.
    const QString from = c.param(QStringLiteral("cid"));
    // Both ids are read from the body again; target above exists only inside its block.
    const QString userId = body.value(QLatin1String("user_id")).toString();
    if (move)
        voice.requestMove(from, body.value(QLatin1String("target_channel_id")).toString(), userId);
    else if (flagKey)
        voice.setServerFlags(from, userId,
                             bit == perm::muteMembers ? std::optional(body.value(QLatin1String(flagKey)).toBool()) : std::nullopt,
                             bit == perm::deafenMembers ? std::optional(body.value(QLatin1String(flagKey)).toBool()) : std::nullopt);
    else
        voice.leave(from, userId);
    return Reply::empty();
}

} // namespace

// The router is told no more than that the caller must be signed in. Membership and permission
// bits are up to the handlers, so a new route that changes something needs its own CH_REQUIRE.
void registerChannelRoutes(Router& router)
{
    const auto C = Backend::Community;
    const auto in = Access::SignedIn;

    // Paths with ":id" belong to handlers that call ownServer with it; the paths without it go to
    // handlers that use the listener's server. The placeholder names must match the c.param calls
    // in the handlers.
    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/channels"), in, listChannels);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/channels"), in, createChannel);
    router.add(C, "PATCH", QStringLiteral("/api/v1/servers/:id/channels/positions"), in, reorderChannels);
    // The ":cid" pattern below would fit this path too. Standing first, this route is not taken
    // for a channel called "unread" by a lookup that stops at the first match.
    router.add(C, "GET", QStringLiteral("/api/v1/channels/unread"), in, unreadCounts);
    router.add(C, "GET", QStringLiteral("/api/v1/channels/:cid"), in, getChannel);
    router.add(C, "PATCH", QStringLiteral("/api/v1/channels/:cid"), in, updateChannel);
    router.add(C, "DELETE", QStringLiteral("/api/v1/channels/:cid"), in, deleteChannel);
    router.add(C, "GET", QStringLiteral("/api/v1/channels/:cid/overrides"), in, getChannelOverrides);
    router.add(C, "PUT", QStringLiteral("/api/v1/channels/:cid/overrides"), in, putChannelOverrides);

    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/categories"), in, listCategories);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/categories"), in, createCategory);
    // Here ":cid" is a category id, read by ownCategory.
    router.add(C, "PATCH", QStringLiteral("/api/v1/categories/:cid"), in, updateCategory);
    router.add(C, "DELETE", QStringLiteral("/api/v1/categories/:cid"), in, deleteCategory);
    router.add(C, "GET", QStringLiteral("/api/v1/categories/:cid/overrides"), in, getCategoryOverrides);
    router.add(C, "PUT", QStringLiteral("/api/v1/categories/:cid/overrides"), in, putCategoryOverrides);

    // The lambdas fix the extra arguments of voiceModeration, since a handler receives the request
    // context alone.
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/channels/:cid/voice/move"), in,
               [](RequestContext& c) { return voiceModeration(c, perm::moveMembers, nullptr, true); });
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/channels/:cid/voice/mute"), in,
               [](RequestContext& c) { return voiceModeration(c, perm::muteMembers, "muted", false); });
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/channels/:cid/voice/deafen"), in,
               [](RequestContext& c) { return voiceModeration(c, perm::deafenMembers, "deafened", false); });
    // With neither a flag key nor move set, this ends in the leave branch. It needs the same
    // permission as a move.
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/channels/:cid/voice/disconnect"), in,
               [](RequestContext& c) { return voiceModeration(c, perm::moveMembers, nullptr, false); });
}

}  // namespace ch::devservice
