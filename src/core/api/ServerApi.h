#pragma once

#include "core/api/SelectedCsUrl.h"
#include "models/Channel.h"
#include "models/CustomEmoji.h"
#include "models/MentionPermission.h"
#include "models/Server.h"
#include "models/ServerRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// The answer to creating a community server on the global service.
struct CreatedGuild {
    QString csUrl;
    QString serverId;
    bool operator==(const CreatedGuild&) const = default;
};

// A member's own avatar on one server, as the server reports it.
struct MemberAvatarUrls {
    QString thumbUrl;
    bool operator==(const MemberAvatarUrls&) const = default;
};

// One entry of a channel reorder: the channel's place inside its category, or at the top level
// when it has no category.
struct ChannelPositionEntry {
    std::optional<QString> categoryId = std::nullopt;
    QString channelId;
    int position = 0;
    int topLevelPosition = 0;
    bool operator==(const ChannelPositionEntry&) const = default;
};

// One entry of a role reorder.
struct RolePositionEntry {
    int position = 0;
    QString roleId;
};

// The settings a server update changes; every value left empty is not sent.
struct ServerUpdate {
    std::optional<QString> name = std::nullopt;
    std::optional<QString> description = std::nullopt;  // "" clears the description
    std::optional<QString> joinMode = std::nullopt;     // "open", "invite_only" or "closed"
    std::optional<qint64> maxUploadBytes = std::nullopt;
    std::optional<QStringList> allowedMimeCategories = std::nullopt;
    std::optional<bool> allowVoiceMessages = std::nullopt;
    std::optional<QString> autoRoleId = std::nullopt;
    bool clearAutoRole = false;  // sends "auto_role_id": null; wins over autoRoleId
};

// The values a category update changes; both empty sends {}.
struct CategoryUpdate {
    std::optional<QString> name = std::nullopt;
    std::optional<int> position = std::nullopt;
};

// The role values an update changes besides the permissions, which are always sent.
struct RoleUpdate {
    std::optional<qint64> color = std::nullopt;
    std::optional<bool> mentionable = std::nullopt;
    std::optional<QString> name = std::nullopt;
};

// Held roles: server id -> the role ids the signed-in user holds there.
using HeldRoles = QMap<QString, QSet<QString>>;

// The server area of the REST client: the user's servers on the global service, and the
// structure, people and settings of the selected community server. Each operation sends its
// request(s) and turns the answer into records; failures arrive as ApiError kinds unless an
// operation says otherwise, and an answer that lacks what the operation reads fails with
// DataError.
class ServerApi {
public:
    virtual ~ServerApi() = default;

    // --- Reading ---------------------------------------------------------------------------
    // The user's community servers (global service).
    virtual QCoro::Task<QList<Server>> getServers() = 0;
    virtual QCoro::Task<ServerLookupResult> lookupServer(QString handle) = 0;
    // Looks the handle up, then asks the found server's own backend for its preview with the
    // grant of the lookup; works whichever server is selected, and with none.
    virtual QCoro::Task<InvitePreview> getServerPreviewByToken(QString handle) = 0;
    // The invite's preview, asked of the selected community server.
    virtual QCoro::Task<InvitePreview> getInvitePreview(QString code) = 0;
    // The invite's preview as the global service resolves the code, whichever community server
    // minted it and whether or not one is selected; works signed out too.
    virtual QCoro::Task<InvitePreview> resolveInvite(QString code) = 0;
    // The signed-in user's effective permission bits on a community server: asked of `csUrl`
    // when given, else of the selected server.
    virtual QCoro::Task<qint64> getMyPermissions(QString serverId, std::optional<QString> csUrl = std::nullopt) = 0;
    virtual QCoro::Task<HeldRoles> getMyRoles() = 0;
    virtual QCoro::Task<QList<Member>> getMembers(QString serverId) = 0;
    // Every role carries `serverId`, whatever the answer said.
    virtual QCoro::Task<QList<Role>> getRoles(QString serverId) = 0;
    virtual QCoro::Task<QList<ChannelCategory>> getCategories(QString serverId) = 0;
    virtual QCoro::Task<QList<Ban>> listBans(QString serverId) = 0;
    virtual QCoro::Task<QList<CustomEmojiRef>> listEmojis(QString serverId) = 0;
    // The emoji the user may use on any server.
    virtual QCoro::Task<QList<CustomEmojiRef>> meUsableEmojis() = 0;
    virtual QCoro::Task<MentionPermissionMatrix> getMentionPermissions(QString serverId) = 0;
    virtual QCoro::Task<MentionSelfAllowance> getMentionPermissionsSelf(QString serverId) = 0;
    // The member's per-server avatar; none when the member has none (404).
    virtual QCoro::Task<std::optional<MemberAvatarUrls>> getMemberAvatarUrls(QString serverId, QString userId) = 0;

    // --- Servers ---------------------------------------------------------------------------
    // The new invite code.
    virtual QCoro::Task<QString> createInvite(QString serverId, std::optional<int> expiresInSeconds,
                                              std::optional<int> maxUses) = 0;
    virtual QCoro::Task<Server> updateServer(QString serverId, ServerUpdate update) = 0;
    // "description" is sent only when it is not empty.
    virtual QCoro::Task<CreatedGuild> createGuild(QString name, std::optional<QString> description) = 0;
    virtual QCoro::Task<void> deleteServer(QString serverId) = 0;
    virtual QCoro::Task<ServerIconUploadResult> uploadServerIcon(QString serverId, QByteArray jpegBytes) = 0;
    // Fails with the HTTP client's TransportFailure (status and answer intact), not an ApiError.
    virtual QCoro::Task<void> joinByServerId(QString serverId, std::optional<QString> inviteCode) = 0;
    // Waits up to 130 s for the answer.
    virtual QCoro::Task<ImportResult> importDiscordServer(QString templateUrl) = 0;
    // Leaves on the community server (a 404 there counts as done), then on the global service.
    virtual QCoro::Task<void> leaveServer(QString serverId) = 0;

    // --- Categories and channel order ------------------------------------------------------
    virtual QCoro::Task<ChannelCategory> createCategory(QString serverId, QString name, int position) = 0;
    virtual QCoro::Task<ChannelCategory> updateCategory(QString categoryId, CategoryUpdate update) = 0;
    virtual QCoro::Task<void> deleteCategory(QString categoryId) = 0;
    virtual QCoro::Task<void> updateChannelPositions(QString serverId, QList<ChannelPositionEntry> entries) = 0;

    // --- Roles -----------------------------------------------------------------------------
    virtual QCoro::Task<Role> createRole(QString serverId, QString name) = 0;
    virtual QCoro::Task<Role> updateRole(QString roleId, qint64 permissions, RoleUpdate update = {}) = 0;
    virtual QCoro::Task<void> deleteRole(QString roleId) = 0;
    virtual QCoro::Task<void> updateRolePositions(QString serverId, QList<RolePositionEntry> entries) = 0;
    virtual QCoro::Task<void> assignRole(QString serverId, QString userId, QString roleId) = 0;

    // --- Custom emoji ----------------------------------------------------------------------
    // The emoji settings always upload a cropped still PNG, so the slot is asked for as
    // "image/png" and the emoji is created as not animated, whatever `contentType` and
    // `animated` say.
    virtual QCoro::Task<EmojiUploadToken> emojiUploadToken(QString serverId, QString contentType,
                                                           qint64 sizeBytes) = 0;
    virtual QCoro::Task<EmojiFinalizeResult> createEmoji(QString serverId, bool animated, QString name,
                                                         bool removeBackground, QString stagingKey) = 0;
    virtual QCoro::Task<void> acceptEmoji(QString serverId, QString emojiId) = 0;
    virtual QCoro::Task<void> deleteEmoji(QString serverId, QString emojiId) = 0;

    // --- Mention permissions ---------------------------------------------------------------
    virtual QCoro::Task<void> putMentionPermissions(QString serverId, QList<MentionPermissionTargetRef> targets) = 0;

    // --- Bans and kicks --------------------------------------------------------------------
    virtual QCoro::Task<void> banMember(QString serverId, QString userId) = 0;
    virtual QCoro::Task<void> unbanMember(QString serverId, QString userId) = 0;
    virtual QCoro::Task<void> kickMember(QString serverId, QString userId) = 0;

    // --- The user's own per-server profile -------------------------------------------------
    virtual QCoro::Task<void> setMemberProfile(QString serverId, QString displayName) = 0;
    virtual QCoro::Task<void> clearMemberProfile(QString serverId) = 0;
    virtual QCoro::Task<void> clearMemberAvatar(QString serverId) = 0;
    // The new avatar's hash.
    virtual QCoro::Task<QString> uploadMemberAvatar(QString serverId, QByteArray jpegBytes) = 0;
};

// The selected community server's base URL (read, not watched), "" when none is selected; views
// build absolute addresses of the selected server's media (custom emoji images) from it.
inline QString activeCsBaseUrlOf(Ref& ref)
{
    return activeCsBaseUrl(ref);
}

} // namespace ch
