// Friends and blocks, moderation reports (global service) and whisper groups (community servers).

#include "devservice/DevService.h"
#include "devservice/Gateway.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/MediaToken.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/GatewayFanout.h"
#include "devservice/world/SocialData.h"
#include "devservice/world/WhisperSessions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace ch::devservice {
namespace {

using Kind = Relationship::Kind;
using serverroutes::idList;

// Returns the part of the world by reference, so changes made through it are seen by later
// requests.
SocialData& social(RequestContext& c)
{
    return c.world().part<SocialData>();
}

// Converts to UTC before formatting, so the text ends in Z and keeps milliseconds: 14:30 at +02:00
// comes out as 12:30:00.000Z.
QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// Presence is not stored; it is worked out on each call. A user counts as online while at least
// one gateway connection exists for them under the global listener's id.
bool isOnline(RequestContext& c, const QString& userId)
{
    return !c.gateway().connections(GatewayTarget{ListenerInfo::globalId(), userId}).isEmpty();
}

// What another user sees of an account.
QJsonObject publicProfile(RequestContext& c, const User& user)
{
    // The avatar keys are sent as explicit nulls rather than left out, so the object has the same
    // shape for each account. The status is computed at the time of the call.
    return QJsonObject{
        {QStringLiteral("user_id"), user.userId},
        {QStringLiteral("global_handle"), user.globalHandle},
        {QStringLiteral("display_name"), user.displayName},
        {QStringLiteral("avatar_url"), QJsonValue::Null},
        {QStringLiteral("avatar_thumb_url"), QJsonValue::Null},
        {QStringLiteral("avatar_hash"), QJsonValue::Null},
        {QStringLiteral("status"), isOnline(c, user.userId) ? QStringLiteral("online") : QStringLiteral("offline")},
    };
}

// Payload for the friend request events. It describes the person who acted, not the one who
// receives it, and carries no status or avatar fields.
QJsonObject friendEvent(const User& user)
{
    return QJsonObject{{QStringLiteral("user_id"), user.userId},
                       {QStringLiteral("display_name"), user.displayName},
                       {QStringLiteral("global_handle"), user.globalHandle}};
}

// Walks the caller's relationships and keeps the friendships. A relationship whose other account
// can no longer be found is left out instead of failing the whole list.
Reply listFriends(RequestContext& c)
{
    QJsonArray friends;
    for (const Relationship& r : social(c).relationshipsOf(c.userId)) {
        if (r.kind != Kind::Friends)
            continue;
        if (const User* other = c.world().userById(r.other(c.userId)))
            friends.append(publicProfile(c, *other));
    }
    return Reply::json(QJsonObject{{QStringLiteral("friends"), friends}});
}

// Lists pending requests in both directions in one array; the direction field is what tells them
// apart.
Reply listRequests(RequestContext& c)
{
    QJsonArray pending;
    for (const Relationship& r : social(c).relationshipsOf(c.userId)) {
        if (r.kind != Kind::Pending)
            continue;
        const User* other = c.world().userById(r.other(c.userId));
        if (!other)
            continue;
        QJsonObject entry = publicProfile(c, *other);
        // The profile is reused for its identity fields, but presence is taken out: someone who is
        // not yet a friend is listed without saying whether they are online.
        entry.remove(QStringLiteral("status"));
        // Seen from the caller: if A asked B, the same record reads as outgoing in A's list and
        // incoming in B's.
        entry.insert(QStringLiteral("direction"),
                     r.requestedBy == c.userId ? QStringLiteral("outgoing") : QStringLiteral("incoming"));
        entry.insert(QStringLiteral("created_at"), iso(r.createdAt));
        pending.append(entry);
    }
    return Reply::json(QJsonObject{{QStringLiteral("pending_requests"), pending}});
}

Reply lookupUser(RequestContext& c)
{
    // Blanks around the handle are trimmed, so " anna " finds the same account as "anna".
    const User* user = c.world().userByHandle(c.queryValue(QStringLiteral("handle")).trimmed());
    if (!user)
        return Reply::notFound(QStringLiteral("No user with this handle"), QStringLiteral("user_not_found"));
    return Reply::json(publicProfile(c, *user));
}

// Asks for a friendship, or completes one if the other side has already asked. The checks run from
// the target itself to the existing relationship, and nothing is written or published until all
// have passed.
Reply sendRequest(RequestContext& c)
{
    const QJsonValue target = c.jsonObject().value(QStringLiteral("user_id"));
    // A missing key, a number or null fails the string test and gets the same validation error as
    // an empty string.
    if (!target.isString() || target.toString().isEmpty())
        return Reply::validation({{QStringLiteral("user_id"), QStringLiteral("Must not be empty")}});
    const QString otherId = target.toString();
    const User* other = c.world().userById(otherId);
    if (!other)
        return Reply::notFound(QStringLiteral("User not found"), QStringLiteral("user_not_found"));
    if (otherId == c.userId)
        return Reply::validation({{QStringLiteral("user_id"), QStringLiteral("You cannot befriend yourself")}});
    // Two users share one relationship record, whichever of them asks for it. Its kind and
    // requestedBy therefore decide between refusing, accepting and creating.
    Relationship* existing = social(c).relationship(c.userId, otherId);
    // The reply is the same whichever side set the block, so a user who blocked someone must lift
    // that block before sending a request.
    if (existing && existing->kind == Kind::Blocked)
        return Reply::forbidden(QStringLiteral("You cannot send a request to this user"), QStringLiteral("blocked"));
    if (existing && existing->kind == Kind::Friends)
        return Reply::error(409, QStringLiteral("You are already friends"), QStringLiteral("already_friends"));
    // Blocks and friendships have returned above, so what is left is a pending request. If the
    // caller made it, this is a repeat; if the other side made it, the code below turns it into a
    // friendship.
    if (existing && existing->requestedBy == c.userId)
        return Reply::error(409, QStringLiteral("The request is already pending"), QStringLiteral("already_pending"));
    // The caller's own account is needed because the event tells the other side who acted.
    const User* me = c.user();
    if (existing) {
        // They asked first: sending back accepts.
        social(c).setRelationship(c.userId, otherId, Kind::Friends, c.userId);
        publishUserEvent(c, otherId, QStringLiteral("FRIEND_REQUEST_ACCEPTED"), friendEvent(*me));
    } else {
        // The last argument records who asked. listRequests derives the direction from it, and
        // incomingRequest uses it to keep senders from accepting their own request.
        social(c).setRelationship(c.userId, otherId, Kind::Pending, c.userId);
        publishUserEvent(c, otherId, QStringLiteral("FRIEND_REQUEST_RECEIVED"), friendEvent(*me));
    }
    return Reply::empty(204);
}

// The pending request that `c`'s user received from the user of the path.
Relationship* incomingRequest(RequestContext& c)
{
    // Guard shared by accept and reject. It gives null when there is no relationship, when it is a
    // friendship or a block, and when the caller is the one who asked, so all of these end in the
    // same 404.
    Relationship* r = social(c).relationship(c.userId, c.param(QStringLiteral("userId")));
    if (!r || r->kind != Kind::Pending || r->requestedBy == c.userId)
        return nullptr;
    return r;
}

// Has the same effect as sending a request back to someone who already asked: the record becomes a
// friendship and the original sender gets the accepted event.
Reply acceptRequest(RequestContext& c)
{
    const QString otherId = c.param(QStringLiteral("userId"));
    if (!incomingRequest(c))
        return Reply::notFound(QStringLiteral("No pending request from this user"), QStringLiteral("request_not_found"));
    social(c).setRelationship(c.userId, otherId, Kind::Friends, c.userId);
    publishUserEvent(c, otherId, QStringLiteral("FRIEND_REQUEST_ACCEPTED"), friendEvent(*c.user()));
    return Reply::empty(204);
}

// Deletes the record outright, so the sender may ask again later. No event is published, which
// means the sender is not told of the refusal.
Reply rejectRequest(RequestContext& c)
{
    if (!incomingRequest(c))
        return Reply::notFound(QStringLiteral("No pending request from this user"), QStringLiteral("request_not_found"));
    social(c).removeRelationship(c.userId, c.param(QStringLiteral("userId")));
    return Reply::empty(204);
}

// Serves three cases with one route: ending a friendship, withdrawing the caller's own pending
// request and lifting the caller's own block. Trying to lift a block set by the other side answers
// 404, as if there were no relationship.
Reply removeFriend(RequestContext& c)
{
    const QString otherId = c.param(QStringLiteral("userId"));
    Relationship* r = social(c).relationship(c.userId, otherId);
    // A block may only be lifted by whoever set it; an incoming request is rejected, not removed.
    if (!r || (r->kind == Kind::Blocked && r->blockedBy != c.userId)
        || (r->kind == Kind::Pending && r->requestedBy != c.userId))
        return Reply::notFound(QStringLiteral("Nothing to remove"), QStringLiteral("relationship_not_found"));
    // Read before the removal, because r points at the record that the next call deletes.
    const bool wereFriends = r->kind == Kind::Friends;
    social(c).removeRelationship(c.userId, otherId);
    // Only the end of a friendship is announced. Withdrawing a request or lifting a block happens
    // without an event to the other side.
    if (wereFriends)
        publishUserEvent(c, otherId, QStringLiteral("FRIEND_REMOVED"), QJsonObject{{QStringLiteral("user_id"), c.userId}});
    return Reply::empty(204);
}

// Replaces whatever relationship existed, so a friendship or a pending request in either direction
// is gone once the block is set. Repeating one's own block succeeds again with 204.
Reply blockUser(RequestContext& c)
{
    const QString otherId = c.param(QStringLiteral("userId"));
    if (!c.world().userById(otherId))
        return Reply::notFound(QStringLiteral("User not found"), QStringLiteral("user_not_found"));
    if (otherId == c.userId)
        return Reply::validation({{QStringLiteral("user_id"), QStringLiteral("You cannot block yourself")}});
    const Relationship* before = social(c).relationship(c.userId, otherId);
    if (before && before->kind == Kind::Blocked && before->blockedBy != c.userId)
        return Reply::empty(204);  // already blocked by the other side; nothing changes
    // Must be taken before setRelationship, which changes the relationship to a block; afterwards
    // the old kind could no longer be told.
    const bool wereFriends = before && before->kind == Kind::Friends;
    social(c).setRelationship(c.userId, otherId, Kind::Blocked, c.userId);
    // A former friend is told only that the friendship ended; the payload does not mention a
    // block. Someone who was not a friend gets no event.
    if (wereFriends)
        publishUserEvent(c, otherId, QStringLiteral("FRIEND_REMOVED"), QJsonObject{{QStringLiteral("user_id"), c.userId}});
    return Reply::empty(204);
}

// Accepted values of entity_type, built once on first use and returned by reference. Matching is
// exact, so "User" is refused.
const QSet<QString>& reportableTypes()
{
    static const QSet<QString> types{QStringLiteral("user"),          QStringLiteral("guild"),
                                     QStringLiteral("dm_message"),    QStringLiteral("dm_attachment"),
                                     QStringLiteral("cs_message"),    QStringLiteral("cs_attachment"),
                                     QStringLiteral("forum_post"),    QStringLiteral("forum_comment")};
    return types;
}

const QSet<QString>& reportCategories()
{
    static const QSet<QString> categories{QStringLiteral("csam"),        QStringLiteral("illegal_content"),
                                          QStringLiteral("terrorism"),   QStringLiteral("hate_speech"),
                                          QStringLiteral("harassment"),  QStringLiteral("spam"),
                                          QStringLiteral("misinformation"), QStringLiteral("other")};
    return categories;
}

// Collects all field errors before answering, so a client sees each wrong field in a single reply.
// The entity id is stored as given and is not looked up, so a report can name something this
// service does not know.
Reply submitReport(RequestContext& c)
{
    serverroutes::BodyReader body{c.jsonObject(), {}};
    const auto type = body.text("entity_type", false);
    const auto entity = body.text("entity_id", false);
    const auto category = body.text("category", false);
    const auto detail = body.text("detail");
    const auto serverId = body.text("entity_server_id");
    const auto channelId = body.text("entity_channel_id");
    // A value can be absent because the reader has already noted an error for it. "Required" is
    // added only when there is no such entry, so the more exact message is kept.
    if (!type && !body.errors.contains(QStringLiteral("entity_type")))
        body.errors.insert(QStringLiteral("entity_type"), QStringLiteral("Required"));
    if (!entity && !body.errors.contains(QStringLiteral("entity_id")))
        body.errors.insert(QStringLiteral("entity_id"), QStringLiteral("Required"));
    if (!category && !body.errors.contains(QStringLiteral("category")))
        body.errors.insert(QStringLiteral("category"), QStringLiteral("Required"));
    if (type && !reportableTypes().contains(*type))
        body.errors.insert(QStringLiteral("entity_type"), QStringLiteral("Unknown entity type"));
    if (category && !reportCategories().contains(*category))
        body.errors.insert(QStringLiteral("category"), QStringLiteral("Unknown category"));
    // The length is counted in UTF-16 code units: 2000 pass, 2001 do not, and an emoji outside the
    // basic plane counts as two.
    if (detail && detail->size() > 2000)
        body.errors.insert(QStringLiteral("detail"), QStringLiteral("At most 2000 characters"));
    // This return is what makes the dereferences of type, entity and category below valid: if any
    // of them is empty, an error has been entered above and the handler stops here.
    if (const auto failed = body.failure())
        return *failed;
    // One report per person and thing.
    for (const ModerationReport& r : social(c).reports())
        if (r.reporterId == c.userId && r.entityType == *type && r.entityId == *entity)
            return Reply::error(409, QStringLiteral("You have already reported this"), QStringLiteral("already_reported"));
    ModerationReport report;
    report.reportId = World::newId();
    report.reporterId = c.userId;
    report.entityType = *type;
    report.entityId = *entity;
    report.category = *category;
    // Optional fields that were not sent are stored as null strings, not as a separate "absent"
    // state.
    report.detail = detail.value_or(QString());
    report.entityServerId = serverId.value_or(QString());
    report.entityChannelId = channelId.value_or(QString());
    report.createdAt = QDateTime::currentDateTimeUtc();
    social(c).reports().append(report);
    return Reply::json(QJsonObject{{QStringLiteral("report_id"), report.reportId}}, 201);
}

// ---- whisper groups (community servers)

QJsonObject groupJson(const WhisperGroupData& g)
{
    QJsonArray members;
    // A member's position is its index in memberIds and is not stored on its own, so reordering
    // that list is all it takes to change positions.
    for (qsizetype i = 0; i < g.memberIds.size(); ++i)
        members.append(QJsonObject{{QStringLiteral("target_user_id"), g.memberIds[i]},
                                   {QStringLiteral("position"), int(i)}});
    return QJsonObject{
        {QStringLiteral("group_id"), g.groupId},
        {QStringLiteral("name"), g.name},
        {QStringLiteral("target_type"), g.targetType},
        {QStringLiteral("target_channel_ids"), QJsonArray::fromStringList(g.targetChannelIds)},
        {QStringLiteral("position"), g.position},
        {QStringLiteral("members"), members},
    };
}

// Whisper groups belong to the user who made them.
WhisperGroupData* ownGroup(RequestContext& c, const CommunityServer& server)
{
    // Returns the stored group itself, so edits through the pointer take effect without writing
    // back. A group of another user gives null just like an unknown id, and callers answer both
    // with the same 404.
    WhisperGroupData* group = social(c).whisperGroup(server.serverId, c.param(QStringLiteral("groupId")));
    return group && group->ownerId == c.userId ? group : nullptr;
}

Reply groupNotFound()
{
    return Reply::notFound(QStringLiteral("Whisper group not found"), QStringLiteral("whisper_group_not_found"));
}

Reply listGroups(RequestContext& c)
{
    // The macro provides server for the rest of the handler or returns the error reply at once, so
    // the lines below can rely on a valid server.
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    QJsonArray groups;
    for (const WhisperGroupData& g : social(c).whisperGroups())
        if (g.serverId == server.serverId && g.ownerId == c.userId)
            groups.append(groupJson(g));
    return Reply::json(groups);
}

// The group limit applies per user and per server. The limits for members and channels are also
// written out as numbers in the error texts, so change both together.
constexpr int maxGroups = 10;
constexpr int maxMembers = 10;
constexpr int maxChannels = 5;

// Target channels are voice channels of the server, at most five.
std::optional<Reply> checkChannels(CommunityServer& server, const QStringList& ids, const char* field)
{
    if (ids.size() > maxChannels)
        return Reply::error(422, QStringLiteral("A whisper group reaches at most 5 voice channels"),
                            QStringLiteral("too_many_channels"), QString::fromLatin1(field));
    for (const QString& id : ids) {
        const Channel* channel = serverroutes::channelOf(server, id);
        if (!channel || channel->type != QLatin1String("voice"))
            return Reply::error(422, QStringLiteral("Not a voice channel of this server: ") + id,
                                QStringLiteral("unknown_channel"), QString::fromLatin1(field));
    }
    return std::nullopt;
}

// Refusals carry a "detail" the client shows as it is, except the group limit, which answers a
// bare 422 so that the client words it itself.
Reply createGroup(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    const QJsonObject body = c.jsonObject();
    // A missing or non-string name turns into an empty string here and is caught by the length
    // check; trimming first means a name of blanks is refused too.
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    const QString targetType = body.value(QStringLiteral("target_type")).toString();
    const auto channels = idList(body.value(QStringLiteral("target_channel_ids")));
    if (name.isEmpty() || name.size() > 32)
        return Reply::error(422, QStringLiteral("Group names are 1 to 32 characters"), QStringLiteral("invalid_name"),
                            QStringLiteral("name"));
    if (targetType != QLatin1String("users") && targetType != QLatin1String("channel"))
        return Reply::error(422, QStringLiteral("A group whispers to users or to a channel"),
                            QStringLiteral("invalid_target_type"), QStringLiteral("target_type"));
    // No value means the list could not be read as ids, which is different from an empty list; an
    // empty one is fine for a group that targets users.
    if (!channels)
        return Reply::error(422, QStringLiteral("target_channel_ids must be a list of channel ids"),
                            QStringLiteral("invalid_channels"), QStringLiteral("target_channel_ids"));
    if (targetType == QLatin1String("channel") && channels->isEmpty())
        return Reply::error(422, QStringLiteral("A channel group needs at least one voice channel"),
                            QStringLiteral("no_channels"), QStringLiteral("target_channel_ids"));
    if (const auto bad = checkChannels(server, *channels, "target_channel_ids"))
        return *bad;
    int count = 0;
    // One pass over the caller's groups on this server finds the count, the next position and a
    // name clash.
    int nextPosition = 0;
    for (const WhisperGroupData& g : social(c).whisperGroups()) {
        if (g.serverId != server.serverId || g.ownerId != c.userId)
            continue;
        ++count;
        // Uses the highest position plus one, not the count. With positions 0, 1 and 2 and the
        // middle group deleted, the next group gets 3, while the count of 2 would collide with the
        // last one.
        nextPosition = std::max(nextPosition, g.position + 1);
        // "Raid" and "raid" count as the same name. Since this runs before the limit check, a
        // clash is reported even when the user already has ten groups.
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return Reply::error(422, QStringLiteral("You already have a whisper group with this name"),
                                QStringLiteral("name_taken"), QStringLiteral("name"));
    }
    if (count >= maxGroups)
        return Reply::json(QJsonObject{{QStringLiteral("detail"), QString()}, {QStringLiteral("code"), QStringLiteral("too_many_groups")}},
                           422);
    // Channels sent along with a group that targets users are validated above but not kept.
    const QStringList targets = targetType == QLatin1String("channel") ? *channels : QStringList{};
    // The values are matched to the struct by position, so this line depends on the order in which
    // its fields are declared. Members start empty and are set through replaceMembers.
    WhisperGroupData group{World::newId(), server.serverId, c.userId, name, targetType, targets, {}, nextPosition};
    social(c).whisperGroups().append(group);
    return Reply::json(groupJson(group), 201);
}

Reply renameGroup(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    WhisperGroupData* group = ownGroup(c, server);
    if (!group)
        return groupNotFound();
    // Changes the stored group in place. The name does not affect who is reached, so unlike the
    // edits to members and channels this leaves a running session alone.
    const QString name = c.jsonObject().value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty() || name.size() > 32)
        return Reply::validation({{QStringLiteral("name"), QStringLiteral("Must be 1 to 32 characters")}});
    group->name = name;
    return Reply::json(groupJson(*group));
}

Reply deleteGroup(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    WhisperGroupData* group = ownGroup(c, server);
    if (!group)
        return groupNotFound();
    // The id is copied because the group lives in the list being changed: removeIf moves and
    // destroys elements, so comparing against group->groupId would read shifting memory.
    const QString id = group->groupId;
    // The session is ended while the group still exists, so no session outlives its group.
    c.world().part<WhisperSessions>().endGroup(id);
    social(c).whisperGroups().removeIf([&](const WhisperGroupData& g) { return g.groupId == id; });
    return Reply::empty(204);
}

Reply replaceMembers(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    WhisperGroupData* group = ownGroup(c, server);
    if (!group)
        return groupNotFound();
    const auto ids = idList(c.jsonObject().value(QStringLiteral("user_ids")));
    if (!ids)
        return Reply::validation({{QStringLiteral("user_ids"), QStringLiteral("Must be a list of user ids")}});
    // Duplicates go before the limit is checked, so eleven ids with one repeated are accepted as
    // ten. The first occurrence keeps its place: b, a, b becomes b at position 0 and a at position
    // 1.
    QStringList unique = *ids;
    unique.removeDuplicates();
    if (unique.size() > maxMembers)
        return Reply::error(422, QStringLiteral("A whisper group holds at most 10 people"), QStringLiteral("too_many_members"),
                            QStringLiteral("user_ids"));
    // Someone already in the group who has since left the server may stay (and be removed).
    for (const QString& id : std::as_const(unique))
        if (!group->memberIds.contains(id) && !serverroutes::data(c).isMember(server, id))
            return Reply::error(422, QStringLiteral("Not a member of this server: ") + id, QStringLiteral("not_a_member"),
                                QStringLiteral("user_ids"));
    // Reached only after each id has passed, so a refused request leaves the old list intact. The
    // new list replaces the old one whole, and an empty list clears the group.
    group->memberIds = unique;
    // Who hears the group has changed: its session ends (the owner's client starts a new one).
    c.world().part<WhisperSessions>().endGroup(group->groupId);
    return Reply::json(groupJson(*group));
}

Reply replaceChannels(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    WhisperGroupData* group = ownGroup(c, server);
    if (!group)
        return groupNotFound();
    const auto ids = idList(c.jsonObject().value(QStringLiteral("channel_ids")));
    if (!ids)
        return Reply::validation({{QStringLiteral("channel_ids"), QStringLiteral("Must be a list of channel ids")}});
    // As with members, duplicates are dropped before the limit applies, so a repeated channel does
    // not use up one of the five places.
    QStringList unique = *ids;
    unique.removeDuplicates();
    if (const auto bad = checkChannels(server, unique, "channel_ids"))
        return *bad;
    group->targetChannelIds = unique;
    // The stored channels have changed, so a session started with the old ones is ended.
    c.world().part<WhisperSessions>().endGroup(group->groupId);
    return Reply::json(groupJson(*group));
}

QJsonObject switchesJson(const WhisperSwitches& s)
{
    return QJsonObject{{QStringLiteral("whisper_users_allowed"), s.usersAllowed},
                       {QStringLiteral("whisper_channel_allowed"), s.channelAllowed}};
}

Reply updateSwitches(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    // Unlike the whisper group routes, which ask for ownership of the group, this changes the
    // whole server and needs the permission to manage it.
    if (const auto denied = serverroutes::requirePermission(c, server, perm::manageServer))
        return *denied;
    serverroutes::BodyReader body{c.jsonObject(), {}};
    const auto users = body.boolean("whisper_users_allowed");
    const auto channel = body.boolean("whisper_channel_allowed");
    if (const auto failed = body.failure())
        return *failed;
    // A reference to the stored switches, taken only once the whole body is valid. A switch
    // missing from the body keeps its value, and the reply shows both as they now stand.
    WhisperSwitches& s = social(c).whisperSwitches(server.serverId);
    if (users)
        s.usersAllowed = *users;
    if (channel)
        s.channelAllowed = *channel;
    return Reply::json(switchesJson(s));
}

Reply startWhisper(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))));
    const QJsonObject body = c.jsonObject();
    // The group id comes from the body here, not from the path, so ownGroup cannot be used and the
    // owner check is repeated.
    WhisperGroupData* group = social(c).whisperGroup(server.serverId, body.value(QStringLiteral("group_id")).toString());
    if (!group || group->ownerId != c.userId)
        return groupNotFound();
    const WhisperSwitches& s = social(c).whisperSwitches(server.serverId);
    // Each switch governs one target type: with usersAllowed off and channelAllowed on, groups
    // that target users are refused while channel groups still start.
    if ((group->targetType == QLatin1String("users") && !s.usersAllowed)
        || (group->targetType == QLatin1String("channel") && !s.channelAllowed))
        return Reply::forbidden(QStringLiteral("Whispering is turned off on this server"), QStringLiteral("whisper_disabled"));
    // A missing or non-boolean "warm" reads as false.
    const WhisperSessions::Session session = c.world().part<WhisperSessions>().start(
        server.serverId, group->groupId, c.userId, body.value(QStringLiteral("warm")).toBool());
    QString media = server.csUrl;
    media.replace(0, 4, QStringLiteral("ws"));  // "http…" -> "ws…"
    return Reply::json(QJsonObject{
        {QStringLiteral("session_id"), session.sessionId},
        {QStringLiteral("room_name"), session.roomName},
        {QStringLiteral("token"), mediaToken(c.userId, session.roomName)},
        {QStringLiteral("url"), media + QStringLiteral("/media")},
        {QStringLiteral("online_target_ids"), QJsonArray::fromStringList(session.invited)},
    });
}

}  // namespace

// Binds the handlers above to their routes. The :userId, :serverId and :groupId names must match
// the strings the handlers pass to param(). The handlers work from c.userId and do not check for a
// missing user, so they depend on the signed-in access set here.
void registerSocialRoutes(Router& router)
{
    const auto g = Backend::Global;
    const auto signedIn = Access::SignedIn;
    router.add(g, "GET", QStringLiteral("/api/v1/friends"), signedIn, listFriends);
    router.add(g, "GET", QStringLiteral("/api/v1/friends/requests"), signedIn, listRequests);
    router.add(g, "POST", QStringLiteral("/api/v1/friends/requests"), signedIn, sendRequest);
    router.add(g, "POST", QStringLiteral("/api/v1/friends/requests/:userId/accept"), signedIn, acceptRequest);
    router.add(g, "POST", QStringLiteral("/api/v1/friends/requests/:userId/reject"), signedIn, rejectRequest);
    router.add(g, "DELETE", QStringLiteral("/api/v1/friends/:userId"), signedIn, removeFriend);
    router.add(g, "POST", QStringLiteral("/api/v1/friends/:userId/block"), signedIn, blockUser);
    router.add(g, "GET", QStringLiteral("/api/v1/users/lookup"), signedIn, lookupUser);
    router.add(g, "POST", QStringLiteral("/api/v1/reports"), signedIn, submitReport);

    // These routes go to the community backend, and each path carries the serverId that the
    // handlers resolve first.
    const auto cs = Backend::Community;
    const QString groups = QStringLiteral("/api/v1/servers/:serverId/whisper-groups");
    router.add(cs, "GET", groups, signedIn, listGroups);
    router.add(cs, "POST", groups, signedIn, createGroup);
    router.add(cs, "PATCH", groups + QStringLiteral("/:groupId"), signedIn, renameGroup);
    router.add(cs, "DELETE", groups + QStringLiteral("/:groupId"), signedIn, deleteGroup);
    router.add(cs, "PUT", groups + QStringLiteral("/:groupId/members"), signedIn, replaceMembers);
    router.add(cs, "PUT", groups + QStringLiteral("/:groupId/channels"), signedIn, replaceChannels);
    router.add(cs, "PATCH", QStringLiteral("/api/v1/servers/:serverId/settings/whisper"), signedIn, updateSwitches);
    router.add(cs, "POST", QStringLiteral("/api/v1/servers/:serverId/voice/whisper/start"), signedIn, startWhisper);
}

}  // namespace ch::devservice
