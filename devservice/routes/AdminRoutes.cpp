// The operators' console of the global service. Every route answers only for administrators:
// the console's own checks in the client protect nothing by themselves.

#include "devservice/DevService.h"
#include "devservice/Gateway.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/FleetDemo.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/SocialData.h"
#include "devservice/world/SoundboardData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace ch::devservice {
namespace {

// Common prefix of the console's paths; registerAdminRoutes puts it before the relative paths it
// is given.
const QString base = QStringLiteral("/api/v1/admin/");

// The console's own state in the world: bans, inactive servers, vanity slugs, clusters, nodes, the
// audit log and the error groups. The handlers change it in place through this reference.
AdminData& data(RequestContext& c)
{
    return c.world().part<AdminData>();
}

// Writes a time in UTC with milliseconds. The texts have one width and one zone, so comparing them
// as text orders them by time; the sort in clientErrorGroups depends on that.
QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// The records keep "nothing" as an empty string, the console's JSON as null; this turns the one
// into the other.
QJsonValue textOrNull(const QString& s)
{
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

// Wraps a handler so that the administrator check runs before it. The handlers below do not check
// again and may take it that c.user() is an administrator.
Handler adminOnly(Handler handler)
{
    // The handler is moved into the closure, because the router calls it long after registration
    // has returned.
    return [handler = std::move(handler)](RequestContext& c) {
        const User* user = c.user();
        // Looked up at each request, so a right withdrawn by setAdmin counts from the operator's
        // next request on.
        if (!user || !user->isAdmin)
            return Reply::forbidden(QStringLiteral("Administrators only"), QStringLiteral("admin_required"));
        return handler(c);
    };
}

// Adds an entry to the audit log under the calling operator. Handlers call it after the change has
// been made, so a refused request leaves no entry.
void audit(RequestContext& c, const QString& action, const QString& targetType, const QString& targetId,
           const QJsonObject& details = {})
{
    data(c).record(c.userId, action, targetType, targetId, details);
}

// Pages by "offset" and "limit" (1 to `maxLimit`).
struct Window {
    // These defaults apply when the query leaves the value out.
    int offset = 0;
    int limit = 50;
};

// Gives no value when a number does not parse or is out of range; the caller answers that with
// badWindow(). Out-of-range limits are refused, not cut down to the maximum.
std::optional<Window> windowOf(RequestContext& c, int maxLimit)
{
    // The flags start as true because the conversion runs for a value that is present; an absent
    // one keeps its default and must not count as an error.
    bool okOffset = true;
    bool okLimit = true;
    Window w;
    if (c.hasQueryValue(QStringLiteral("offset")))
        w.offset = c.queryValue(QStringLiteral("offset")).toInt(&okOffset);
    if (c.hasQueryValue(QStringLiteral("limit")))
        w.limit = c.queryValue(QStringLiteral("limit")).toInt(&okLimit);
    if (!okOffset || !okLimit || w.offset < 0 || w.limit < 1 || w.limit > maxLimit)
        return std::nullopt;
    return w;
}

// One answer for both paging values, filed under "limit" even when the offset was the cause.
Reply badWindow()
{
    return Reply::validation({{QStringLiteral("limit"), QStringLiteral("limit or offset out of range")}});
}

// ---- users and sessions

QJsonObject userJson(RequestContext& c, const User& u)
{
    // A user counts as online while a connection on the global gateway belongs to them; nothing
    // about it is stored in the user record. The ban comes from AdminData, not from the user.
    return QJsonObject{
        {QStringLiteral("user_id"), u.userId},
        {QStringLiteral("global_handle"), u.globalHandle},
        {QStringLiteral("email"), u.email},
        {QStringLiteral("display_name"), u.displayName},
        {QStringLiteral("status"), c.gateway().connections(GatewayTarget{ListenerInfo::globalId(), u.userId}).isEmpty()
                                       ? QStringLiteral("offline")
                                       : QStringLiteral("online")},
        {QStringLiteral("created_at"), iso(u.createdAt)},
        {QStringLiteral("updated_at"), iso(u.createdAt)},
        {QStringLiteral("is_admin"), u.isAdmin},
        {QStringLiteral("is_banned"), data(c).bannedUsers().contains(u.userId)},
    };
}

// Adds up the figures on each call from the live world, with no cache to keep in step.
Reply metrics(RequestContext& c)
{
    // 64 bits, because the sum of many sounds can pass what an int holds. The bytes of the
    // soundboard are what counts as storage here.
    qint64 storage = 0;
    for (const SoundRecord& s : c.world().part<SoundboardData>().sounds())
        storage += s.bytes.size();
    // Counts the accounts connected to the global gateway at this moment: the comparison adds 1
    // for a user with a connection and 0 for one without.
    int active = 0;
    for (const User& u : c.world().users())
        active += !c.gateway().connections(GatewayTarget{ListenerInfo::globalId(), u.userId}).isEmpty();
    return Reply::json(QJsonObject{
        {QStringLiteral("users"), QJsonObject{{QStringLiteral("total"), int(c.world().users().size())},
                                              {QStringLiteral("active_today"), active}}},
        {QStringLiteral("community_servers"), QJsonObject{{QStringLiteral("total"), int(c.world().servers().size())}}},
        {QStringLiteral("total_storage_bytes"), storage},
        {QStringLiteral("messages_sent_24h"),
         c.world().part<MessageData>().countSince(QDateTime::currentDateTimeUtc().addDays(-1))},
    });
}

// Lists users in the order the world holds them, up to a limit of 1 to 500, with 100 when none is
// given. There is no offset; an operator narrows the list by searching.
Reply listUsers(RequestContext& c)
{
    bool ok = true;
    const int limit = c.hasQueryValue(QStringLiteral("limit")) ? c.queryValue(QStringLiteral("limit")).toInt(&ok) : 100;
    if (!ok || limit < 1 || limit > 500)
        return badWindow();
    const QString search = c.queryValue(QStringLiteral("search")).trimmed();
    QJsonArray users;
    for (const User& u : c.world().users()) {
        // Tested against the matches found so far, not the users looked at, so a match far down
        // the list is still found while the page has room.
        if (users.size() >= limit)
            break;
        // Handle, display name and email match on any part without regard to case; the id must
        // match as a whole, so a few characters of an id find nothing by it.
        if (!search.isEmpty() && !u.globalHandle.contains(search, Qt::CaseInsensitive)
            && !u.displayName.contains(search, Qt::CaseInsensitive) && !u.email.contains(search, Qt::CaseInsensitive)
            && u.userId != search)
            continue;
        users.append(userJson(c, u));
    }
    return Reply::json(QJsonObject{{QStringLiteral("users"), users}});
}

// The user named in the path, or null; callers answer null with userNotFound() before anything
// else.
User* pathUser(RequestContext& c)
{
    return c.world().userById(c.param(QStringLiteral("userId")));
}

Reply userNotFound()
{
    return Reply::notFound(QStringLiteral("User not found"), QStringLiteral("user_not_found"));
}

// Shows another account's sessions in the form the account's own list uses.
Reply userSessions(RequestContext& c)
{
    const User* user = pathUser(c);
    if (!user)
        return userNotFound();
    QJsonArray sessions;
    // The false says that none of these is the session asking, since the operator looks at them
    // from outside.
    for (const SignInSession* s : c.world().part<AccountData>().sessionsOf(user->userId))
        sessions.append(AccountData::sessionJson(*s, false));
    return Reply::json(QJsonObject{{QStringLiteral("user_id"), user->userId}, {QStringLiteral("sessions"), sessions}});
}

// Ends one session of the user in the path.
Reply revokeSession(RequestContext& c)
{
    const User* user = pathUser(c);
    if (!user)
        return userNotFound();
    const QString id = c.param(QStringLiteral("sessionId"));
    AccountData& accounts = c.world().part<AccountData>();
    // The id is looked for among this user's sessions, so a session of another account is answered
    // as not found even when it exists, and the audit entry names the right user.
    for (const SignInSession* s : accounts.sessionsOf(user->userId)) {
        if (s->sessionId == id) {
            // The function returns right after this, so the loop does not go on over a list that
            // ending a session may have changed.
            accounts.endSession(id);
            audit(c, QStringLiteral("revoke_session"), QStringLiteral("user"), user->userId);
            return Reply::empty(204);
        }
    }
    return Reply::notFound(QStringLiteral("Session not found"), QStringLiteral("session_not_found"));
}

// Signs a user out everywhere: first the tokens expire, then the session records end. Operators
// may use it on themselves, as there is no notOnSelf check here.
Reply revokeAllSessions(RequestContext& c)
{
    const User* user = pathUser(c);
    if (!user)
        return userNotFound();
    // Both kinds have to go: with a live refresh token a client could get itself a new access
    // token.
    c.world().expireAccessTokens(user->userId);
    c.world().expireRefreshTokens(user->userId);
    AccountData& accounts = c.world().part<AccountData>();
    // The ids are copied before the first session ends, so that no session pointer is used while
    // the sessions are being removed.
    QStringList ids;
    for (const SignInSession* s : accounts.sessionsOf(user->userId))
        ids.append(s->sessionId);
    for (const QString& id : ids)
        accounts.endSession(id);
    audit(c, QStringLiteral("revoke_sessions"), QStringLiteral("user"), user->userId);
    return Reply::empty(204);
}

// Gives the refusal when the target is the caller, and no value when the action may go on. It
// keeps operators from locking themselves out by a ban, a deletion or giving up their own right.
std::optional<Reply> notOnSelf(RequestContext& c, const User& user)
{
    if (user.userId == c.userId)
        return Reply::error(409, QStringLiteral("Operators cannot do this to their own account"), QStringLiteral("self_target"));
    return std::nullopt;
}

// Marks the user as banned and ends the validity of their tokens. Banning again is allowed and
// replaces the reason.
Reply banUser(RequestContext& c)
{
    const User* user = pathUser(c);
    if (!user)
        return userNotFound();
    if (const auto self = notOnSelf(c, *user))
        return *self;
    // The reason may be missing, but a value of another type, null included, is refused.
    const QJsonValue reason = c.jsonObject().value(QStringLiteral("reason"));
    if (!reason.isUndefined() && !reason.isString())
        return Reply::validation({{QStringLiteral("reason"), QStringLiteral("Must be a string")}});
    // The set and the map of reasons belong together: unbanUser clears both. A ban without a
    // reason is kept with an empty text.
    data(c).bannedUsers().insert(user->userId);
    data(c).banReasons().insert(user->userId, reason.toString());
    // Without this a client that is already signed in would go on with the tokens it holds.
    c.world().expireAccessTokens(user->userId);
    c.world().expireRefreshTokens(user->userId);
    // The stored empty reason becomes null in the log, so that the log tells "none given" by the
    // same sign as other empty fields.
    audit(c, QStringLiteral("ban_user"), QStringLiteral("user"), user->userId,
          QJsonObject{{QStringLiteral("reason"), textOrNull(reason.toString())}});
    return Reply::empty(204);
}

// Removes the ban and its reason. Unbanning a user who is not banned succeeds as well and is
// logged; the expired tokens stay expired, so the user has to sign in again.
Reply unbanUser(RequestContext& c)
{
    const User* user = pathUser(c);
    if (!user)
        return userNotFound();
    data(c).bannedUsers().remove(user->userId);
    data(c).banReasons().remove(user->userId);
    audit(c, QStringLiteral("unban_user"), QStringLiteral("user"), user->userId);
    return Reply::empty(204);
}

// Grants or withdraws the administrator's right.
Reply setAdmin(RequestContext& c)
{
    User* user = pathUser(c);
    if (!user)
        return userNotFound();
    const QJsonValue flag = c.jsonObject().value(QStringLiteral("is_admin"));
    if (!flag.isBool())
        return Reply::validation({{QStringLiteral("is_admin"), QStringLiteral("Must be true or false")}});
    // Withdrawing one's own right is refused, granting it to oneself is harmless. Since the caller
    // is an administrator and stays one, at least one remains after any call.
    if (!flag.toBool())
        if (const auto self = notOnSelf(c, *user))
            return *self;
    user->isAdmin = flag.toBool();
    audit(c, flag.toBool() ? QStringLiteral("grant_admin") : QStringLiteral("revoke_admin"), QStringLiteral("user"),
          user->userId);
    return Reply::empty(204);
}

// Deactivates the account: the user record stays in the world, the id joins the deactivated users
// and the tokens expire. eraseUser goes further and overwrites the personal fields too.
Reply deleteUser(RequestContext& c)
{
    const User* user = pathUser(c);
    if (!user)
        return userNotFound();
    if (const auto self = notOnSelf(c, *user))
        return *self;
    data(c).deactivatedUsers().insert(user->userId);
    c.world().expireAccessTokens(user->userId);
    c.world().expireRefreshTokens(user->userId);
    audit(c, QStringLiteral("deactivate_user"), QStringLiteral("user"), user->userId);
    return Reply::empty(204);
}

// Overwrites what identifies the person and leaves the id in place. Nothing here can be undone, as
// the old values are not kept.
Reply eraseUser(RequestContext& c)
{
    User* user = pathUser(c);
    if (!user)
        return userNotFound();
    if (const auto self = notOnSelf(c, *user))
        return *self;
    // Has to be the JSON value true; a missing key, 1 or the text "true" does not confirm.
    if (c.jsonObject().value(QStringLiteral("confirm")) != QJsonValue(true))
        return Reply::validation({{QStringLiteral("confirm"), QStringLiteral("Erasure must be confirmed")}});
    // The account stays as an empty shell so that references to its id keep working.
    c.world().expireAccessTokens(user->userId);
    c.world().expireRefreshTokens(user->userId);
    user->email.clear();
    user->displayName = QStringLiteral("Deleted user");
    // The handle takes the first 8 characters of the user id: an id that starts with "4f2a91c07b"
    // gives "deleted-4f2a91c0". So erased accounts do not all share one handle.
    user->globalHandle = QStringLiteral("deleted-") + user->userId.left(8);
    user->passwordHash.clear();
    user->isAdmin = false;
    // The shell is marked as deactivated too, the same mark that deleteUser sets.
    data(c).deactivatedUsers().insert(user->userId);
    audit(c, QStringLiteral("erase_user"), QStringLiteral("user"), user->userId);
    return Reply::empty(204);
}

// ---- servers

QJsonObject serverJson(RequestContext& c, const CommunityServer& s)
{
    // The nodes serving a server carry its name; the first one's cluster is the server's.
    const ClusterRecord* cluster = nullptr;
    int nodes = 0;
    for (const NodeRecord& n : data(c).nodes()) {
        // Nodes and servers are tied by name, not by id, so renaming either of them changes the
        // count below.
        if (n.serverName != s.name)
            continue;
        // Looks until a known cluster turns up: a node whose cluster id finds nothing leaves this
        // null, and the next node with the same name is tried.
        if (!cluster)
            cluster = data(c).cluster(n.clusterId);
        ++nodes;
    }
    // A server with a host server id is reported as offline here, even when it is not marked
    // unreachable.
    const bool online = !s.unreachable && s.hostServerId.isEmpty();
    // Cluster and host are null when there is none. is_active is the operators' switch and says
    // nothing about is_online: a disabled server can be online.
    return QJsonObject{
        {QStringLiteral("cluster_name"), cluster ? QJsonValue(cluster->name) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("cluster_id"), cluster ? QJsonValue(cluster->clusterId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("is_online"), online},
        {QStringLiteral("host_name"), online ? QJsonValue(QUrl(s.csUrl).host()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("node_count"), nodes},
        {QStringLiteral("server_id"), s.serverId},
        {QStringLiteral("name"), s.name},
        {QStringLiteral("handle"), s.handle},
        {QStringLiteral("description"), s.description},
        {QStringLiteral("owner_id"), s.ownerUserId},
        {QStringLiteral("cs_url"), s.csUrl},
        {QStringLiteral("created_at"), iso(s.createdAt)},
        {QStringLiteral("member_count"), int(s.memberIds.size())},
        {QStringLiteral("is_active"), !data(c).inactiveServers().contains(s.serverId)},
        {QStringLiteral("vanity_slug"), textOrNull(data(c).vanitySlugs().value(s.serverId))},
    };
}

Reply listServers(RequestContext& c)
{
    QJsonArray servers;
    for (const CommunityServer& s : c.world().servers())
        servers.append(serverJson(c, s));
    return Reply::json(QJsonObject{{QStringLiteral("servers"), servers}});
}

// Reports health from the records without contacting a server: one that has an address counts as
// healthy.
Reply serversHealth(RequestContext& c)
{
    QJsonArray out;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const CommunityServer& s : c.world().servers()) {
        // The ping time and the 1 ms are filled in to go with it; a server without an address gets
        // null for both.
        const bool running = !s.csUrl.isEmpty();
        out.append(QJsonObject{
            {QStringLiteral("server_id"), s.serverId},
            {QStringLiteral("name"), s.name},
            {QStringLiteral("cs_url"), s.csUrl},
            {QStringLiteral("health_status"), running ? QStringLiteral("healthy") : QStringLiteral("unreachable")},
            {QStringLiteral("last_ping_at"), running ? QJsonValue(iso(now)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("is_active"), !data(c).inactiveServers().contains(s.serverId)},
            {QStringLiteral("registered_at"), iso(s.createdAt)},
            {QStringLiteral("ping_ms"), running ? QJsonValue(1) : QJsonValue(QJsonValue::Null)},
        });
    }
    return Reply::json(out);
}

// The server named in the path, or null, which callers answer with serverNotFound().
CommunityServer* pathServer(RequestContext& c)
{
    return c.world().server(c.param(QStringLiteral("serverId")));
}

Reply serverNotFound()
{
    return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
}

// Sets or clears the short name of a server. A slug belongs to at most one server and a server has
// at most one slug.
Reply setVanity(RequestContext& c)
{
    const CommunityServer* server = pathServer(c);
    if (!server)
        return serverNotFound();
    const QJsonObject body = c.jsonObject();
    const QJsonValue slug = body.value(QStringLiteral("vanity_slug"));
    const QJsonValue override = body.value(QStringLiteral("override_reserved"));
    // Both keys have to be present even when clearing: a missing vanity_slug is undefined, not
    // null, and a missing override_reserved is not a boolean.
    if ((!slug.isString() && !slug.isNull()) || !override.isBool())
        return Reply::validation({{QStringLiteral("vanity_slug"), QStringLiteral("vanity_slug and override_reserved are required")}});
    // Null clears the slug; clearing one that is not set succeeds too.
    if (slug.isNull()) {
        data(c).vanitySlugs().remove(server->serverId);
        audit(c, QStringLiteral("clear_vanity"), QStringLiteral("server"), server->serverId);
        return Reply::json(QJsonObject{{QStringLiteral("vanity_slug"), QJsonValue::Null}});
    }
    // Brought to lower case before all the checks, so " My-Guild " is tested, compared and stored
    // as "my-guild", and two slugs cannot differ by case alone.
    const QString wanted = slug.toString().trimmed().toLower();
    // Begins and ends with a letter or digit, with dashes allowed between. The longest match is 1
    // + 30 + 1 = 32 characters.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9](?:[a-z0-9-]{0,30}[a-z0-9])?$"));
    if (!pattern.match(wanted).hasMatch())
        return Reply::validation({{QStringLiteral("vanity_slug"), QStringLiteral("2 to 32 letters, digits or dashes")}},
                                 QStringLiteral("Invalid vanity slug"));
    static const QStringList reserved{QStringLiteral("admin"), QStringLiteral("api"), QStringLiteral("www"),
                                      QStringLiteral("corvidhall"), QStringLiteral("support")};
    // The override lifts the reservation and nothing else: a slug in use is still refused below.
    if (reserved.contains(wanted) && !override.toBool())
        return Reply::error(409, QStringLiteral("This slug is reserved"), QStringLiteral("slug_reserved"),
                            QStringLiteral("vanity_slug"));
    // The server's own entry is passed over, so saving the slug it already has succeeds.
    for (auto it = data(c).vanitySlugs().cbegin(); it != data(c).vanitySlugs().cend(); ++it)
        if (it.value() == wanted && it.key() != server->serverId)
            return Reply::error(409, QStringLiteral("Another server uses this slug"), QStringLiteral("slug_taken"),
                                QStringLiteral("vanity_slug"));
    // Keyed by server, so the new slug takes the place of the server's earlier one, which is free
    // again for others.
    data(c).vanitySlugs().insert(server->serverId, wanted);
    audit(c, QStringLiteral("set_vanity"), QStringLiteral("server"), server->serverId,
          QJsonObject{{QStringLiteral("vanity_slug"), wanted}});
    return Reply::json(QJsonObject{{QStringLiteral("vanity_slug"), wanted}});
}

// An unknown server is answered with a normal reply that says "unavailable" and why, not with a
// 404 as the other server routes do.
Reply serverStructure(RequestContext& c)
{
    const CommunityServer* server = c.world().server(c.queryValue(QStringLiteral("server_id")));
    if (!server)
        return Reply::json(QJsonObject{{QStringLiteral("unavailable"), true}, {QStringLiteral("reason"), QStringLiteral("not_found")}});
    QJsonArray channels;
    for (const Channel& ch : server->channels)
        channels.append(QJsonObject{{QStringLiteral("channel_id"), ch.channelId}, {QStringLiteral("name"), ch.name},
                                    {QStringLiteral("type"), ch.type}, {QStringLiteral("category_id"), textOrNull(ch.categoryId)},
                                    {QStringLiteral("position"), ch.position}, {QStringLiteral("deleted_at"), QJsonValue::Null}});
    return Reply::json(QJsonObject{
        {QStringLiteral("server"), QJsonObject{{QStringLiteral("name"), server->name}, {QStringLiteral("deleted_at"), QJsonValue::Null}}},
        {QStringLiteral("categories"), QJsonArray()},
        {QStringLiteral("channels"), channels},
    });
}

// Switches a server on or off in the registry. The world keeps the ids of the inactive servers, so
// a server nobody has touched is active.
Reply toggleServer(RequestContext& c)
{
    const CommunityServer* server = pathServer(c);
    if (!server)
        return serverNotFound();
    const QJsonValue active = c.jsonObject().value(QStringLiteral("is_active"));
    if (!active.isBool())
        return Reply::validation({{QStringLiteral("is_active"), QStringLiteral("Must be true or false")}});
    // Both branches may be repeated: removing an absent id or inserting a present one changes
    // nothing, though the call is logged again.
    if (active.toBool())
        data(c).inactiveServers().remove(server->serverId);
    else
        data(c).inactiveServers().insert(server->serverId);
    audit(c, active.toBool() ? QStringLiteral("enable_server") : QStringLiteral("disable_server"), QStringLiteral("server"),
          server->serverId);
    return Reply::empty(204);
}

Reply deleteServer(RequestContext& c)
{
    const CommunityServer* server = pathServer(c);
    if (!server)
        return serverNotFound();
    // The registry entry goes out of service; the community server's own data stays with it.
    data(c).inactiveServers().insert(server->serverId);
    // A missing reason is an undefined value, which a QJsonObject does not store; the details are
    // then empty and auditLog shows them as null. The mark is the one toggleServer uses, so that
    // route can put the server back in service.
    audit(c, QStringLiteral("delete_server"), QStringLiteral("server"), server->serverId,
          QJsonObject{{QStringLiteral("reason"), c.jsonObject().value(QStringLiteral("reason"))}});
    return Reply::empty(204);
}

// ---- storage

QJsonArray serverStorage(RequestContext& c, const QString& uploader)
{
    QJsonArray out;
    // Goes through all sounds once per server, so that a server without any still appears, with
    // zeros.
    for (const CommunityServer& s : c.world().servers()) {
        qint64 bytes = 0;
        int count = 0;
        for (const SoundRecord& sound : c.world().part<SoundboardData>().sounds()) {
            // Sounds have owners of several possible types; both the type and the id must match,
            // or a sound owned by something else could be counted for the server.
            if (sound.ownerType != QLatin1String("server") || sound.ownerId != s.serverId)
                continue;
            // An empty uploader means no filter. With one, the totals cover that person's sounds
            // alone, and the servers stay listed.
            if (!uploader.isEmpty() && sound.uploaderId != uploader)
                continue;
            bytes += sound.bytes.size();
            ++count;
        }
        out.append(QJsonObject{{QStringLiteral("server_id"), s.serverId}, {QStringLiteral("server_name"), s.name},
                               {QStringLiteral("total_size_bytes"), bytes}, {QStringLiteral("attachment_count"), count}});
    }
    return out;
}

// Storage by server, with the optional "uploader" filter handed through as it is.
Reply storageOverview(RequestContext& c)
{
    return Reply::json(QJsonObject{{QStringLiteral("storage_by_server"), serverStorage(c, c.queryValue(QStringLiteral("uploader")))}});
}

// The same figures arranged by cluster.
Reply csStorageOverview(RequestContext& c)
{
    QJsonArray clusters;
    // The servers' storage is shown under the first cluster, and the others get an empty list, so
    // that nothing is counted twice. first() is called inside the loop, where the list cannot be
    // empty.
    for (const ClusterRecord& k : data(c).clusters())
        clusters.append(QJsonObject{{QStringLiteral("cluster_id"), k.clusterId}, {QStringLiteral("cluster_name"), k.name},
                                    {QStringLiteral("reachable"), true},
                                    {QStringLiteral("servers"), k.clusterId == data(c).clusters().first().clusterId
                                                                    ? serverStorage(c, c.queryValue(QStringLiteral("uploader")))
                                                                    : QJsonArray()}});
    return Reply::json(QJsonObject{{QStringLiteral("clusters"), clusters}});
}

Reply storageAttachments(RequestContext&)
{
    // Direct-message attachments live with the direct-message area; none are stored here.
    return Reply::json(QJsonObject{{QStringLiteral("attachments"), QJsonArray()}});
}

// Adds up sounds and bytes per uploader, whoever owns the sound. Users who uploaded nothing do not
// appear.
Reply storageUsers(RequestContext& c)
{
    QHash<QString, QPair<int, qint64>> byUser;
    for (const SoundRecord& s : c.world().part<SoundboardData>().sounds()) {
        // The first use of a key creates a pair of zeros, so no separate insert is needed.
        auto& entry = byUser[s.uploaderId];
        entry.first++;
        entry.second += s.bytes.size();
    }
    QJsonArray users;
    // A QHash has no fixed order, so the rows may come in a different order next time.
    for (auto it = byUser.cbegin(); it != byUser.cend(); ++it) {
        // An uploader may be unknown to the world; the row then stays, with a null handle, so the
        // totals still add up.
        const User* u = c.world().userById(it.key());
        users.append(QJsonObject{{QStringLiteral("user_id"), it.key()},
                                 {QStringLiteral("handle"), u ? QJsonValue(u->globalHandle) : QJsonValue(QJsonValue::Null)},
                                 {QStringLiteral("attachment_count"), it.value().first},
                                 {QStringLiteral("total_size_bytes"), it.value().second}});
    }
    return Reply::json(QJsonObject{{QStringLiteral("users"), users}});
}

// Lists a server's channels with zeros. Cluster and server must both exist, but it is not checked
// that the server belongs to the cluster.
Reply storageChannels(RequestContext& c)
{
    if (!data(c).cluster(c.queryValue(QStringLiteral("cluster_id"))))
        return Reply::notFound(QStringLiteral("Cluster not found"), QStringLiteral("cluster_not_found"));
    const CommunityServer* server = c.world().server(c.queryValue(QStringLiteral("server_id")));
    if (!server)
        return serverNotFound();
    QJsonArray channels;
    for (const Channel& ch : server->channels)
        channels.append(QJsonObject{{QStringLiteral("channel_id"), ch.channelId}, {QStringLiteral("channel_name"), ch.name},
                                    {QStringLiteral("deleted"), false}, {QStringLiteral("attachment_count"), 0},
                                    {QStringLiteral("total_size_bytes"), 0}});
    return Reply::json(QJsonObject{{QStringLiteral("channels"), channels}});
}

// A group in which nothing is orphaned; storageOrphans uses it for the global store as it is and
// for the clusters with their name added.
QJsonObject emptyOrphanGroup()
{
    return QJsonObject{{QStringLiteral("reachable"), true}, {QStringLiteral("count"), 0},
                       {QStringLiteral("total_bytes"), 0}, {QStringLiteral("sample"), QJsonArray()}};
}

// The answer has one group per cluster, so the console can draw the same page as with real
// findings.
Reply storageOrphans(RequestContext& c)
{
    QJsonArray clusters;
    for (const ClusterRecord& k : data(c).clusters()) {
        QJsonObject group = emptyOrphanGroup();
        group.insert(QStringLiteral("cluster_name"), k.name);
        clusters.append(group);
    }
    return Reply::json(QJsonObject{{QStringLiteral("qor"), emptyOrphanGroup()}, {QStringLiteral("clusters"), clusters}});
}

// There is nothing to remove, so the counts are zero, but the action is logged as a real purge
// would be.
Reply purgeOrphans(RequestContext& c)
{
    audit(c, QStringLiteral("purge_orphans"), QStringLiteral("storage"), QString());
    return Reply::json(QJsonObject{{QStringLiteral("purged_count"), 0}, {QStringLiteral("freed_bytes"), 0},
                                   {QStringLiteral("remaining"), 0}});
}

// Reports a complete scan that found no leak.
Reply leakedObjects(RequestContext& c)
{
    int scanned = 0;
    // Counts the sounds that have bytes; a record without content has no object to scan.
    for (const SoundRecord& s : c.world().part<SoundboardData>().sounds())
        scanned += !s.bytes.isEmpty();
    return Reply::json(QJsonObject{{QStringLiteral("scanned_objects"), scanned}, {QStringLiteral("leaked_count"), 0},
                                   {QStringLiteral("leaked_bytes"), 0}, {QStringLiteral("leaked"), QJsonArray()},
                                   {QStringLiteral("partial"), false}, {QStringLiteral("truncated"), false},
                                   {QStringLiteral("unreachable_clusters"), QJsonArray()},
                                   {QStringLiteral("excluded_prefixes"), QJsonArray()}});
}

// Like purgeOrphans: logs the action and reports that nothing was deleted or remains.
Reply purgeLeaked(RequestContext& c)
{
    audit(c, QStringLiteral("purge_leaked"), QStringLiteral("storage"), QString());
    return Reply::json(QJsonObject{{QStringLiteral("deleted_count"), 0}, {QStringLiteral("deleted_bytes"), 0},
                                   {QStringLiteral("remaining"), 0}});
}

// ---- fleet, nodes and clusters

QJsonObject nodeJson(RequestContext& c, const NodeRecord& n)
{
    // May be null when the node's cluster id finds nothing; the name and the address are then null
    // as well.
    const ClusterRecord* cluster = data(c).cluster(n.clusterId);
    // The status is fixed, while has_active_key follows from the stored key and turns true once
    // enrollKey has accepted one.
    return QJsonObject{
        {QStringLiteral("node_id"), n.nodeId},
        {QStringLiteral("server_name"), n.serverName},
        {QStringLiteral("status"), QStringLiteral("online")},
        {QStringLiteral("cluster_id"), textOrNull(n.clusterId)},
        {QStringLiteral("cluster_name"), cluster ? QJsonValue(cluster->name) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("ingress_url"), cluster ? QJsonValue(cluster->ingressUrl) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("last_heartbeat_at"), iso(n.lastHeartbeatAt)},
        {QStringLiteral("has_active_key"), !n.publicKeyPem.isEmpty()},
    };
}

// The fleet answers are computed from the world and the current time that is passed in, not read
// from stored samples.
Reply fleetList(RequestContext& c)
{
    return Reply::json(QJsonObject{{QStringLiteral("nodes"), fleet::nodes(c.world(), QDateTime::currentDateTimeUtc())}});
}

Reply nodeNotFound()
{
    return Reply::notFound(QStringLiteral("Node not found"), QStringLiteral("node_not_found"));
}

// Gives the metric points of a node for one of three windows. The node is checked first, so an
// unknown node with a bad window is a 404.
Reply nodeMetrics(RequestContext& c)
{
    const QString nodeId = c.param(QStringLiteral("nodeId"));
    if (!fleet::knows(c.world(), nodeId))
        return nodeNotFound();
    const QString window = c.queryValue(QStringLiteral("window"));
    // There is no default: an empty window is refused as well.
    if (window != QLatin1String("1h") && window != QLatin1String("24h") && window != QLatin1String("7d"))
        return Reply::validation({{QStringLiteral("window"), QStringLiteral("One of 1h, 24h, 7d")}});
    return Reply::json(QJsonObject{{QStringLiteral("node_id"), nodeId}, {QStringLiteral("window"), window},
                                   {QStringLiteral("points"), fleet::metricPoints(nodeId, window, QDateTime::currentDateTimeUtc())}});
}

// Runs the self-test of the fleet model for a known node and passes its result on unchanged.
Reply nodeSelfTest(RequestContext& c)
{
    const QString nodeId = c.param(QStringLiteral("nodeId"));
    if (!fleet::knows(c.world(), nodeId))
        return nodeNotFound();
    return Reply::json(fleet::selfTest(c.world(), nodeId, QDateTime::currentDateTimeUtc()));
}

// The node count is taken from the node records on each call, so it cannot fall out of step when
// createNode or updateNode assigns a node to a cluster.
Reply listClusters(RequestContext& c)
{
    QJsonArray out;
    for (const ClusterRecord& k : data(c).clusters()) {
        int nodes = 0;
        for (const NodeRecord& n : data(c).nodes())
            nodes += n.clusterId == k.clusterId;
        out.append(QJsonObject{{QStringLiteral("cluster_id"), k.clusterId}, {QStringLiteral("name"), k.name},
                               {QStringLiteral("region"), textOrNull(k.region)}, {QStringLiteral("ingress_url"), k.ingressUrl},
                               {QStringLiteral("status"), QStringLiteral("healthy")}, {QStringLiteral("node_count"), nodes},
                               {QStringLiteral("guild_count"), nodes}});
    }
    return Reply::json(QJsonObject{{QStringLiteral("clusters"), out}});
}

// Accepts an absolute http or https address with a host. A bare host name has no scheme and
// "mailto:" no host, so both are refused.
bool isHttpUrl(const QString& text)
{
    // Strict mode makes characters that are not allowed an error instead of mending them silently.
    // QUrl brings the scheme to lower case, so "HTTPS" passes too.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// Adds a cluster and answers with its new id. Two clusters may have the same name, as nothing here
// compares them.
Reply createCluster(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    const QString ingress = body.value(QStringLiteral("ingress_url")).toString().trimmed();
    // Both fields are checked before answering, so the console can mark both at once.
    QMap<QString, QString> errors;
    if (name.isEmpty())
        errors.insert(QStringLiteral("name"), QStringLiteral("Required"));
    if (!isHttpUrl(ingress))
        errors.insert(QStringLiteral("ingress_url"), QStringLiteral("Must be an http(s) address"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // The region is optional: when missing or not a string it is stored empty, and listClusters
    // shows it as null.
    ClusterRecord cluster{World::newId(), name, body.value(QStringLiteral("region")).toString(), ingress};
    data(c).clusters().append(cluster);
    audit(c, QStringLiteral("create_cluster"), QStringLiteral("cluster"), cluster.clusterId);
    return Reply::json(QJsonObject{{QStringLiteral("cluster_id"), cluster.clusterId}}, 201);
}

// Replaces name and address, which must both be sent. The region is not read here and keeps its
// value.
Reply updateCluster(RequestContext& c)
{
    ClusterRecord* cluster = data(c).cluster(c.param(QStringLiteral("clusterId")));
    if (!cluster)
        return Reply::notFound(QStringLiteral("Cluster not found"), QStringLiteral("cluster_not_found"));
    const QJsonObject body = c.jsonObject();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    const QString ingress = body.value(QStringLiteral("ingress_url")).toString().trimmed();
    if (name.isEmpty() || !isHttpUrl(ingress))
        return Reply::validation({{QStringLiteral("ingress_url"), QStringLiteral("name and an http(s) ingress_url are required")}});
    cluster->name = name;
    cluster->ingressUrl = ingress;
    audit(c, QStringLiteral("update_cluster"), QStringLiteral("cluster"), cluster->clusterId);
    return Reply::empty(204);
}

// Removes a cluster that no node refers to.
Reply deleteCluster(RequestContext& c)
{
    const QString id = c.param(QStringLiteral("clusterId"));
    if (!data(c).cluster(id))
        return Reply::notFound(QStringLiteral("Cluster not found"), QStringLiteral("cluster_not_found"));
    // Nodes hold the cluster's id; removing it under them would leave ids that find nothing, so
    // they have to be moved by updateNode first.
    for (const NodeRecord& n : data(c).nodes())
        if (n.clusterId == id)
            return Reply::error(409, QStringLiteral("The cluster still has nodes"), QStringLiteral("cluster_not_empty"));
    data(c).clusters().removeIf([&](const ClusterRecord& k) { return k.clusterId == id; });
    audit(c, QStringLiteral("delete_cluster"), QStringLiteral("cluster"), id);
    return Reply::empty(204);
}

Reply listNodes(RequestContext& c)
{
    QJsonArray out;
    for (const NodeRecord& n : data(c).nodes())
        out.append(nodeJson(c, n));
    return Reply::json(QJsonObject{{QStringLiteral("nodes"), out}});
}

// Adds a node to an existing cluster, with the present moment as its time value. The cluster must
// be known here because nodeJson and serverJson look it up by this id.
Reply createNode(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString name = body.value(QStringLiteral("server_name")).toString().trimmed();
    const QString clusterId = body.value(QStringLiteral("cluster_id")).toString();
    QMap<QString, QString> errors;
    if (name.isEmpty())
        errors.insert(QStringLiteral("server_name"), QStringLiteral("Required"));
    if (!data(c).cluster(clusterId))
        errors.insert(QStringLiteral("cluster_id"), QStringLiteral("Unknown cluster"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    NodeRecord node{World::newId(), name, clusterId, QString(), QDateTime::currentDateTimeUtc()};
    data(c).nodes().append(node);
    audit(c, QStringLiteral("create_node"), QStringLiteral("node"), node.nodeId);
    return Reply::json(QJsonObject{{QStringLiteral("node_id"), node.nodeId}}, 201);
}

// Works as a patch: name and cluster may each be left out. Both are checked in one condition
// before either is written.
Reply updateNode(RequestContext& c)
{
    NodeRecord* node = data(c).node(c.param(QStringLiteral("nodeId")));
    if (!node)
        return Reply::notFound(QStringLiteral("Node not found"), QStringLiteral("node_not_found"));
    const QJsonObject body = c.jsonObject();
    const QJsonValue name = body.value(QStringLiteral("server_name"));
    const QJsonValue cluster = body.value(QStringLiteral("cluster_id"));
    // A cluster_id of null or a number is present but reads as empty text, so it has to pass the
    // same lookup as an id that was sent.
    if ((!name.isUndefined() && (!name.isString() || name.toString().trimmed().isEmpty()))
        || (!cluster.isUndefined() && !data(c).cluster(cluster.toString())))
        return Reply::validation({{QStringLiteral("cluster_id"), QStringLiteral("A known cluster and a non-empty name")}});
    if (name.isString())
        node->serverName = name.toString().trimmed();
    // Keeps the node's name and its enrolled key; the move alone needs no new enrolment.
    if (cluster.isString())
        node->clusterId = cluster.toString();
    audit(c, QStringLiteral("update_node"), QStringLiteral("node"), node->nodeId);
    return Reply::empty(204);
}

// Stores a node's public key after checking its form. A new key replaces the one before.
Reply enrollKey(RequestContext& c)
{
    NodeRecord* node = data(c).node(c.param(QStringLiteral("nodeId")));
    if (!node)
        return Reply::notFound(QStringLiteral("Node not found"), QStringLiteral("node_not_found"));
    const QString pem = c.jsonObject().value(QStringLiteral("public_key_pem")).toString().trimmed();
    // An Ed25519 key in SubjectPublicKeyInfo form is 44 bytes: 60 characters of base64.
    const QString begin = QStringLiteral("-----BEGIN PUBLIC KEY-----");
    const QString end = QStringLiteral("-----END PUBLIC KEY-----");
    // Cuts out the text between the two marker lines and drops the line breaks and spaces in it,
    // so keys with wrapped and unwrapped base64 are both read.
    const QByteArray der = QByteArray::fromBase64(pem.mid(begin.size(), pem.size() - begin.size() - end.size())
                                                      .simplified().remove(QLatin1Char(' ')).toLatin1());
    // The decoding above does not look at the markers, so they are checked here. The length and
    // the fixed beginning of 12 bytes together leave exactly 32 bytes for the key; a key of
    // another kind fails on one of them.
    if (!pem.startsWith(begin) || !pem.endsWith(end) || der.size() != 44
        || !der.startsWith(QByteArray::fromHex("302a300506032b6570032100")))
        return Reply::validation({{QStringLiteral("public_key_pem"), QStringLiteral("Not an Ed25519 public key")}},
                                 QStringLiteral("Invalid public key"));
    // Kept as the trimmed PEM text that was sent, not as decoded bytes.
    node->publicKeyPem = pem;
    audit(c, QStringLiteral("enroll_node_key"), QStringLiteral("node"), node->nodeId);
    return Reply::empty(204);
}

// ---- logs and diagnostics

Reply serverLogs(RequestContext& c)
{
    // Has no default as listUsers has: an empty limit does not convert and is refused.
    bool ok = true;
    const int limit = c.queryValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit < 1 || limit > 500)
        return badWindow();
    const QString level = c.queryValue(QStringLiteral("level"));
    const QString service = c.queryValue(QStringLiteral("service"));
    const QString serverId = c.queryValue(QStringLiteral("server_id"));
    const QString q = c.queryValue(QStringLiteral("q"));
    const QString cursor = c.queryValue(QStringLiteral("cursor"));
    QJsonArray page;
    // Without a cursor the page begins at the first entry. A cursor that matches no entry leaves
    // this false to the end, and the page comes out empty.
    bool started = cursor.isEmpty();
    bool more = false;
    // The skipping up to the cursor comes before the filters, so the place is found even if the
    // filters changed since the last page. It relies on an entry having the same id when the list
    // is built again.
    for (const QJsonObject& e : fleet::logEntries(c.world(), QDateTime::currentDateTimeUtc())) {
        if (!started) {
            // The cursor names the last entry of the page before.
            started = e.value(QStringLiteral("id")).toString() == cursor;
            continue;
        }
        // The filters add up: an entry has to pass all that are set. Level, service and server
        // must be equal, while q may be any part of the message.
        if ((!level.isEmpty() && e.value(QStringLiteral("level")).toString() != level)
            || (!service.isEmpty() && e.value(QStringLiteral("service")).toString() != service)
            || (!serverId.isEmpty() && e.value(QStringLiteral("server_id")).toString() != serverId)
            || (!q.isEmpty() && !e.value(QStringLiteral("message")).toString().contains(q, Qt::CaseInsensitive)))
            continue;
        // Stops at the first match beyond the page, which proves there is more. With limit 2 and
        // matches a, b, c the page is a, b and the cursor b; with just a, b the cursor is null.
        if (page.size() == limit) {
            more = true;
            break;
        }
        page.append(e);
    }
    // Since the limit is at least 1, the page has a last entry whenever more is true.
    const QJsonValue next = more ? page.last().toObject().value(QStringLiteral("id")) : QJsonValue(QJsonValue::Null);
    return Reply::json(QJsonObject{{QStringLiteral("logs"), page}, {QStringLiteral("next_cursor"), next}});
}

// One page of the audit log in its stored order, with up to 200 entries, together with the total
// for the console's pager.
Reply auditLog(RequestContext& c)
{
    const auto w = windowOf(c, 200);
    if (!w)
        return badWindow();
    const QList<AuditEntry>& all = data(c).audit();
    QJsonArray entries;
    // An offset past the end gives an empty page with the right total. With offset 100, limit 50
    // and 120 entries, it shows those at 100 to 119.
    for (qsizetype i = w->offset; i < all.size() && i < w->offset + w->limit; ++i) {
        const AuditEntry& e = all[i];
        // The entry holds the operator's id; the handle is looked up now, so it is the present
        // one, and null if the account is not found.
        const User* admin = c.world().userById(e.adminUserId);
        entries.append(QJsonObject{
            {QStringLiteral("log_id"), e.logId},
            {QStringLiteral("admin_user_id"), e.adminUserId},
            {QStringLiteral("admin_handle"), admin ? QJsonValue(admin->globalHandle) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("action"), e.action},
            {QStringLiteral("target_type"), e.targetType},
            {QStringLiteral("target_id"), textOrNull(e.targetId)},
            {QStringLiteral("details"), e.details.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(e.details)},
            {QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("created_at"), iso(e.createdAt)},
        });
    }
    return Reply::json(QJsonObject{{QStringLiteral("total"), int(all.size())}, {QStringLiteral("entries"), entries}});
}

// Lists the blocks with the time they have left, worked out from the stored moment of expiry: a
// block with 90 seconds to go shows 90, and less on the next call.
Reply rateLimits(RequestContext& c)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray entries;
    for (const RateLimitBlock& b : data(c).rateLimits())
        entries.append(QJsonObject{{QStringLiteral("key"), b.key},
                                   {QStringLiteral("ip"), b.ip},
                                   {QStringLiteral("category"), b.category},
                                   {QStringLiteral("attempts"), b.attempts},
                                   {QStringLiteral("ttl_seconds"), qint64(now.secsTo(b.expiresAt))}});
    return Reply::json(QJsonObject{{QStringLiteral("entries"), entries}});
}

// Lifts every block of one address (or of one block key).
Reply clearRateLimit(RequestContext& c)
{
    const QString value = c.param(QStringLiteral("key"));
    // One value is compared with both fields, so an address can lift several blocks at once, while
    // a block key lifts those stored under it. removeIf gives the number removed, which decides
    // between 404 and success.
    const qsizetype removed = data(c).rateLimits().removeIf(
        [&](const RateLimitBlock& b) { return b.ip == value || b.key == value; });
    if (removed == 0)
        return Reply::notFound(QStringLiteral("No active block for this address"), QStringLiteral("rate_limit_not_found"));
    audit(c, QStringLiteral("clear_rate_limit"), QStringLiteral("rate_limit"), value);
    return Reply::empty(204);
}

// Averages the battery reports by platform and build. The reports come from clients, so a field
// may be missing or of the wrong type.
Reply batteryStats(RequestContext& c)
{
    // Drops and reconnects have counters of their own beside the samples, because a report may
    // hold one value without the other.
    struct Sum {
        int samples = 0;
        double drop = 0;
        int drops = 0;
        double reconnects = 0;
        int reconnectCount = 0;
    };
    // A sorted map, so the rows come out by platform and then build, the same on each call. Builds
    // sort as text: "10" stands before "9".
    QMap<QPair<QString, QString>, Sum> sums;
    for (const BatteryReport& r : data(c).batteryReports()) {
        // Going through a variant makes the number 42 and the text "42" the same build. A platform
        // that is not a string is filed under "unknown".
        Sum& s = sums[{r.report.value(QStringLiteral("platform")).toString(QStringLiteral("unknown")),
                       r.report.value(QStringLiteral("build")).toVariant().toString()}];
        ++s.samples;
        // A missing value must not weigh in as zero: of three reports with 4, 6 and none, the
        // average is 10 / 2 = 5, not 10 / 3.
        if (r.report.value(QStringLiteral("drop_pct_per_hour")).isDouble()) {
            s.drop += r.report.value(QStringLiteral("drop_pct_per_hour")).toDouble();
            ++s.drops;
        }
        if (r.report.value(QStringLiteral("reconnects")).isDouble()) {
            s.reconnects += r.report.value(QStringLiteral("reconnects")).toDouble();
            ++s.reconnectCount;
        }
    }
    QJsonArray stats;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const Sum& s = it.value();
        // With no value to average the result is null, which also avoids a division by zero. An
        // empty build gets its name "unknown" here, after the grouping.
        stats.append(QJsonObject{
            {QStringLiteral("platform"), it.key().first},
            {QStringLiteral("build"), it.key().second.isEmpty() ? QStringLiteral("unknown") : it.key().second},
            {QStringLiteral("sample_count"), s.samples},
            {QStringLiteral("avg_drop_pct_per_hour"), s.drops ? QJsonValue(s.drop / s.drops) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("avg_reconnects"),
             s.reconnectCount ? QJsonValue(s.reconnects / s.reconnectCount) : QJsonValue(QJsonValue::Null)}});
    }
    return Reply::json(QJsonObject{{QStringLiteral("stats"), stats}});
}

QJsonObject groupJson(RequestContext& c, const QString& fingerprint, bool withEvents)
{
    // Sums up the reports of one fingerprint; the fingerprint must have at least one, or first()
    // and last() below have nothing to refer to. Callers make sure with knownFingerprint or take
    // it from the reports themselves. The pointers stay good because the list does not change
    // during the call.
    QList<const ClientErrorReport*> reports;
    QList<qsizetype> ids;  // a report's id is its place in the service's list
    QSet<QString> users;
    const QList<ClientErrorReport>& all = data(c).clientErrors();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].fingerprint == fingerprint) {
            reports.append(&all[i]);
            ids.append(i);
            // A set, so a user who hit the error ten times counts once. Reports without a user id
            // share the empty one and count as one together.
            users.insert(all[i].userId);
        }
    // Reports are taken in the order of the list, so first and last seen are right as long as new
    // reports are added at its end.
    const ClientErrorReport& first = *reports.first();
    const ClientErrorReport& last = *reports.last();
    // value() gives an empty state for a group nobody has handled and does not create an entry, so
    // looking at a group leaves the world unchanged.
    const ClientErrorGroupState state = data(c).errorGroups().value(fingerprint);
    QJsonObject o{
        {QStringLiteral("fingerprint"), fingerprint},
        {QStringLiteral("first_seen"), iso(first.receivedAt)},
        {QStringLiteral("last_seen"), iso(last.receivedAt)},
        {QStringLiteral("count"), int(reports.size())},
        {QStringLiteral("distinct_users"), int(users.size())},
        {QStringLiteral("sample_message"), last.event.value(QStringLiteral("message"))},
        {QStringLiteral("last_build"), last.event.value(QStringLiteral("buildNumber")).toVariant().toString()},
        {QStringLiteral("last_platform"), last.event.value(QStringLiteral("platform"))},
        {QStringLiteral("last_app_env"), last.event.value(QStringLiteral("appEnv"))},
        {QStringLiteral("last_user_id"), textOrNull(last.userId)},
        {QStringLiteral("resolved_at"), state.resolvedAt ? QJsonValue(iso(*state.resolvedAt)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("notes"), textOrNull(state.notes)},
    };
    // The list of groups leaves the events and the stack out; the page of a single group asks for
    // them.
    if (withEvents) {
        QJsonArray events;
        // The newest first, at most 50.
        for (qsizetype i = reports.size() - 1; i >= 0 && events.size() < 50; --i) {
            const ClientErrorReport& r = *reports[i];
            const User* reporter = c.world().userById(r.userId);
            events.append(QJsonObject{
                {QStringLiteral("id"), QString::number(ids[i])},
                {QStringLiteral("ts"), iso(r.receivedAt)},
                {QStringLiteral("user_id"), textOrNull(r.userId)},
                {QStringLiteral("user_handle"), reporter ? QJsonValue(reporter->globalHandle) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("build"), textOrNull(r.event.value(QStringLiteral("buildNumber")).toVariant().toString())},
                {QStringLiteral("platform"), textOrNull(r.event.value(QStringLiteral("platform")).toString())},
                {QStringLiteral("stack"), textOrNull(r.event.value(QStringLiteral("stackTrace")).toString())},
            });
        }
        // The sample stack, like the sample message, is from the latest report.
        o.insert(QStringLiteral("sample_stack"), last.event.value(QStringLiteral("stackTrace")));
        o.insert(QStringLiteral("events"), events);
    }
    return o;
}

// Groups the reports by fingerprint, filters and sorts the groups, and answers with at most 50 of
// them.
Reply clientErrorGroups(RequestContext& c)
{
    const QString sort = c.queryValue(QStringLiteral("sort"));
    if (sort != QLatin1String("last_seen") && sort != QLatin1String("count"))
        return Reply::validation({{QStringLiteral("sort"), QStringLiteral("last_seen or count")}});
    const QString resolved = c.queryValue(QStringLiteral("resolved"));
    const QString build = c.queryValue(QStringLiteral("build"));
    const QString platform = c.queryValue(QStringLiteral("platform"));
    // Collected in order of first appearance, which stays as the order among equals in the stable
    // sort below.
    QStringList fingerprints;
    for (const ClientErrorReport& r : data(c).clientErrors())
        if (!fingerprints.contains(r.fingerprint))
            fingerprints.append(r.fingerprint);
    QList<QJsonObject> groups;
    for (const QString& f : fingerprints) {
        // The filters work on the finished JSON of the group, so they judge by the same values the
        // console shows.
        const QJsonObject g = groupJson(c, f, false);
        const bool isResolved = !g.value(QStringLiteral("resolved_at")).isNull();
        // "true" keeps the resolved groups, "false" the open ones; any other text, or none, keeps
        // both.
        if ((resolved == QLatin1String("true") && !isResolved) || (resolved == QLatin1String("false") && isResolved))
            continue;
        // Build and platform are those of the group's latest report: an error last seen on build
        // 12 is not found under build 11, even if it happened there too.
        if ((!build.isEmpty() && g.value(QStringLiteral("last_build")).toString() != build)
            || (!platform.isEmpty() && g.value(QStringLiteral("last_platform")).toString() != platform))
            continue;
        groups.append(g);
    }
    // Largest or latest first. The times can be compared as text because iso() writes them all in
    // one form.
    std::stable_sort(groups.begin(), groups.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        if (sort == QLatin1String("count"))
            return a.value(QStringLiteral("count")).toInt() > b.value(QStringLiteral("count")).toInt();
        return a.value(QStringLiteral("last_seen")).toString() > b.value(QStringLiteral("last_seen")).toString();
    });
    QJsonArray out;
    // Cut after sorting, so the top 50 remain. The count sent below is that of all groups that
    // passed the filters: 80 matches give 50 groups and the count 80.
    for (const QJsonObject& g : groups.mid(0, 50))
        out.append(g);
    return Reply::json(QJsonObject{{QStringLiteral("groups"), out}, {QStringLiteral("count"), int(groups.size())}});
}

// True when some report has this fingerprint. A group exists through its reports alone; its state
// record is not asked.
bool knownFingerprint(RequestContext& c, const QString& fingerprint)
{
    return std::any_of(data(c).clientErrors().cbegin(), data(c).clientErrors().cend(),
                       [&](const ClientErrorReport& r) { return r.fingerprint == fingerprint; });
}

// One group with its events. The check comes first because groupJson needs a fingerprint that has
// reports.
Reply clientErrorGroup(RequestContext& c)
{
    const QString fingerprint = c.param(QStringLiteral("fingerprint"));
    if (!knownFingerprint(c, fingerprint))
        return Reply::notFound(QStringLiteral("No such error group"), QStringLiteral("group_not_found"));
    return Reply::json(groupJson(c, fingerprint, true));
}

// Marks a group as resolved or opens it again, and sets its notes.
Reply resolveClientErrorGroup(RequestContext& c)
{
    const QString fingerprint = c.param(QStringLiteral("fingerprint"));
    if (!knownFingerprint(c, fingerprint))
        return Reply::notFound(QStringLiteral("No such error group"), QStringLiteral("group_not_found"));
    const QJsonObject body = c.jsonObject();
    const QJsonValue resolved = body.value(QStringLiteral("resolved"));
    if (!resolved.isBool())
        return Reply::validation({{QStringLiteral("resolved"), QStringLiteral("Must be true or false")}});
    // Creates the state at the first use. Fingerprints without reports are turned away above, so
    // no state is made for a group that does not exist.
    ClientErrorGroupState& state = data(c).errorGroups()[fingerprint];
    // Resolving a resolved group moves its time to now; reopening clears the time, which is what
    // marks a group as open.
    state.resolvedAt = resolved.toBool() ? std::optional<QDateTime>(QDateTime::currentDateTimeUtc()) : std::nullopt;
    // The notes are replaced on each call: a request without them clears the earlier ones, also
    // when reopening.
    state.notes = body.value(QStringLiteral("notes")).toString();
    audit(c, resolved.toBool() ? QStringLiteral("resolve_client_error") : QStringLiteral("reopen_client_error"),
          QStringLiteral("client_error"), QString());
    return Reply::json(QJsonObject{{QStringLiteral("fingerprint"), fingerprint},
                                   {QStringLiteral("resolved_at"), state.resolvedAt ? QJsonValue(iso(*state.resolvedAt))
                                                                                    : QJsonValue(QJsonValue::Null)}});
}

}  // namespace

// Binds the console's paths to the handlers above. A new route should go through the local add,
// which supplies the prefix and the administrator check.
void registerAdminRoutes(Router& router)
{
    // The router's SignedIn level lets any account through; adminOnly narrows that to
    // administrators. A handler given to the router directly would lack the second step.
    const auto add = [&router](const QByteArray& method, const QString& path, Handler handler) {
        router.add(Backend::Global, method, base + path, Access::SignedIn, adminOnly(std::move(handler)));
    };
    add("GET", QStringLiteral("metrics"), metrics);
    add("GET", QStringLiteral("users"), listUsers);
    add("GET", QStringLiteral("users/:userId/sessions"), userSessions);
    // Differs from the next route by the session id at the end: with it one session ends, without
    // it all of them.
    add("DELETE", QStringLiteral("users/:userId/sessions/:sessionId"), revokeSession);
    add("DELETE", QStringLiteral("users/:userId/sessions"), revokeAllSessions);
    add("POST", QStringLiteral("users/:userId/ban"), banUser);
    add("POST", QStringLiteral("users/:userId/unban"), unbanUser);
    add("PATCH", QStringLiteral("users/:userId/admin"), setAdmin);
    add("DELETE", QStringLiteral("users/:userId"), deleteUser);
    add("DELETE", QStringLiteral("users/:userId/erase"), eraseUser);

    // "servers/health" has the shape of "servers/:serverId", but the routes with the parameter use
    // other methods, so the two do not meet. A GET for a single server would change that.
    add("GET", QStringLiteral("servers"), listServers);
    add("GET", QStringLiteral("servers/health"), serversHealth);
    add("PUT", QStringLiteral("servers/:serverId/vanity"), setVanity);
    add("PATCH", QStringLiteral("servers/:serverId"), toggleServer);
    add("DELETE", QStringLiteral("servers/:serverId"), deleteServer);
    add("GET", QStringLiteral("server-structure"), serverStructure);

    add("GET", QStringLiteral("storage/overview"), storageOverview);
    add("GET", QStringLiteral("storage/cs-overview"), csStorageOverview);
    add("GET", QStringLiteral("storage/attachments"), storageAttachments);
    add("GET", QStringLiteral("storage/users"), storageUsers);
    add("GET", QStringLiteral("storage/channels"), storageChannels);
    add("GET", QStringLiteral("storage/orphans"), storageOrphans);
    add("POST", QStringLiteral("storage/orphans/purge"), purgeOrphans);
    add("GET", QStringLiteral("storage/leaked-objects"), leakedObjects);
    add("POST", QStringLiteral("storage/leaked-objects/purge"), purgeLeaked);

    add("GET", QStringLiteral("fleet"), fleetList);
    add("GET", QStringLiteral("fleet/:nodeId/metrics"), nodeMetrics);
    add("GET", QStringLiteral("fleet/:nodeId/self-test"), nodeSelfTest);
    add("GET", QStringLiteral("clusters"), listClusters);
    add("POST", QStringLiteral("clusters"), createCluster);
    add("PATCH", QStringLiteral("clusters/:clusterId"), updateCluster);
    add("DELETE", QStringLiteral("clusters/:clusterId"), deleteCluster);
    add("GET", QStringLiteral("nodes"), listNodes);
    add("POST", QStringLiteral("nodes"), createNode);
    add("PATCH", QStringLiteral("nodes/:nodeId"), updateNode);
    add("POST", QStringLiteral("nodes/:nodeId/keys"), enrollKey);

    add("GET", QStringLiteral("logs"), serverLogs);
    add("GET", QStringLiteral("audit-log"), auditLog);
    add("GET", QStringLiteral("rate-limits"), rateLimits);
    add("DELETE", QStringLiteral("rate-limits/:key"), clearRateLimit);
    add("GET", QStringLiteral("battery-stats"), batteryStats);
    add("GET", QStringLiteral("client-errors"), clientErrorGroups);
    add("GET", QStringLiteral("client-errors/:fingerprint"), clientErrorGroup);
    add("POST", QStringLiteral("client-errors/:fingerprint/resolve"), resolveClientErrorGroup);

}

}  // namespace ch::devservice
