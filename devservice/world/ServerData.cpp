/*
 * Holds the community state that lies beside the world's servers: roles, member profiles,
 * categories, permission overrides, invites, preview grants, unread figures and presences, and
 * turns it into permission masks, ranks and JSON. Servers, their channels and member lists stay in
 * World, so joining, leaving and deleting must change both sides together. A server's base role
 * and first profiles are made on demand by ensureServer, which the role and permission paths run
 * before they read. Permissions build up in steps, from server roles to category overrides to
 * channel overrides. Much of the state is handed out by reference or pointer into the containers,
 * so such results should not be kept across later additions or removals.
 */
#include "devservice/world/ServerData.h"

#include "devservice/world/MessageData.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace ch::devservice {

namespace {

// Draws characters from the system's random source. The alphabet leaves out I, O, l, 0 and 1,
// which are easily misread, so 57 characters remain.
QString randomCode(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString code;
    // sizeof counts the terminating zero, hence the minus one; bounded excludes its upper limit,
    // so the index runs from 0 to 56.
    for (int i = 0; i < length; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]));
    return code;
}

// Optional texts are stored as empty strings, while the JSON shows their absence as null.
QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Converts to UTC first, so that the text does not depend on the time zone the value was stored
// in.
QString isoTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// Reads users and servers straight away, so the world must already hold them when this part is
// built.
ServerData::ServerData(World& world) : m_world(world)
{
    // The demo account finds a few unread messages after signing in.
    const User* demo = m_world.userByHandle(QStringLiteral("demo"));
    // Without a demo user the Moderators role below is not created either.
    if (!demo)
        return;
    for (const CommunityServer& server : m_world.servers()) {
        for (const Channel& channel : server.channels)
            if (channel.name == QLatin1String("announcements"))
                setUnread(demo->userId, channel.channelId, 3);
        // A role to look at in the server settings.
        if (server.handle == QLatin1String("corvid-commons")) {
            // addRole runs ensureServer first, so @everyone takes position 0 and this role
            // position 1.
            ServerRole& moderators = addRole(server.serverId, QStringLiteral("Moderators"),
                                             perm::kickMembers | perm::banMembers | perm::manageChannels |
                                                 perm::muteMembers | perm::moveMembers,
                                             0x3BA55D);
            moderators.mentionable = true;
        }
    }
}

// Gives a server its @everyone role and a profile for each current member, once per server id. An
// id the world does not know still gets the base role, but no profiles.
void ServerData::ensureServer(const QString& serverId)
{
    // The guard keeps a repeated call from adding a second base role.
    if (m_initialised.contains(serverId))
        return;
    m_initialised.insert(serverId);
    ServerRole base;
    base.roleId = World::newId();
    base.serverId = serverId;
    base.name = QStringLiteral("@everyone");
    base.position = 0;
    base.permissions = perm::viewChannels | perm::sendMessages | perm::attachFiles | perm::createInvite |
                       perm::connect | perm::speak;
    base.isBase = true;
    m_roles[serverId].append(base);
    if (const CommunityServer* server = m_world.server(serverId)) {
        // profile creates what is missing and leaves existing profiles alone; a fresh one gets the
        // present time as its join date.
        for (const QString& userId : server->memberIds)
            profile(serverId, userId);
    }
}

// --- Membership and permissions ---------------------------------------------------------------

bool ServerData::isMember(const CommunityServer& server, const QString& userId) const
{
    // An empty user id is never a member, even if the list should contain an empty entry.
    return !userId.isEmpty() && server.memberIds.contains(userId);
}

bool ServerData::isBanned(const QString& serverId, const QString& userId) const
{
    // constFind leaves the map as it is, whereas operator[] on a non-const map would add an empty
    // list for each server asked about.
    const auto it = m_bans.constFind(serverId);
    if (it == m_bans.constEnd())
        return false;
    return std::any_of(it->begin(), it->end(), [&](const ServerBan& ban) { return ban.userId == userId; });
}

// Adds the user to the world's member list and prepares the profile; false means the user was
// already a member and nothing about the membership changed. Bans are not looked at here, so a
// caller that must honour them has to ask isBanned first.
bool ServerData::addMember(CommunityServer& server, const QString& userId)
{
    ensureServer(server.serverId);
    if (server.memberIds.contains(userId))
        return false;
    server.memberIds.append(userId);
    MemberProfile& member = profile(server.serverId, userId);
    // Set again because profile also creates entries on mere lookup, so one may exist from before
    // the user joined.
    member.joinedAt = QDateTime::currentDateTimeUtc();
    // The automatic role may have been deleted since it was chosen, so it is granted only if role
    // still finds it, and not a second time if already held.
    if (!server.autoRoleId.isEmpty() && role(server.autoRoleId) && !member.roleIds.contains(server.autoRoleId))
        member.roleIds.append(server.autoRoleId);
    return true;
}

void ServerData::removeMember(CommunityServer& server, const QString& userId)
{
    server.memberIds.removeAll(userId);
    // Dropping the profile also drops roles, display name and avatar, so someone who rejoins
    // starts afresh.
    m_profiles[server.serverId].remove(userId);
}

// Finds or creates: asking for an unknown user inserts a profile, without making that user a
// member. Use findProfile where a lookup must not leave an entry behind.
MemberProfile& ServerData::profile(const QString& serverId, const QString& userId)
{
    auto& members = m_profiles[serverId];
    auto it = members.find(userId);
    if (it == members.end()) {
        MemberProfile fresh;
        fresh.joinedAt = QDateTime::currentDateTimeUtc();
        it = members.insert(userId, fresh);
    }
    return *it;
}

// Returns nullptr for an unknown server or user and inserts nothing.
const MemberProfile* ServerData::findProfile(const QString& serverId, const QString& userId) const
{
    const auto server = m_profiles.constFind(serverId);
    if (server == m_profiles.constEnd())
        return nullptr;
    const auto it = server->constFind(userId);
    return it == server->constEnd() ? nullptr : &*it;
}

// Computes the server-wide mask: 0 for non-members, everything for the owner, and otherwise the
// union of the base role and the held roles.
qint64 ServerData::permissionsOf(const CommunityServer& server, const QString& userId)
{
    ensureServer(server.serverId);
    // Tested before the owner check, so an owner who is missing from the member list gets 0 too.
    // It also keeps strangers from being given a profile further down.
    if (userId.isEmpty() || !isMember(server, userId))
        return 0;
    if (server.ownerUserId == userId)
        return perm::all;
    qint64 bits = 0;
    const QStringList held = profile(server.serverId, userId).roleIds;
    // Roles only add bits here, so their order does not matter. The base role counts for every
    // member although it need not be listed in roleIds.
    for (const ServerRole& r : std::as_const(m_roles[server.serverId]))
        if (r.isBase || held.contains(r.roleId))
            bits |= r.permissions;
    // Administrator stands for the full mask, including bits that none of the held roles names.
    if (bits & perm::administrator)
        return perm::all;
    return bits;
}

// Compares with the whole mask instead of testing for non-zero, so a mask of several bits passes
// only if all of them are held.
bool ServerData::can(const CommunityServer& server, const QString& userId, qint64 bit)
{
    return (permissionsOf(server, userId) & bit) == bit;
}

// Starts from the server-wide mask and applies the category's overrides, then the channel's.
qint64 ServerData::channelPermissionsOf(const CommunityServer& server, const Channel& channel, const QString& userId)
{
    qint64 bits = permissionsOf(server, userId);
    // Owners and administrators hold the full mask and leave here, so overrides cannot lock them
    // out of a channel.
    if (bits == perm::all)
        return bits;
    const QStringList held = profile(server.serverId, userId).roleIds;
    QSet<QString> roleIds(held.begin(), held.end());
    // Base roles join the set so that an override addressed to @everyone matches without being
    // listed in the profile.
    for (const ServerRole& r : std::as_const(m_roles[server.serverId]))
        if (r.isBase)
            roleIds.insert(r.roleId);
    // Gathers all matching overrides of one level before applying them, so their order in the list
    // has no effect. Roles go first and the member's own entry second; within each, allow is
    // applied after deny and wins. For example, 0111 with role deny 0010 and role allow 1000
    // becomes 1101, and a member deny of 0001 then leaves 1100.
    const auto applyLevel = [&](const QList<PermissionOverride>& overrides) {
        qint64 roleAllow = 0, roleDeny = 0, memberAllow = 0, memberDeny = 0;
        for (const PermissionOverride& o : overrides) {
            if (o.subjectType == QLatin1String("member") && o.subjectId == userId) {
                memberAllow |= o.allow;
                memberDeny |= o.deny;
            } else if (o.subjectType == QLatin1String("role") && roleIds.contains(o.subjectId)) {
                roleAllow |= o.allow;
                roleDeny |= o.deny;
            }
        }
        bits = (bits & ~roleDeny) | roleAllow;
        bits = (bits & ~memberDeny) | memberAllow;
    };
    // The category goes first so that the channel has the last word: a bit denied by the category
    // returns if the channel allows it, even when the channel's entry is for a role and the
    // category's for the member.
    if (!channel.categoryId.isEmpty())
        applyLevel(m_categoryOverrides.value(channel.categoryId));
    applyLevel(m_channelOverrides.value(channel.channelId));
    return bits;
}

bool ServerData::canInChannel(const CommunityServer& server, const Channel& channel, const QString& userId, qint64 bit)
{
    return (channelPermissionsOf(server, channel, userId) & bit) == bit;
}

// The rank is the highest position among the base role and the held roles, so positions 0, 3 and 9
// give 9. The owner gets the largest int, which no role position can exceed.
int ServerData::rankOf(const CommunityServer& server, const QString& userId)
{
    if (server.ownerUserId == userId)
        return std::numeric_limits<int>::max();
    int rank = 0;
    const QStringList held = profile(server.serverId, userId).roleIds;
    for (const ServerRole& r : std::as_const(roles(server.serverId)))
        if (r.isBase || held.contains(r.roleId))
            rank = std::max(rank, r.position);
    return rank;
}

// --- Roles -------------------------------------------------------------------------------------

QList<ServerRole>& ServerData::roles(const QString& serverId)
{
    // Ensures the server first, so callers find the base role in the list even on first use.
    ensureServer(serverId);
    return m_roles[serverId];
}

// Searches the lists of all servers, since a role id comes without its server. The pointer goes
// stale when that server's role list grows or shrinks.
ServerRole* ServerData::role(const QString& roleId)
{
    for (auto& list : m_roles)
        for (ServerRole& r : list)
            if (r.roleId == roleId)
                return &r;
    return nullptr;
}

ServerRole& ServerData::addRole(const QString& serverId, const QString& name, qint64 permissions, qint64 color)
{
    QList<ServerRole>& list = roles(serverId);
    ServerRole r;
    r.roleId = World::newId();
    r.serverId = serverId;
    r.name = name;
    r.color = color;
    r.permissions = permissions;
    // Read before the append, so with @everyone and one more role present the new one gets
    // position 2.
    r.position = int(list.size());
    list.append(r);
    // Refers to the element inside the list; adding another role to the same server may move it.
    return list.last();
}

void ServerData::removeRole(const QString& roleId)
{
    for (auto& list : m_roles)
        list.removeIf([&](const ServerRole& r) { return r.roleId == roleId; });
    // Profiles keep role ids, not pointers, so the id has to be taken out of each of them as well.
    for (auto& members : m_profiles)
        for (MemberProfile& member : members)
            member.roleIds.removeAll(roleId);
}

// --- Categories --------------------------------------------------------------------------------

QList<Category>& ServerData::categories(const QString& serverId)
{
    return m_categories[serverId];
}

Category* ServerData::category(const QString& categoryId)
{
    for (auto& list : m_categories)
        for (Category& c : list)
            if (c.categoryId == categoryId)
                return &c;
    return nullptr;
}

// The position is stored as given; categories that already use it are not moved.
Category& ServerData::addCategory(const QString& serverId, const QString& name, int position)
{
    QList<Category>& list = m_categories[serverId];
    list.append(Category{World::newId(), serverId, name, position});
    return list.last();
}

void ServerData::removeCategory(const QString& categoryId)
{
    for (auto& list : m_categories)
        list.removeIf([&](const Category& c) { return c.categoryId == categoryId; });
    // The channels themselves survive. With an empty category id they appear as uncategorised in
    // the JSON, and channelPermissionsOf skips the category step for them.
    for (CommunityServer& server : m_world.servers())
        for (Channel& channel : server.channels)
            if (channel.categoryId == categoryId)
                channel.categoryId.clear();
    m_categoryOverrides.remove(categoryId);
}

// Removes the channel from its server along with its overrides and every user's starting unread
// figure. Stored messages are not touched here.
void ServerData::removeChannel(const QString& channelId)
{
    for (CommunityServer& server : m_world.servers())
        server.channels.remove_if([&](const Channel& channel) { return channel.channelId == channelId; });
    m_channelOverrides.remove(channelId);
    for (auto& perUser : m_unread)
        perUser.remove(channelId);
}

// --- Invites -----------------------------------------------------------------------------------

Invite& ServerData::addInvite(const QString& serverId, const QString& createdBy, std::optional<int> maxUses,
                              std::optional<int> expiresInSeconds)
{
    Invite invite;
    // Codes are the map's keys, so a clash would overwrite another invite; it draws again until
    // the code is free.
    do {
        invite.code = randomCode(8);
    } while (m_invites.contains(invite.code));
    invite.serverId = serverId;
    invite.createdBy = createdBy;
    invite.maxUses = maxUses;
    // Without a lifetime, expiresAt keeps its default value.
    if (expiresInSeconds)
        invite.expiresAt = QDateTime::currentDateTimeUtc().addSecs(*expiresInSeconds);
    return *m_invites.insert(invite.code, invite);
}

// Finds the invite by code alone; expiry and use count are not checked here, so that is left to
// the caller. An unknown code gives nullptr.
Invite* ServerData::invite(const QString& code)
{
    const auto it = m_invites.find(code);
    return it == m_invites.end() ? nullptr : &*it;
}

// --- Preview grants ----------------------------------------------------------------------------

QString ServerData::issuePreviewGrant(const QString& serverId)
{
    const QString grant = randomCode(32);
    // The grant is tied to one server and lasts 600 seconds, which is ten minutes.
    m_previewGrants.insert(grant, {serverId, QDateTime::currentDateTimeUtc().addSecs(600)});
    return grant;
}

// The grant must exist, belong to this server and still be running; at exactly 600 seconds it has
// lapsed. Checking does not use it up, so it works repeatedly until then.
bool ServerData::checkPreviewGrant(const QString& serverId, const QString& grant) const
{
    const auto it = m_previewGrants.constFind(grant);
    return it != m_previewGrants.constEnd() && it->first == serverId && QDateTime::currentDateTimeUtc() < it->second;
}

// --- Unread ------------------------------------------------------------------------------------

void ServerData::setUnread(const QString& userId, const QString& channelId, int count)
{
    // Zero and negative counts remove the entry, which reads back as 0, so only positive figures
    // are stored.
    if (count <= 0)
        m_unread[userId].remove(channelId);
    else
        m_unread[userId].insert(channelId, count);
}

int ServerData::unread(const QString& userId, const QString& channelId) const
{
    // The messages of others after the user's read marker; before the first marker, the starting
    // figure and every message of others.
    MessageData& messages = m_world.part<MessageData>();
    const QList<StoredMessage>& list = messages.messages(channelId);
    const QString marker = messages.lastRead(userId, channelId);
    // If the marker's message is no longer in the list, this stays 0 and all messages of others
    // count as unread.
    qsizetype from = 0;
    int count = 0;
    if (marker.isEmpty()) {
        // With a starting figure of 3 and two messages by others, the result is 5. Once a marker
        // exists, the starting figure is ignored.
        count = m_unread.value(userId).value(channelId, 0);
    } else {
        // Looks from the newest message backwards. In a list of three with the marker on the
        // second, from becomes 2 and just the third is left to count.
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (list[i].messageId == marker) {
                from = i + 1;
                break;
            }
    }
    for (qsizetype i = from; i < list.size(); ++i)
        if (list[i].authorId != userId)
            ++count;
    return count;
}

void ServerData::setPresence(const QString& userId, const QString& status)
{
    m_presence.insert(userId, status);
}

QString ServerData::presence(const QString& userId) const
{
    // Users whose presence was never set count as offline.
    return m_presence.value(userId, QStringLiteral("offline"));
}

// --- JSON forms --------------------------------------------------------------------------------

QJsonObject ServerData::serverJson(const CommunityServer& server, bool withCsUrl) const
{
    QJsonArray mime;
    for (const QString& category : server.allowedMimeCategories)
        mime.append(category);
    // Active state and health are fixed values, whereas is_online follows from whether the server
    // has a csUrl. An empty description stays an empty string, unlike the icon fields, which
    // become null.
    QJsonObject json{
        {QStringLiteral("server_id"), server.serverId},
        {QStringLiteral("name"), server.name},
        {QStringLiteral("icon_url"), textOrNull(server.iconUrl)},
        {QStringLiteral("icon_thumb_url"), textOrNull(server.iconThumbUrl)},
        {QStringLiteral("icon_hash"), textOrNull(server.iconHash)},
        {QStringLiteral("description"), server.description},
        {QStringLiteral("owner_user_id"), server.ownerUserId},
        {QStringLiteral("created_at"), isoTime(server.createdAt)},
        {QStringLiteral("is_active"), true},
        {QStringLiteral("health_status"), QStringLiteral("healthy")},
        {QStringLiteral("member_count"), server.memberIds.size()},
        {QStringLiteral("handle"), server.handle},
        {QStringLiteral("is_online"), !server.csUrl.isEmpty()},
        {QStringLiteral("max_upload_bytes"),
         server.maxUploadBytes ? QJsonValue(double(*server.maxUploadBytes)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("allowed_mime_categories"), mime},
        {QStringLiteral("join_mode"), server.joinMode},
        {QStringLiteral("auto_role_id"), textOrNull(server.autoRoleId)},
        {QStringLiteral("allow_voice_messages"), server.allowVoiceMessages},
    };
    // The address is added on request only; is_online still reveals whether there is one.
    if (withCsUrl)
        json.insert(QStringLiteral("cs_url"), server.csUrl);
    return json;
}

// The permission mask and unread count depend on the viewer, so the caller works them out and
// passes them in. The mask travels as a double, which is exact for integers up to 2^53.
QJsonObject ServerData::channelJson(const Channel& channel, qint64 myPermissions, int unreadCount) const
{
    return QJsonObject{
        {QStringLiteral("channel_id"), channel.channelId},
        {QStringLiteral("server_id"), channel.serverId},
        {QStringLiteral("category_id"), textOrNull(channel.categoryId)},
        {QStringLiteral("type"), channel.type},
        {QStringLiteral("name"), channel.name},
        {QStringLiteral("topic"), textOrNull(channel.topic)},
        {QStringLiteral("position"), channel.position},
        {QStringLiteral("top_level_position"), channel.topLevelPosition},
        {QStringLiteral("created_at"), isoTime(channel.createdAt)},
        {QStringLiteral("user_limit"), channel.userLimit},
        {QStringLiteral("permissions_version"), double(channel.permissionsVersion)},
        {QStringLiteral("my_permissions"), double(myPermissions)},
        {QStringLiteral("unread_count"), unreadCount},
        {QStringLiteral("voice_bitrate_kbps"), channel.voiceBitrateKbps},
        {QStringLiteral("voice_stereo"), channel.voiceStereo},
        {QStringLiteral("voice_dtx"), channel.voiceDtx},
        {QStringLiteral("voice_red"), channel.voiceRed},
        {QStringLiteral("allow_voice_messages_override"),
         channel.allowVoiceMessagesOverride ? QJsonValue(*channel.allowVoiceMessagesOverride)
                                            : QJsonValue(QJsonValue::Null)},
    };
}

QJsonObject ServerData::roleJson(const ServerRole& role)
{
    return QJsonObject{
        {QStringLiteral("role_id"), role.roleId},
        {QStringLiteral("server_id"), role.serverId},
        {QStringLiteral("name"), role.name},
        {QStringLiteral("color"), double(role.color)},
        {QStringLiteral("position"), role.position},
        {QStringLiteral("permissions"), double(role.permissions)},
        {QStringLiteral("mentionable"), role.mentionable},
        {QStringLiteral("is_base"), role.isBase},
    };
}

// Categories do not nest here, so the parent is always null.
QJsonObject ServerData::categoryJson(const Category& category)
{
    return QJsonObject{
        {QStringLiteral("category_id"), category.categoryId},
        {QStringLiteral("server_id"), category.serverId},
        {QStringLiteral("name"), category.name},
        {QStringLiteral("position"), category.position},
        {QStringLiteral("parent_category_id"), QJsonValue(QJsonValue::Null)},
    };
}

// Describes a member by joining the world's user with the server's profile. If the user is
// unknown, handle and display name are null; if the profile is missing, it is created by this
// call.
QJsonObject ServerData::memberJson(const CommunityServer& server, const QString& userId)
{
    ensureServer(server.serverId);
    const User* user = m_world.userById(userId);
    const MemberProfile& member = profile(server.serverId, userId);
    QJsonArray roleIds;
    for (const QString& id : member.roleIds)
        roleIds.append(id);
    return QJsonObject{
        {QStringLiteral("server_id"), server.serverId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("global_handle"), user ? QJsonValue(user->globalHandle) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("display_name"), user ? QJsonValue(user->displayName) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("server_display_name"), textOrNull(member.displayName)},
        {QStringLiteral("server_avatar_hash"), textOrNull(member.avatarHash)},
        {QStringLiteral("joined_at"), isoTime(member.joinedAt)},
        {QStringLiteral("role_ids"), roleIds},
        {QStringLiteral("status"), presence(userId)},
    };
}

// Moves emojis on from "processing" by comparing their age with emojiCutoutMs. No timer runs here,
// so a status changes only when this is called.
void ServerData::finishCutouts(const QString& serverId)
{
    // A negative delay holds emojis in "processing" indefinitely, while 0 lets them finish at the
    // next call.
    if (emojiCutoutMs < 0)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // With a delay of 500, an emoji 400 ms old keeps waiting and one 500 ms old moves on: to
    // "preview" if the cutout is set to work, otherwise straight to "ready".
    for (ServerEmoji& emoji : m_emojis[serverId])
        if (emoji.status == QLatin1String("processing") && emoji.createdAt.msecsTo(now) >= emojiCutoutMs)
            emoji.status = emojiCutoutWorks ? QStringLiteral("preview") : QStringLiteral("ready");
}

QJsonObject ServerData::emojiJson(const ServerEmoji& emoji)
{
    return QJsonObject{
        {QStringLiteral("emoji_id"), emoji.emojiId},
        {QStringLiteral("server_id"), emoji.serverId},
        {QStringLiteral("name"), emoji.name},
        {QStringLiteral("animated"), emoji.animated},
        {QStringLiteral("created_by"), emoji.createdBy},
        {QStringLiteral("created_at"), isoTime(emoji.createdAt)},
        {QStringLiteral("status"), emoji.status},
    };
}

// A bit set in neither allow nor deny is left as the earlier steps decided it.
QJsonObject ServerData::overrideJson(const PermissionOverride& entry)
{
    return QJsonObject{
        {QStringLiteral("subject_type"), entry.subjectType},
        {QStringLiteral("subject_id"), entry.subjectId},
        {QStringLiteral("allow"), double(entry.allow)},
        {QStringLiteral("deny"), double(entry.deny)},
    };
}

} // namespace ch::devservice
