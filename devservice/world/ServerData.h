#pragma once

// The community servers' structure and people beyond what World keeps: roles and who holds them,
// per-server profiles, bans, custom emoji, invites, categories, permission overrides, mention
// rules, preview grants and unread counts. Every server gets its base role on first use.

#include "devservice/World.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::devservice {

// Permission bits the service checks.
namespace perm {
inline constexpr qint64 manageServer = 1;
inline constexpr qint64 manageRoles = 2;
inline constexpr qint64 manageChannels = 4;
inline constexpr qint64 kickMembers = 8;
inline constexpr qint64 banMembers = 16;
inline constexpr qint64 manageEmoji = 32;
inline constexpr qint64 createInvite = 128;
inline constexpr qint64 administrator = 512;
inline constexpr qint64 viewChannels = 1024;
inline constexpr qint64 sendMessages = 2048;
inline constexpr qint64 attachFiles = 4096;
inline constexpr qint64 managePosts = qint64(1) << 26;  // forum moderation and categories
inline constexpr qint64 connect = qint64(1) << 30;
inline constexpr qint64 speak = qint64(1) << 31;
inline constexpr qint64 muteMembers = qint64(1) << 36;
inline constexpr qint64 deafenMembers = qint64(1) << 37;
inline constexpr qint64 moveMembers = qint64(1) << 38;
inline constexpr qint64 all = (qint64(1) << 41) - 1;
} // namespace perm

struct ServerRole {
    QString roleId;
    QString serverId;
    QString name;
    qint64 color = 0;
    int position = 0;
    qint64 permissions = 0;
    bool mentionable = false;
    bool isBase = false;
};

struct ServerBan {
    QString userId;
    QString bannedBy;
    QString reason;
    QDateTime bannedAt;
};

struct ServerEmoji {
    QString emojiId;
    QString serverId;
    QString name;
    bool animated = false;
    QString createdBy;
    QDateTime createdAt;
    // "processing" while the background is being cut out, then "preview" (the cut-out waits
    // for the uploader's decision) or "ready" when no cut-out could be made.
    QString status;
};

struct StagedUpload {
    QString serverId;
    QString userId;
    qint64 sizeBytes = 0;
    QByteArray bytes;
    bool uploaded = false;
};

struct Invite {
    QString code;
    QString serverId;
    QString createdBy;
    std::optional<int> maxUses;
    int uses = 0;
    std::optional<QDateTime> expiresAt;

    bool usable(const QDateTime& now) const
    {
        return (!maxUses || uses < *maxUses) && (!expiresAt || now < *expiresAt);
    }
};

struct Category {
    QString categoryId;
    QString serverId;
    QString name;
    int position = 0;
};

struct PermissionOverride {
    QString subjectType;  // "role" or "member"
    QString subjectId;
    qint64 allow = 0;
    qint64 deny = 0;
};

// What a member set for themselves on one server.
struct MemberProfile {
    QString displayName;  // empty: none
    QString avatarHash;  // empty: none
    QDateTime joinedAt;
    QStringList roleIds;
};

class ServerData {
public:
    explicit ServerData(World& world);

    // --- Membership and permissions ---
    bool isMember(const CommunityServer& server, const QString& userId) const;
    bool isBanned(const QString& serverId, const QString& userId) const;
    // Adds the user with the server's automatic role; false when already a member.
    bool addMember(CommunityServer& server, const QString& userId);
    void removeMember(CommunityServer& server, const QString& userId);
    MemberProfile& profile(const QString& serverId, const QString& userId);
    const MemberProfile* findProfile(const QString& serverId, const QString& userId) const;
    // The owner and administrators hold every bit; others the base role's and their roles' bits.
    qint64 permissionsOf(const CommunityServer& server, const QString& userId);
    bool can(const CommunityServer& server, const QString& userId, qint64 bit);
    // The user's bits in one channel: the server bits, then the category's overrides, then the
    // channel's. At each level the denials of the base role and the user's roles are taken away
    // first and their grants added after, so a grant of any held role beats a denial of another;
    // an override naming the user beats both. The owner and administrators keep every bit.
    qint64 channelPermissionsOf(const CommunityServer& server, const Channel& channel, const QString& userId);
    bool canInChannel(const CommunityServer& server, const Channel& channel, const QString& userId, qint64 bit);
    // The highest position among the user's roles (the base role's for none); above every
    // position for the owner. Members act only on members and roles ranked below them.
    int rankOf(const CommunityServer& server, const QString& userId);

    // --- Deleted servers (the listener goes on answering 404) ---
    bool isDeleted(const QString& serverId) const { return m_deleted.contains(serverId); }
    void markDeleted(const QString& serverId) { m_deleted.insert(serverId); }

    // --- Roles ---
    QList<ServerRole>& roles(const QString& serverId);
    ServerRole* role(const QString& roleId);
    ServerRole& addRole(const QString& serverId, const QString& name, qint64 permissions, qint64 color = 0);
    void removeRole(const QString& roleId);

    // --- Categories ---
    QList<Category>& categories(const QString& serverId);
    Category* category(const QString& categoryId);
    Category& addCategory(const QString& serverId, const QString& name, int position);
    // Removes it; its channels become uncategorised.
    void removeCategory(const QString& categoryId);

    // --- Channels (World keeps them; removal is ours) ---
    void removeChannel(const QString& channelId);

    // --- Overrides ---
    QList<PermissionOverride>& channelOverrides(const QString& channelId) { return m_channelOverrides[channelId]; }
    QList<PermissionOverride>& categoryOverrides(const QString& categoryId) { return m_categoryOverrides[categoryId]; }

    // --- Bans ---
    QList<ServerBan>& bans(const QString& serverId) { return m_bans[serverId]; }

    // --- Emoji ---
    QList<ServerEmoji>& emojis(const QString& serverId) { return m_emojis[serverId]; }
    QHash<QString, StagedUpload>& stagedUploads() { return m_staged; }
    // How long a background cut-out takes (negative: it never finishes), and whether it can be
    // made at all (otherwise the emoji ends "ready" with the image as uploaded).
    qint64 emojiCutoutMs = 3000;
    bool emojiCutoutWorks = true;
    // Moves the server's emoji whose cut-out time is over out of "processing".
    void finishCutouts(const QString& serverId);

    // --- Invites ---
    Invite& addInvite(const QString& serverId, const QString& createdBy, std::optional<int> maxUses,
                      std::optional<int> expiresInSeconds);
    Invite* invite(const QString& code);

    // --- Mention rules (kept as the client sent them) ---
    QJsonArray& mentionTargets(const QString& serverId) { return m_mentionTargets[serverId]; }

    // --- Preview grants handed out by the server lookup ---
    QString issuePreviewGrant(const QString& serverId);
    bool checkPreviewGrant(const QString& serverId, const QString& grant) const;

    // --- Unread counts, per user and channel ---
    // A starting figure (the demo's), counted until the user first reads the channel.
    void setUnread(const QString& userId, const QString& channelId, int count);
    // The messages others posted after the user's read marker (none yet: the starting figure
    // and every message of others).
    int unread(const QString& userId, const QString& channelId) const;

    // --- Presence shown in member lists ("online", "idle", "dnd", "offline") ---
    void setPresence(const QString& userId, const QString& status);
    QString presence(const QString& userId) const;

    // --- JSON forms ---
    QJsonObject serverJson(const CommunityServer& server, bool withCsUrl) const;
    QJsonObject channelJson(const Channel& channel, qint64 myPermissions, int unreadCount) const;
    static QJsonObject roleJson(const ServerRole& role);
    static QJsonObject categoryJson(const Category& category);
    QJsonObject memberJson(const CommunityServer& server, const QString& userId);
    static QJsonObject emojiJson(const ServerEmoji& emoji);
    static QJsonObject overrideJson(const PermissionOverride& entry);

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_initialised, m_deleted, m_roles, m_categories, m_profiles, m_channelOverrides, m_categoryOverrides,
                     m_bans, m_emojis, m_staged, m_invites, m_mentionTargets, m_previewGrants, m_unread, m_presence);
    }

private:
    void ensureServer(const QString& serverId);

    World& m_world;
    QSet<QString> m_initialised;
    QSet<QString> m_deleted;
    QHash<QString, QList<ServerRole>> m_roles;
    QHash<QString, QList<Category>> m_categories;
    QHash<QString, QHash<QString, MemberProfile>> m_profiles;
    QHash<QString, QList<PermissionOverride>> m_channelOverrides;
    QHash<QString, QList<PermissionOverride>> m_categoryOverrides;
    QHash<QString, QList<ServerBan>> m_bans;
    QHash<QString, QList<ServerEmoji>> m_emojis;
    QHash<QString, StagedUpload> m_staged;
    QHash<QString, Invite> m_invites;
    QHash<QString, QJsonArray> m_mentionTargets;
    QHash<QString, QPair<QString, QDateTime>> m_previewGrants;  // grant -> (server, expiry)
    QHash<QString, QHash<QString, int>> m_unread;  // user -> channel -> starting count
    QHash<QString, QString> m_presence;  // user -> status
};

} // namespace ch::devservice
