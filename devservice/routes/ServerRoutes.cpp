// Community servers: the registry of the global service (list, create, delete, icon, join, leave,
// lookup) and, on each community server, its settings, members, roles, bans,
// custom emoji, invites, mention rules and the member's own profile.

#include "devservice/Router.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/ChatShowcase.h"
#include "devservice/world/ServerEvents.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace ch::devservice {

using namespace serverroutes;

namespace {

// Shared by leaving, kicking and banning. The user id is passed in because the one who goes is the
// caller only when leaving. Callers remove the membership first, so a client that reloads on the
// event no longer finds the member.
void publishMemberLeave(RequestContext& c, const CommunityServer& server, const QString& userId)
{
    publishServerEvent(c, server, QStringLiteral("MEMBER_LEAVE"),
                       QJsonObject{{QStringLiteral("server_id"), server.serverId}, {QStringLiteral("user_id"), userId}});
}

// Nobody hands out a bit they do not hold themselves (administrators and the owner hold all).
std::optional<Reply> requireGrantable(RequestContext& c, const CommunityServer& server, qint64 bits)
{
    // Every requested bit must be held, not just one of them. With held bits 6 (binary 110),
    // asking for 4 gives 6 & 4 = 4 and passes, while asking for 5 also gives 4, which is not 5,
    // and is refused. Asking for 0 passes for anyone.
    if ((data(c).permissionsOf(server, c.userId) & bits) == bits)
        return std::nullopt;
    return Reply::forbidden(QStringLiteral("You cannot grant permissions you do not have"), QStringLiteral("missing_permission"));
}

} // namespace

namespace {

const QString notFoundUser = QStringLiteral("User not found");

// Decides by searching the raw body for the field name and the JPEG type. The multipart parts are
// not parsed and the picture is not decoded, so this tells only that the request has the expected
// form.
bool isMultipartWithFile(RequestContext& c)
{
    return c.header("Content-Type").startsWith("multipart/form-data") && c.body.contains("name=\"file\"") &&
           c.body.contains("image/jpeg");
}

// Gives a short name that changes with the content, for use in picture addresses. The first 16 hex
// digits are 64 bits of the SHA-1. The callers pass the whole request body, so the multipart
// boundary and part headers count too, and the same picture sent with another boundary gets
// another hash.
QString contentHash(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

// Common body of the server preview and the two invite previews. It does not check whether the
// caller may see the server, so that has to be settled before the call. "valid" starts as true
// here and invitePreviewOn replaces it with the state of the invite.
QJsonObject previewJson(RequestContext& c, const CommunityServer& server)
{
    const QJsonObject summary{
        {QStringLiteral("id"), server.serverId},
        {QStringLiteral("name"), server.name},
        {QStringLiteral("icon_thumb_url"),
         server.iconThumbUrl.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(server.iconThumbUrl)},
    };
    // Online: every member whose presence is not offline, as the member lists show them.
    qsizetype online = 0;
    // The comparison adds 1 for true and 0 for false: three members of whom one is offline give 2.
    for (const QString& member : server.memberIds)
        online += data(c).presence(member) != QLatin1String("offline");
    return QJsonObject{{QStringLiteral("server"), summary},
                       {QStringLiteral("member_count"), server.memberIds.size()},
                       {QStringLiteral("online_count"), online},
                       {QStringLiteral("valid"), true},
                       {QStringLiteral("accepting"), server.joinMode != QLatin1String("closed")},
                       {QStringLiteral("already_member"), data(c).isMember(server, c.userId)}};
}

// A community server of the registry that still exists.
CommunityServer* registered(RequestContext& c, const QString& serverId)
{
    // An unknown id and a deleted server both come back as null, so the global handlers give one
    // and the same 404 for them. Deleted servers can still be in the registry, which is why
    // finding the record is not enough.
    CommunityServer* server = c.world().server(serverId);
    return server && !data(c).isDeleted(serverId) ? server : nullptr;
}

// --- Global service ------------------------------------------------------------------------------

Reply listServers(RequestContext& c)
{
    // Walks the whole registry and keeps the servers the caller belongs to. A caller without any
    // gets an empty list, not an error.
    QJsonArray list;
    for (const CommunityServer& server : c.world().servers())
        if (!data(c).isDeleted(server.serverId) && data(c).isMember(server, c.userId))
            list.append(data(c).serverJson(server, true));
    return Reply::json(QJsonObject{{QStringLiteral("servers"), list}});
}

// Builds a server in a fixed order: registry record, first channel, running community server, and
// then the caller's membership. The caller is passed as the owner when the record is made, but
// membership is a separate step.
Reply createServer(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    // BodyReader keeps a reference to the body, so the object must outlive the reader. Errors
    // collect in it, and one answer can name several bad fields.
    BodyReader in{body, {}};
    const std::optional<QString> name = in.text("name", false);
    const std::optional<QString> description = in.text("description");
    // text() returns none both for an absent name and for a wrong one. Only the absent name lacks
    // an error at this point, so the check keeps the more exact message of a blank or mistyped
    // name.
    if (!name && !in.errors.contains(QStringLiteral("name")))
        in.errors.insert(QStringLiteral("name"), QStringLiteral("Server name is required"));
    // The length is measured before trimming, so surrounding spaces count towards the 100
    // characters.
    if (name && name->size() > 100)
        in.errors.insert(QStringLiteral("name"), QStringLiteral("At most 100 characters"));
    if (const auto failed = in.failure())
        return *failed;
    QString handle = name->trimmed().toLower();
    // Each run of characters outside a-z and 0-9 becomes one hyphen: "Chess  Club" is lowered to
    // "chess  club" and then becomes "chess-club".
    handle.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    // The first six characters of a fresh id tell servers of the same name apart, as in
    // "chess-club-" followed by those six. The part before them can be a lone hyphen when the name
    // has no Latin letter or digit.
    handle = handle + QLatin1Char('-') + World::newId().left(6);
    // The reference is used to the end of the handler, so the calls in between must not move or
    // remove the record.
    CommunityServer& server = c.world().addCommunityServer(name->trimmed(), handle, c.userId);
    server.description = description.value_or(QString());
    c.world().addChannel(server.serverId, QStringLiteral("general"), QStringLiteral("text"));
    // An empty address means that the community server did not start, and the request ends with
    // 503 before the membership is added.
    const QString csUrl = c.service.startCommunityServer(server.serverId);
    if (csUrl.isEmpty())
        return Reply::error(503, QStringLiteral("The server could not be started"), QStringLiteral("unavailable"));
    data(c).addMember(server, c.userId);
    return Reply::json(QJsonObject{{QStringLiteral("cs_url"), csUrl}, {QStringLiteral("server_id"), server.serverId}},
                       201);
}

// Deletion is a mark in ServerData, and the handlers test that mark through registered(),
// ownServer() or their own check. Only the owner may do it; holding the manageServer permission is
// not enough.
Reply deleteServer(RequestContext& c)
{
    CommunityServer* server = registered(c, c.param(QStringLiteral("id")));
    if (!server)
        return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
    if (server->ownerUserId != c.userId)
        return Reply::forbidden(QStringLiteral("Only the owner can delete a server"), QStringLiteral("not_owner"));
    // The mark is set before the events go out, so a client that asks again on hearing of the
    // deletion gets 404. The record itself is still needed afterwards for its id and for
    // publishing.
    data(c).markDeleted(server->serverId);
    const QJsonObject event{{QStringLiteral("server_id"), server->serverId}};
    publishServerEvent(c, *server, QStringLiteral("SERVER_DELETE"), event);
    // The same event is also published globally, in addition to the server's own event above.
    publishServerEventGlobally(c, *server, QStringLiteral("SERVER_DELETE"), event);
    return Reply::empty();
}

// Served by the global service, so the server comes from the registry and the permission is tested
// directly. The handler stores a hash and two addresses made from it; it stores no picture bytes
// and publishes no event.
Reply uploadIcon(RequestContext& c)
{
    CommunityServer* server = registered(c, c.param(QStringLiteral("id")));
    if (!server)
        return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
    if (!data(c).can(*server, c.userId, perm::manageServer))
        return Reply::forbidden(QStringLiteral("Missing permission"), QStringLiteral("missing_permission"));
    if (!isMultipartWithFile(c))
        return Reply::validation({{QStringLiteral("file"), QStringLiteral("A JPEG image is required")}});
    server->iconHash = contentHash(c.body);
    // The hash is part of both addresses, so a changed picture gets a new address and a copy
    // cached under the old one is not shown for it. The thumbnail differs only by "_thumb" before
    // the extension.
    const QString base = c.service.globalUrl() + QStringLiteral("/media/icons/") + server->serverId;
    server->iconUrl = base + QLatin1Char('/') + server->iconHash + QStringLiteral(".jpg");
    server->iconThumbUrl = base + QLatin1Char('/') + server->iconHash + QStringLiteral("_thumb.jpg");
    return Reply::json(QJsonObject{{QStringLiteral("server_id"), server->serverId},
                                   {QStringLiteral("icon_url"), server->iconUrl},
                                   {QStringLiteral("icon_thumb_url"), server->iconThumbUrl},
                                   {QStringLiteral("icon_hash"), server->iconHash}});
}

// The checks run from the ban to the membership, then to the invite and the join mode, and nothing
// changes until all have passed. The invite's use is counted and the member added only at the end.
Reply joinServer(RequestContext& c)
{
    CommunityServer* server = registered(c, c.param(QStringLiteral("id")));
    if (!server)
        return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
    // Tested before anything else about the caller, so neither an open server nor a valid invite
    // gets a banned user in.
    if (data(c).isBanned(server->serverId, c.userId))
        return Reply::forbidden(QStringLiteral("You are banned from this server"), QStringLiteral("banned"));
    // Joining again succeeds with the same answer but spends no use of an invite and sends no
    // second MEMBER_JOIN.
    if (data(c).isMember(*server, c.userId))
        return Reply::json(QJsonObject{{QStringLiteral("server_id"), server->serverId}});
    // A value that is not a string, null included, is treated like an absent code.
    const QJsonValue code = c.jsonObject().value(QLatin1String("invite_code"));
    Invite* invite = nullptr;
    if (code.isString()) {
        // Codes are looked up across all servers, so the code must also belong to the server in
        // the path. A bad code is refused even on an open server, which the caller could have
        // joined with no code at all.
        invite = data(c).invite(code.toString());
        if (!invite || invite->serverId != server->serverId || !invite->usable(QDateTime::currentDateTimeUtc()))
            return Reply::notFound(QStringLiteral("This invite is invalid or has expired"), QStringLiteral("invalid_invite"));
    } else if (server->joinMode != QLatin1String("open")) {
        // Reached without a code when the mode is anything but open. A closed server therefore
        // also gives this answer here; the "closed" answer below is for callers who brought a
        // usable invite.
        return Reply::forbidden(QStringLiteral("This server can only be joined with an invite"),
                                QStringLiteral("invite_required"));
    }
    // A valid invite does not open a closed server. The test comes before the use is counted, so
    // the refused attempt costs the invite nothing.
    if (server->joinMode == QLatin1String("closed"))
        return Reply::forbidden(QStringLiteral("This server is not accepting new members"), QStringLiteral("closed"));
    if (invite)
        ++invite->uses;
    // The membership must exist before the event is built, because memberJson describes the caller
    // as a member of this server.
    data(c).addMember(*server, c.userId);
    // The members see the newcomer at once (member panels reload on it).
    publishServerEvent(c, *server, QStringLiteral("MEMBER_JOIN"), data(c).memberJson(*server, c.userId));
    return Reply::json(QJsonObject{{QStringLiteral("server_id"), server->serverId}});
}

// The global half of leaving. It neither asks whether the caller is a member nor publishes
// MEMBER_LEAVE; leaveCommunity does both on the community server.
Reply leaveRegistry(RequestContext& c)
{
    CommunityServer* server = registered(c, c.param(QStringLiteral("id")));
    if (!server)
        return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
    // Idempotent: the community server may have removed the membership already.
    if (server->ownerUserId == c.userId)
        return Reply::forbidden(QStringLiteral("The owner cannot leave the server"), QStringLiteral("owner_cannot_leave"));
    data(c).removeMember(*server, c.userId);
    return Reply::empty();
}

// Finds a server by its handle without regard to case, so "Chess-Club" and "chess-club" name the
// same one. No membership is needed: the answer carries a preview grant that lets an outsider read
// the preview on the community server.
Reply lookupServer(RequestContext& c)
{
    const QString handle = c.param(QStringLiteral("handle"));
    for (CommunityServer& server : c.world().servers()) {
        if (data(c).isDeleted(server.serverId) || server.handle.compare(handle, Qt::CaseInsensitive) != 0)
            continue;
        // An empty address is what makes the status "offline". The grant is requested anew for
        // each successful lookup and is what serverPreview expects in its "grant" query value.
        return Reply::json(QJsonObject{{QStringLiteral("id"), server.serverId},
                                       {QStringLiteral("name"), server.name},
                                       {QStringLiteral("handle"), server.handle},
                                       {QStringLiteral("cs_url"), server.csUrl},
                                       {QStringLiteral("status"), server.csUrl.isEmpty() ? QStringLiteral("offline")
                                                                                          : QStringLiteral("online")},
                                       {QStringLiteral("preview_grant"), data(c).issuePreviewGrant(server.serverId)}});
    }
    return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
}

// --- Community server: the server itself ---------------------------------------------------------

Reply serverDetail(RequestContext& c)
{
    // The macro declares "server" as a reference, or returns the error reply from this handler.
    // Like CH_REQUIRE it can only stand in a function that returns a Reply. CH_REQUIRE also uses
    // the name "c", so the parameter has to keep that name.
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    QJsonObject json = data(c).serverJson(server, false);
    // The caller's own bits are added only to this answer. The SERVER_UPDATE event goes to many
    // members and so carries the plain server object. JSON numbers are doubles, which hold whole
    // numbers exactly up to 2 to the power of 53.
    json.insert(QStringLiteral("permissions"), double(data(c).permissionsOf(server, c.userId)));
    return Reply::json(json);
}

// Changes only the fields that are present. All of them are read and checked before the first is
// assigned, so a request with one bad field leaves the server as it was.
Reply updateServer(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageServer);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    // An empty text is allowed here, unlike for the name, and clears the description.
    const auto description = in.text("description");
    const auto joinMode = in.text("join_mode");
    const auto maxUpload = in.integer("max_upload_bytes", 1);
    const auto voiceMessages = in.boolean("allow_voice_messages");
    if (joinMode && !QStringList{QStringLiteral("open"), QStringLiteral("invite_only"), QStringLiteral("closed")}.contains(*joinMode))
        in.errors.insert(QStringLiteral("join_mode"), QStringLiteral("Must be open, invite_only or closed"));
    // Stays none when the field is absent, which is different from an empty list: sending []
    // passes the checks and removes every category.
    std::optional<QStringList> mime;
    if (in.has("allowed_mime_categories")) {
        const QJsonValue v = body.value(QLatin1String("allowed_mime_categories"));
        QStringList list;
        bool ok = v.isArray();
        // For a value that is not an array toArray() is empty, so the loop does nothing and ok is
        // already false. One item that is not a string rejects the whole list.
        for (const QJsonValue& item : v.toArray()) {
            ok = ok && item.isString();
            list.append(item.toString());
        }
        if (ok)
            mime = list;
        else
            in.errors.insert(QStringLiteral("allowed_mime_categories"), QStringLiteral("Must be a list of strings"));
    }
    std::optional<QString> autoRole;
    // Tells an absent field, which keeps the current role, from an explicit null, which removes
    // it. The optional alone could not, since it is none in both cases.
    const bool autoRoleGiven = in.has("auto_role_id");
    if (autoRoleGiven) {
        const QJsonValue v = body.value(QLatin1String("auto_role_id"));
        // Roles are found by id across all servers, so a role of another server must be turned
        // down here. Without the last comparison this server could hand its newcomers a foreign
        // role id.
        if (v.isString() && data(c).role(v.toString()) && data(c).role(v.toString())->serverId == server.serverId)
            autoRole = v.toString();
        else if (!v.isNull())
            in.errors.insert(QStringLiteral("auto_role_id"), QStringLiteral("No such role"));
    }
    if (const auto failed = in.failure())
        return *failed;
    if (name)
        server.name = name->trimmed();
    if (description)
        server.description = *description;
    if (joinMode)
        server.joinMode = *joinMode;
    if (maxUpload)
        server.maxUploadBytes = *maxUpload;
    if (mime)
        server.allowedMimeCategories = *mime;
    if (voiceMessages)
        server.allowVoiceMessages = *voiceMessages;
    // Null reached this point without an error and with autoRole still none, so it stores an empty
    // id.
    if (autoRoleGiven)
        server.autoRoleId = autoRole.value_or(QString());
    // A community server does not know the address it is reached at: no "cs_url" in its answer.
    publishServerEvent(c, server, QStringLiteral("SERVER_UPDATE"), data(c).serverJson(server, false));
    return Reply::json(data(c).serverJson(server, false));
}

// Lets someone look at a server before joining it, so ownServer is told not to ask for membership.
// Members need no grant; everyone else must bring one, such as lookupServer issues.
Reply serverPreview(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id")), false));
    if (!data(c).isMember(server, c.userId) &&
        !data(c).checkPreviewGrant(server.serverId, c.queryValue(QStringLiteral("grant"))))
        return Reply::forbidden(QStringLiteral("The preview grant is missing or has expired"), QStringLiteral("invalid_grant"));
    return Reply::json(previewJson(c, server));
}

// A code that was never minted (or whose server is gone) is not found; a used-up or expired one
// still names its server, marked not valid.
Reply invitePreviewOn(RequestContext& c, CommunityServer* server)
{
    // The lookup spans all servers, so on a community listener a code of another server is found
    // as well. Comparing the two server ids below turns it into a 404. A null server, which both
    // callers can pass, is answered in the same way.
    Invite* invite = data(c).invite(c.param(QStringLiteral("code")));
    if (!server || data(c).isDeleted(server->serverId) || !invite || invite->serverId != server->serverId)
        return Reply::notFound(QStringLiteral("This invite is invalid or has expired"), QStringLiteral("invalid_invite"));
    QJsonObject preview = previewJson(c, *server);
    // Inserting under an existing key replaces its value, so this overrides the true that
    // previewJson wrote. Previewing does not count as a use of the invite.
    preview.insert(QStringLiteral("valid"), invite->usable(QDateTime::currentDateTimeUtc()));
    return Reply::json(preview);
}

Reply invitePreview(RequestContext& c)
{
    return invitePreviewOn(c, c.server());
}

// The global service resolves a code of any community server, for anyone (signed in or not).
Reply resolveInvite(RequestContext& c)
{
    const Invite* invite = data(c).invite(c.param(QStringLiteral("code")));
    // The server is taken from the invite itself, so the id comparison in invitePreviewOn holds.
    // An unknown code or a deleted server gives null, and the helper answers 404.
    return invitePreviewOn(c, invite ? registered(c, invite->serverId) : nullptr);
}

Reply createInvite(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::createInvite);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    // Both limits are optional, but a value outside its range is an error and is not clamped. An
    // invite may be limited to 1 to 1000 uses and to between a minute and 30 days, which is
    // 2592000 seconds.
    const auto maxUses = in.integer("max_uses", 1, 1000);
    const auto expires = in.integer("expires_in_seconds", 60, 30 * 24 * 3600);
    if (const auto failed = in.failure())
        return *failed;
    // The narrowing to int loses nothing, because both ranges end far below the int limit. An
    // absent limit is passed on as none, not as zero.
    const Invite& invite = data(c).addInvite(server.serverId, c.userId,
                                             maxUses ? std::optional<int>(int(*maxUses)) : std::nullopt,
                                             expires ? std::optional<int>(int(*expires)) : std::nullopt);
    return Reply::json(QJsonObject{{QStringLiteral("code"), invite.code}}, 201);
}

// --- Members, bans and the own profile -----------------------------------------------------------

Reply listMembers(RequestContext& c)
{
    // Any member may read the list; no permission bit is asked for. The answer is a bare array,
    // while listRoles wraps its list in an object.
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    QJsonArray list;
    for (const QString& userId : server.memberIds)
        list.append(data(c).memberJson(server, userId));
    return Reply::json(list);
}

Reply myRoles(RequestContext& c)
{
    // The path names no server, so the listener's own server is meant and there is no id to
    // compare.
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    QJsonArray ids;
    for (const QString& id : data(c).profile(server.serverId, c.userId).roleIds)
        ids.append(id);
    // Keyed by the server id, so a client can merge the answers of several community servers into
    // one map.
    return Reply::json(QJsonObject{{server.serverId, ids}});
}

// Does its own checks instead of using ownServer, because here a caller who is not a member gets
// 404 "Member not found" and not the 403 that ownServer gives.
Reply leaveCommunity(RequestContext& c)
{
    CommunityServer* server = c.server();
    if (!server || server->serverId != c.param(QStringLiteral("id")) || data(c).isDeleted(server->serverId) ||
        !data(c).isMember(*server, c.userId))
        return Reply::notFound(QStringLiteral("Member not found"), QStringLiteral("not_a_member"));
    // Leaving would strand the server without its owner. leaveRegistry has the same rule, so
    // neither of the two ways out is open to the owner.
    if (server->ownerUserId == c.userId)
        return Reply::forbidden(QStringLiteral("The owner cannot leave the server"), QStringLiteral("owner_cannot_leave"));
    data(c).removeMember(*server, c.userId);
    publishMemberLeave(c, *server, c.userId);
    return Reply::empty();
}

// Removes another member. The checks go from the permission to the target's membership, then to
// the owner and the rank. A kicked user is not banned and may join again under the server's join
// mode.
Reply kickMember(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::kickMembers);
    const QString target = c.param(QStringLiteral("uid"));
    if (!data(c).isMember(server, target))
        return Reply::notFound(QStringLiteral("Member not found"), QStringLiteral("member_not_found"));
    if (target == server.ownerUserId)
        return Reply::forbidden(QStringLiteral("The owner cannot be removed"), QStringLiteral("owner"));
    // The caller must rank strictly higher: rank 3 may remove rank 2 but not another 3. It also
    // stops callers from kicking themselves, as no rank is above itself.
    CH_REQUIRE_RANK_ABOVE(server, data(c).rankOf(server, target));
    data(c).removeMember(server, target);
    publishMemberLeave(c, server, target);
    return Reply::empty();
}

// Seeing the bans takes the same permission as banning. An empty reason is sent as null, and
// banMember always stores an empty one.
Reply listBans(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::banMembers);
    QJsonArray list;
    for (const ServerBan& ban : data(c).bans(server.serverId))
        list.append(QJsonObject{{QStringLiteral("user_id"), ban.userId},
                                {QStringLiteral("banned_by"), ban.bannedBy},
                                {QStringLiteral("reason"), ban.reason.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                                : QJsonValue(ban.reason)},
                                {QStringLiteral("banned_at"), ban.bannedAt.toString(Qt::ISODateWithMs)}});
    return Reply::json(list);
}

// Works on any account of the world, member or not, so someone can be banned before ever joining.
// For a member it also ends the membership.
Reply banMember(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::banMembers);
    const QString target = c.param(QStringLiteral("uid"));
    if (!c.world().userById(target))
        return Reply::notFound(notFoundUser, QStringLiteral("user_not_found"));
    // Neither the owner nor the caller can be the target. The test stands before the rank check,
    // which is skipped for targets who are not members.
    if (target == server.ownerUserId || target == c.userId)
        return Reply::forbidden(QStringLiteral("This member cannot be banned"), QStringLiteral("cannot_ban"));
    // Remembered now because the membership is gone by the time the event is decided on. Without
    // it a ban of an outsider would announce a departure that never took place.
    const bool wasMember = data(c).isMember(server, target);
    // The macro is itself an if with a return. An else added after this line would belong to the
    // if inside the macro, so add braces first.
    if (wasMember)
        CH_REQUIRE_RANK_ABOVE(server, data(c).rankOf(server, target));
    // Banning twice keeps the first record with its time and its author, and still succeeds.
    if (!data(c).isBanned(server.serverId, target))
        data(c).bans(server.serverId).append(ServerBan{target, c.userId, {}, QDateTime::currentDateTimeUtc()});
    data(c).removeMember(server, target);
    if (wasMember)
        publishMemberLeave(c, server, target);
    return Reply::empty();
}

Reply unbanMember(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::banMembers);
    const QString target = c.param(QStringLiteral("uid"));
    // removeIf returns how many records it removed, so one pass both lifts the ban and tells
    // whether there was one. Lifting a ban does not bring the membership back; the user has to
    // join again.
    if (data(c).bans(server.serverId).removeIf([&](const ServerBan& ban) { return ban.userId == target; }) == 0)
        return Reply::notFound(QStringLiteral("Ban not found"), QStringLiteral("ban_not_found"));
    return Reply::empty();
}

// Sets the caller's name and avatar for this server only. Absent fields stay as they are, and both
// values are checked before either is written.
Reply setProfile(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    // An empty name is accepted and clears the name for this server. The limit of 32 is applied
    // before trimming.
    const auto name = in.text("display_name");
    if (name && name->size() > 32)
        in.errors.insert(QStringLiteral("display_name"), QStringLiteral("At most 32 characters"));
    // Read directly because null is valid here, while text() would report it as an error.
    const QJsonValue hash = body.value(QLatin1String("avatar_hash"));
    if (!hash.isUndefined() && !hash.isNull() && !hash.isString())
        in.errors.insert(QStringLiteral("avatar_hash"), QStringLiteral("Must be a string or null"));
    if (const auto failed = in.failure())
        return *failed;
    MemberProfile& profile = data(c).profile(server.serverId, c.userId);
    if (name)
        profile.displayName = name->trimmed();
    // null leaves the avatar as it is: the avatar has its own upload and removal.
    if (hash.isString())
        profile.avatarHash = hash.toString();
    return Reply::json(data(c).memberJson(server, c.userId));
}

Reply clearProfile(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    MemberProfile& profile = data(c).profile(server.serverId, c.userId);
    // The fields are cleared one by one, since the same record also holds the member's role ids.
    // Replacing the whole profile would take the roles away.
    profile.displayName.clear();
    profile.avatarHash.clear();
    return Reply::empty();
}

// Removes only the avatar and keeps the display name, unlike clearProfile. It also succeeds when
// there was no avatar.
Reply clearAvatar(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    data(c).profile(server.serverId, c.userId).avatarHash.clear();
    return Reply::empty();
}

// Keeps only the hash of the upload in the caller's profile. memberAvatar later builds the picture
// addresses from that hash.
Reply uploadAvatar(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    if (!isMultipartWithFile(c))
        return Reply::validation({{QStringLiteral("file"), QStringLiteral("A JPEG image is required")}});
    MemberProfile& profile = data(c).profile(server.serverId, c.userId);
    profile.avatarHash = contentHash(c.body);
    return Reply::json(QJsonObject{{QStringLiteral("avatar_hash"), profile.avatarHash}});
}

Reply memberAvatar(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    const QString target = c.param(QStringLiteral("uid"));
    // findProfile may return null, for example for an id without a profile, so the pointer is
    // tested before the hash is read.
    const MemberProfile* profile = data(c).findProfile(server.serverId, target);
    // Membership is tested as well as the profile, so having a profile is not enough for an
    // answer. A stranger, a member without a profile and one without an avatar all get the same
    // 404.
    if (!data(c).isMember(server, target) || !profile || profile->avatarHash.isEmpty())
        return Reply::notFound(QStringLiteral("No server avatar"), QStringLiteral("no_avatar"));
    // The address names the user and the hash, so a new avatar is a new address. It starts with
    // the community server's own address, whereas icons are served under the global one.
    const QString base = server.csUrl + QStringLiteral("/media/avatars/") + target + QLatin1Char('/') + profile->avatarHash;
    return Reply::json(QJsonObject{{QStringLiteral("avatar_hash"), profile->avatarHash},
                                   {QStringLiteral("full_url"), base + QStringLiteral(".jpg")},
                                   {QStringLiteral("thumb_url"), base + QStringLiteral("_thumb.jpg")}});
}

// --- Roles ---------------------------------------------------------------------------------------

Reply listRoles(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    QJsonArray list;
    // Any member may read the roles. They come in the order in which ServerData keeps them;
    // nothing is sorted here by position.
    for (const ServerRole& role : data(c).roles(server.serverId))
        list.append(ServerData::roleJson(role));
    return Reply::json(QJsonObject{{QStringLiteral("roles"), list}});
}

// The name is required, while an absent colour or permission set becomes 0. The caller cannot
// create a role stronger than themselves, or they could use it to pass on rights they lack.
Reply createRole(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageRoles);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    // The upper end is 16777215, the largest value of 24 bits.
    const auto color = in.integer("color", 0, 0xFFFFFF);
    const auto permissions = in.integer("permissions", 0, perm::all);
    if (!name && !in.errors.contains(QStringLiteral("name")))
        in.errors.insert(QStringLiteral("name"), QStringLiteral("A role name is required"));
    if (const auto failed = in.failure())
        return *failed;
    if (const auto denied = requireGrantable(c, server, permissions.value_or(0)))
        return *denied;
    const ServerRole& role = data(c).addRole(server.serverId, name->trimmed(), permissions.value_or(0), color.value_or(0));
    // The event keeps "server_id", which the direct answer below drops, so the two objects are
    // built separately.
    publishServerEvent(c, server, QStringLiteral("ROLE_CREATE"), ServerData::roleJson(role));
    QJsonObject json = ServerData::roleJson(role);
    json.remove(QStringLiteral("server_id"));  // as a real server answers: the client fills it in
    return Reply::json(json, 201);
}

// The path names only the role, so the server is the listener's own and the role must be shown to
// belong to it. That comes before the permission check: an unknown role gives 404 even to a member
// who may not manage roles.
Reply updateRole(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    ServerRole* role = data(c).role(c.param(QStringLiteral("rid")));
    if (!role || role->serverId != server.serverId)
        return Reply::notFound(QStringLiteral("Role not found"), QStringLiteral("role_not_found"));
    CH_REQUIRE(server, perm::manageRoles);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    const auto color = in.integer("color", 0, 0xFFFFFF);
    const auto mentionable = in.boolean("mentionable");
    const auto permissions = in.integer("permissions", 0, perm::all);
    // Unlike the other fields the permissions must be sent each time, even when only the name or
    // colour changes. They replace the old set as a whole.
    if (!permissions && !in.errors.contains(QStringLiteral("permissions")))
        in.errors.insert(QStringLiteral("permissions"), QStringLiteral("The permissions are required"));
    if (const auto failed = in.failure())
        return *failed;
    // The role must stand below the caller's rank, so nobody can edit their own highest role or
    // one above it.
    CH_REQUIRE_RANK_ABOVE(server, role->position);
    // Only newly added bits need to be held by the caller. For a role with 5 and a new value of 7,
    // 7 & ~5 leaves 2, so holding 2 is enough. Bits the role already had may stay, and any may be
    // taken away.
    if (const auto denied = requireGrantable(c, server, *permissions & ~role->permissions))
        return *denied;
    // A new name for the base role is ignored without an error, while the other fields of the same
    // request still apply.
    if (name && !role->isBase)
        role->name = name->trimmed();
    if (color)
        role->color = *color;
    if (mentionable)
        role->mentionable = *mentionable;
    role->permissions = *permissions;
    publishServerEvent(c, server, QStringLiteral("ROLE_UPDATE"), ServerData::roleJson(*role));
    return Reply::json(ServerData::roleJson(*role));
}

// Deletes a role of the listener's server. The base role is refused whatever the caller's rank.
Reply deleteRole(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, listenerServer(c));
    ServerRole* role = data(c).role(c.param(QStringLiteral("rid")));
    if (!role || role->serverId != server.serverId)
        return Reply::notFound(QStringLiteral("Role not found"), QStringLiteral("role_not_found"));
    CH_REQUIRE(server, perm::manageRoles);
    if (role->isBase)
        return Reply::forbidden(QStringLiteral("The base role cannot be deleted"), QStringLiteral("base_role"));
    CH_REQUIRE_RANK_ABOVE(server, role->position);
    // Done before the removal, while the role can still be read, so that the server does not go on
    // naming a role that is gone.
    if (server.autoRoleId == role->roleId)
        server.autoRoleId.clear();
    // A copy is needed because the role pointer must not be used after the removal, and the event
    // below still needs the id.
    const QString roleId = role->roleId;
    data(c).removeRole(roleId);
    publishServerEvent(c, server, QStringLiteral("ROLE_DELETE"),
                       QJsonObject{{QStringLiteral("server_id"), server.serverId}, {QStringLiteral("role_id"), roleId}});
    return Reply::empty();
}

// Takes an array of role ids with their new positions and works in two passes: the first checks
// each entry, the second writes. A bad entry at the end therefore leaves no half-changed order
// behind. Roles not listed keep their position.
Reply reorderRoles(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageRoles);
    const QJsonValue body = c.json();
    if (!body.isArray())
        return Reply::validation({}, QStringLiteral("The body must be a JSON array"));
    for (const QJsonValue& item : body.toArray()) {
        const QJsonObject entry = item.toObject();
        ServerRole* role = data(c).role(entry.value(QLatin1String("role_id")).toString());
        if (!role || role->serverId != server.serverId || !entry.value(QLatin1String("position")).isDouble())
            return Reply::validation({{QStringLiteral("role_id"), QStringLiteral("No such role")}});
        // A role may move only when it and its new place are below the mover's own rank.
        const int position = entry.value(QLatin1String("position")).toInt();
        // Moving a role from 2 to 5 needs a rank above 5, and so does moving it from 5 to 2,
        // because the larger of the two counts. Entries that keep their position skip the check,
        // so a client may send the full list with roles above the caller in it.
        if (position != role->position)
            CH_REQUIRE_RANK_ABOVE(server, std::max(role->position, position));
    }
    for (const QJsonValue& item : body.toArray()) {
        const QJsonObject entry = item.toObject();
        // The role is not tested for null again: the first pass found each id and nothing has been
        // removed since. If an id occurs twice, the later entry wins.
        data(c).role(entry.value(QLatin1String("role_id")).toString())->position = entry.value(QLatin1String("position")).toInt();
    }
    // One event with "reload" stands for the whole change, instead of one ROLE_UPDATE per role. It
    // carries no role data, so listeners have to fetch the roles again.
    publishServerEvent(c, server, QStringLiteral("ROLE_UPDATE"),
                       QJsonObject{{QStringLiteral("server_id"), server.serverId}, {QStringLiteral("reload"), true}});
    return Reply::empty();
}

// Gives a role to a member, who may be the caller. The rank that counts is the role's position
// against the caller's, not the rank of the member who receives it.
Reply assignRole(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageRoles);
    const QString target = c.param(QStringLiteral("uid"));
    ServerRole* role = data(c).role(c.param(QStringLiteral("rid")));
    if (!data(c).isMember(server, target))
        return Reply::notFound(QStringLiteral("Member not found"), QStringLiteral("member_not_found"));
    // The base role is answered like an unknown one, so it cannot be assigned by hand.
    if (!role || role->serverId != server.serverId || role->isBase)
        return Reply::notFound(QStringLiteral("Role not found"), QStringLiteral("role_not_found"));
    CH_REQUIRE_RANK_ABOVE(server, role->position);
    // A reference into the stored profile, so the append below changes the member's roles
    // directly.
    QStringList& held = data(c).profile(server.serverId, target).roleIds;
    // Keeps the list free of duplicates when the role is already held. The event and the success
    // answer follow in either case.
    if (!held.contains(role->roleId))
        held.append(role->roleId);
    publishServerEvent(c, server, QStringLiteral("MEMBER_ROLE_UPDATE"),
                       QJsonObject{{QStringLiteral("server_id"), server.serverId},
                                   {QStringLiteral("user_id"), target},
                                   {QStringLiteral("role_id"), role->roleId},
                                   {QStringLiteral("action"), QStringLiteral("add")}});
    return Reply::empty();
}

// --- Custom emoji --------------------------------------------------------------------------------

Reply listEmojis(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    // Runs before the list is read, so whatever it changes in this server's emojis already shows
    // in this answer.
    data(c).finishCutouts(server.serverId);
    QJsonArray list;
    for (const ServerEmoji& emoji : data(c).emojis(server.serverId))
        list.append(ServerData::emojiJson(emoji));
    return Reply::json(list);
}

// Collects the emojis of all servers the caller belongs to, not only of the listener's server.
// That server is needed just for the access check, hence the unused reference.
Reply usableEmojis(RequestContext& c)
{
    CH_SERVER_OR_REPLY(listener, listenerServer(c));
    (void)listener;
    QJsonArray list;
    for (const CommunityServer& server : c.world().servers()) {
        if (data(c).isDeleted(server.serverId) || !data(c).isMember(server, c.userId))
            continue;
        for (const ServerEmoji& emoji : data(c).emojis(server.serverId)) {
            // An emoji whose background removal was asked for starts as "processing" and stays out
            // of this list until its status is "ready". listEmojis shows it in both states.
            if (emoji.status != QLatin1String("ready"))
                continue;
            QJsonObject json = ServerData::emojiJson(emoji);
            json.insert(QStringLiteral("server_name"), server.name);
            // A path without a host, so the client has to put a server address in front of it.
            json.insert(QStringLiteral("url"), QStringLiteral("/api/v1/emojis/") + emoji.emojiId);
            list.append(json);
        }
    }
    return Reply::json(QJsonObject{{QStringLiteral("emojis"), list}});
}

// First of three steps: this one reserves a slot and returns its key, putEmojiBytes fills the
// slot, and createEmoji turns it into an emoji. The slot remembers the server and the announced
// size, against which the later steps check.
Reply emojiUploadToken(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageEmoji);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto type = in.text("content_type");
    // The largest announced size is 512 * 1024 = 524288 bytes, and this number becomes the limit
    // for the upload itself.
    const auto size = in.integer("size_bytes", 1, 512 * 1024);
    if (type && *type != QLatin1String("image/png") && *type != QLatin1String("image/gif"))
        in.errors.insert(QStringLiteral("content_type"), QStringLiteral("Must be image/png or image/gif"));
    if (!size && !in.errors.contains(QStringLiteral("size_bytes")))
        in.errors.insert(QStringLiteral("size_bytes"), QStringLiteral("The size is required"));
    if (const auto failed = in.failure())
        return *failed;
    const QString key = World::newId();
    // The slot starts without bytes and as not uploaded. createEmoji refuses the key until
    // putEmojiBytes has set the flag.
    data(c).stagedUploads().insert(key, StagedUpload{server.serverId, c.userId, *size, {}, false});
    return Reply::json(QJsonObject{{QStringLiteral("staging_key"), key},
                                   {QStringLiteral("upload_url"), server.csUrl + QStringLiteral("/_uploads/emoji/") + key}});
}

// The bare PUT target of an emoji upload: the unguessable key is the credential.
Reply putEmojiBytes(RequestContext& c)
{
    auto& staged = data(c).stagedUploads();
    const auto it = staged.find(c.param(QStringLiteral("key")));
    // A key of another server gives the same bare 404 as an unknown one. The iterator is read only
    // after the test against end().
    if (!c.server() || it == staged.end() || it->serverId != c.server()->serverId)
        return Reply::notFound();
    // The announced size is an upper limit: with 1000 announced, 800 bytes pass, while 1001 or
    // none give 400.
    if (c.body.isEmpty() || c.body.size() > it->sizeBytes)
        return Reply::error(400, QStringLiteral("The upload does not match the announced size"), QStringLiteral("bad_size"));
    // A second PUT to the same key replaces the bytes, as long as createEmoji has not used up the
    // slot.
    it->bytes = c.body;
    it->uploaded = true;
    return Reply::empty(200);
}

// A PNG or GIF by its signature: the bytes of an upload slot are not trusted to be a picture.
bool isPicture(const QByteArray& bytes)
{
    // The escape \x89 ends at the P, as P is no hex digit, so the first literal is the eight-byte
    // PNG signature. Only these first bytes are looked at; what follows them is not decoded.
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

// Last step of an upload. The slot is consumed only on success, so after an error such as a bad
// name the client can try again with the same key without sending the picture again.
Reply createEmoji(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageEmoji);
    const QJsonObject body = c.jsonObject();
    BodyReader in{body, {}};
    const auto name = in.text("name", false);
    const auto key = in.text("staging_key", false);
    const auto animated = in.boolean("animated");
    const auto removeBackground = in.boolean("remove_background");
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z0-9_]{2,32}$"));
    if (name && !namePattern.match(*name).hasMatch())
        in.errors.insert(QStringLiteral("name"), QStringLiteral("2 to 32 letters, digits or underscores"));
    auto& staged = data(c).stagedUploads();
    // Without a key there is nothing to look up, and dereferencing the empty optional would be
    // undefined. The end iterator takes its place, and the tests below ask for the key before they
    // read it.
    const auto it = key ? staged.find(*key) : staged.end();
    // A key from another server's listener or one whose bytes have not arrived is reported like an
    // unknown one. The picture test comes second because it may read the slot only once this test
    // has found it.
    if (key && (it == staged.end() || it->serverId != server.serverId || !it->uploaded))
        in.errors.insert(QStringLiteral("staging_key"), QStringLiteral("No finished upload with this key"));
    else if (key && !isPicture(it->bytes))
        in.errors.insert(QStringLiteral("staging_key"), QStringLiteral("The upload is not a PNG or GIF image"));
    if (!name || !key)
        in.errors.insert(!name ? QStringLiteral("name") : QStringLiteral("staging_key"), QStringLiteral("Required"));
    if (const auto failed = in.failure())
        return *failed;
    // With background removal the emoji starts as "processing" and usableEmojis skips it;
    // otherwise it can be used at once. The id is made here, as the picture and the record are
    // both stored under it.
    ServerEmoji emoji{World::newId(), server.serverId, *name, animated.value_or(false), c.userId,
                      QDateTime::currentDateTimeUtc(),
                      removeBackground.value_or(false) ? QStringLiteral("processing") : QStringLiteral("ready")};
    // The service cannot cut a background out: the "cut-out" shows the picture as uploaded.
    c.world().part<ChatShowcaseData>().emojiImages.insert(emoji.emojiId, it->bytes);
    // Erased only after the bytes have been copied out, since this ends the life of what the
    // iterator points to. From here on the key is unknown, so one upload makes one emoji.
    staged.erase(it);
    data(c).emojis(server.serverId).append(emoji);
    return Reply::json(QJsonObject{{QStringLiteral("emoji_id"), emoji.emojiId}, {QStringLiteral("status"), emoji.status}},
                       201);
}

// Reads the emoji id from the "eid" path value itself, so it fits only routes with that name. The
// pointer leads into the stored list and must not be kept across an append or a removal.
ServerEmoji* findEmoji(RequestContext& c, const QString& serverId)
{
    for (ServerEmoji& emoji : data(c).emojis(serverId))
        if (emoji.emojiId == c.param(QStringLiteral("eid")))
            return &emoji;
    return nullptr;
}

Reply acceptEmoji(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageEmoji);
    ServerEmoji* emoji = findEmoji(c, server.serverId);
    if (!emoji)
        return Reply::notFound(QStringLiteral("Emoji not found"), QStringLiteral("emoji_not_found"));
    // Sets "ready" whatever the status was, so accepting the same emoji twice succeeds.
    emoji->status = QStringLiteral("ready");
    return Reply::empty();
}

Reply deleteEmoji(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageEmoji);
    // Used only as a test that the emoji exists on this server. Without it the picture removal
    // below could hit an emoji of another server, because that store is keyed by the emoji id
    // alone.
    if (!findEmoji(c, server.serverId))
        return Reply::notFound(QStringLiteral("Emoji not found"), QStringLiteral("emoji_not_found"));
    // Picture and record live in separate stores under the same id, so both have to be removed.
    c.world().part<ChatShowcaseData>().emojiImages.remove(c.param(QStringLiteral("eid")));
    data(c).emojis(server.serverId).removeIf([&](const ServerEmoji& e) { return e.emojiId == c.param(QStringLiteral("eid")); });
    return Reply::empty();
}

// --- Mention rules -------------------------------------------------------------------------------

Reply getMentionRules(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    return Reply::json(QJsonObject{{QStringLiteral("targets"), data(c).mentionTargets(server.serverId)}});
}

// Replaces all rules at once. Every entry is checked before the stored list is touched, and an
// empty array is valid and removes all rules.
Reply putMentionRules(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    CH_REQUIRE(server, perm::manageServer);
    const QJsonValue targets = c.jsonObject().value(QLatin1String("targets"));
    if (!targets.isArray())
        return Reply::validation({{QStringLiteral("targets"), QStringLiteral("Must be a list")}});
    for (const QJsonValue& t : targets.toArray()) {
        // A missing mode or an entry that is not an object reads as an empty text, which is none
        // of the three modes and so fails below. The kind may be any string.
        const QString mode = t.toObject().value(QLatin1String("mode")).toString();
        if (!t.isObject() || !t.toObject().value(QLatin1String("kind")).isString() ||
            !QStringList{QStringLiteral("everyone"), QStringLiteral("roles"), QStringLiteral("admins")}.contains(mode))
            return Reply::validation({{QStringLiteral("targets"), QStringLiteral("Each rule needs a kind and a mode")}});
    }
    data(c).mentionTargets(server.serverId) = targets.toArray();
    return Reply::empty();
}

// Tells the caller what they may mention. It is worked out from the role flags and the
// administrator permission; the rules stored by putMentionRules are not consulted.
Reply mentionSelf(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    const bool admin = data(c).can(server, c.userId, perm::administrator);
    const QStringList held = data(c).profile(server.serverId, c.userId).roleIds;
    QJsonArray mentionable;
    // An administrator gets every role except the base role, other members only the roles marked
    // as mentionable. The base role is left out for both.
    for (const ServerRole& role : data(c).roles(server.serverId))
        if (!role.isBase && (role.mentionable || admin))
            mentionable.append(role.roleId);
    (void)held;
    return Reply::json(QJsonObject{{QStringLiteral("mentionable_role_ids"), mentionable},
                                   {QStringLiteral("can_everyone"), admin},
                                   {QStringLiteral("can_online"), admin}});
}

} // namespace

// Binds each handler to a listener kind, a method, a path and an access level. A name after a
// colon has to match the text the handler passes to c.param: kickMember reads "uid" and updateRole
// reads "rid".
void registerServerRoutes(Router& router)
{
    const auto G = Backend::Global;
    const auto C = Backend::Community;
    const auto in = Access::SignedIn;

    router.add(G, "GET", QStringLiteral("/api/v1/community-servers"), in, listServers);
    router.add(G, "POST", QStringLiteral("/api/v1/community-servers"), in, createServer);
    router.add(G, "DELETE", QStringLiteral("/api/v1/community-servers/:id"), in, deleteServer);
    router.add(G, "POST", QStringLiteral("/api/v1/me/servers/:id/icon"), in, uploadIcon);
    router.add(G, "POST", QStringLiteral("/api/v1/servers/by-id/:id/join"), in, joinServer);
    router.add(G, "DELETE", QStringLiteral("/api/v1/servers/:id/membership"), in, leaveRegistry);
    // Public, as the join landing page is: a server link opened signed out shows its preview.
    router.add(G, "GET", QStringLiteral("/api/v1/servers/lookup/:handle"), Access::Public, lookupServer);
    // The same path exists on both listeners with different handlers. Here it is public and takes
    // a code of any server; on a community server it needs a signed-in caller and accepts only
    // that server's codes.
    router.add(G, "GET", QStringLiteral("/api/v1/invites/:code"), Access::Public, resolveInvite);

    // From here on the handlers run on a community listener and depend on c.server(), the server
    // that listener plays. The ones above find their server in the registry.
    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id"), in, serverDetail);
    router.add(C, "PATCH", QStringLiteral("/api/v1/servers/:id"), in, updateServer);
    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/preview"), Access::Public, serverPreview);
    router.add(C, "GET", QStringLiteral("/api/v1/invites/:code"), in, invitePreview);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/invites"), in, createInvite);

    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/members"), in, listMembers);
    router.add(C, "GET", QStringLiteral("/api/v1/me/roles"), in, myRoles);
    // A DELETE of ".../members/me" also fits the pattern with :uid on the next line. The literal
    // path is registered first.
    router.add(C, "DELETE", QStringLiteral("/api/v1/servers/:id/members/me"), in, leaveCommunity);
    router.add(C, "DELETE", QStringLiteral("/api/v1/servers/:id/members/:uid"), in, kickMember);
    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/bans"), in, listBans);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/bans/:uid"), in, banMember);
    router.add(C, "DELETE", QStringLiteral("/api/v1/servers/:id/bans/:uid"), in, unbanMember);
    router.add(C, "PUT", QStringLiteral("/api/v1/servers/:id/members/me/profile"), in, setProfile);
    router.add(C, "DELETE", QStringLiteral("/api/v1/servers/:id/members/me/profile"), in, clearProfile);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/members/me/avatar"), in, uploadAvatar);
    router.add(C, "DELETE", QStringLiteral("/api/v1/servers/:id/members/me/avatar"), in, clearAvatar);
    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/members/:uid/avatar"), in, memberAvatar);

    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/roles"), in, listRoles);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/roles"), in, createRole);
    router.add(C, "PATCH", QStringLiteral("/api/v1/servers/:id/roles/positions"), in, reorderRoles);
    router.add(C, "PATCH", QStringLiteral("/api/v1/roles/:rid"), in, updateRole);
    router.add(C, "DELETE", QStringLiteral("/api/v1/roles/:rid"), in, deleteRole);
    router.add(C, "PUT", QStringLiteral("/api/v1/servers/:id/members/:uid/roles/:rid"), in, assignRole);

    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/emojis"), in, listEmojis);
    router.add(C, "GET", QStringLiteral("/api/v1/me/usable-emojis"), in, usableEmojis);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/emojis/upload-token"), in, emojiUploadToken);
    // Public because the key in the path stands in for a sign-in. It is the address that
    // emojiUploadToken hands out, so both places must change together.
    router.add(C, "PUT", QStringLiteral("/_uploads/emoji/:key"), Access::Public, putEmojiBytes);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/emojis"), in, createEmoji);
    router.add(C, "POST", QStringLiteral("/api/v1/servers/:id/emojis/:eid/accept"), in, acceptEmoji);
    router.add(C, "DELETE", QStringLiteral("/api/v1/servers/:id/emojis/:eid"), in, deleteEmoji);

    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/mention-permissions"), in, getMentionRules);
    router.add(C, "PUT", QStringLiteral("/api/v1/servers/:id/mention-permissions"), in, putMentionRules);
    router.add(C, "GET", QStringLiteral("/api/v1/servers/:id/mention-permissions/self"), in, mentionSelf);
}

}  // namespace ch::devservice
