/*
 * Declares the ServerApi implementation that works over HTTP: reading and changing servers,
 * invites, roles, categories, bans, emojis and member profiles. It holds two guarded clients,
 * global_ and cs_, and a resolver for base addresses, all handed in at construction. Calls return
 * a QCoro::Task, and the value or the exception comes out when that task is awaited. The class
 * overrides an interface, so a changed signature here has to change in ServerApi too.
 */
#pragma once

#include "core/api/ServerApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"
#include "core/state/FutureProvider.h"

#include <memory>

namespace ch {

// Strings, lists and update records are taken by value because a coroutine keeps such parameters
// in its own frame, where they survive a suspension. A reference to a caller's temporary would
// dangle by then.
class RealServerApi final : public ServerApi {
public:
    // Both clients have the same type, so swapping them still compiles. The order here is global,
    // then cs, while RealSoundboardApi takes cs first.
    RealServerApi(GuardedHttpClient global, GuardedHttpClient cs, BaseUrlResolver resolver);

    QCoro::Task<QList<Server>> getServers() override;
    QCoro::Task<ServerLookupResult> lookupServer(QString handle) override;
    QCoro::Task<InvitePreview> getServerPreviewByToken(QString handle) override;
    QCoro::Task<InvitePreview> getInvitePreview(QString code) override;
    QCoro::Task<InvitePreview> resolveInvite(QString code) override;
    // A default argument is chosen by the static type of the caller's pointer, not by the override
    // that runs. Keep it equal to the one in ServerApi, or the same call means two things.
    QCoro::Task<qint64> getMyPermissions(QString serverId, std::optional<QString> csUrl = std::nullopt) override;
    QCoro::Task<HeldRoles> getMyRoles() override;
    QCoro::Task<QList<Member>> getMembers(QString serverId) override;
    QCoro::Task<QList<Role>> getRoles(QString serverId) override;
    QCoro::Task<QList<ChannelCategory>> getCategories(QString serverId) override;
    QCoro::Task<QList<Ban>> listBans(QString serverId) override;
    QCoro::Task<QList<CustomEmojiRef>> listEmojis(QString serverId) override;
    QCoro::Task<QList<CustomEmojiRef>> meUsableEmojis() override;
    QCoro::Task<MentionPermissionMatrix> getMentionPermissions(QString serverId) override;
    QCoro::Task<MentionSelfAllowance> getMentionPermissionsSelf(QString serverId) override;
    QCoro::Task<std::optional<MemberAvatarUrls>> getMemberAvatarUrls(QString serverId, QString userId) override;

    // Both limits are optional ints, so mind the order: 3600 and 5 mean one hour and five uses. An
    // unset limit is a different input from 0.
    QCoro::Task<QString> createInvite(QString serverId, std::optional<int> expiresInSeconds,
                                      std::optional<int> maxUses) override;
    QCoro::Task<Server> updateServer(QString serverId, ServerUpdate update) override;
    QCoro::Task<CreatedGuild> createGuild(QString name, std::optional<QString> description) override;
    QCoro::Task<void> deleteServer(QString serverId) override;
    QCoro::Task<ServerIconUploadResult> uploadServerIcon(QString serverId, QByteArray jpegBytes) override;
    QCoro::Task<void> joinByServerId(QString serverId, std::optional<QString> inviteCode) override;
    QCoro::Task<ImportResult> importDiscordServer(QString templateUrl) override;
    QCoro::Task<void> leaveServer(QString serverId) override;

    QCoro::Task<ChannelCategory> createCategory(QString serverId, QString name, int position) override;
    QCoro::Task<ChannelCategory> updateCategory(QString categoryId, CategoryUpdate update) override;
    QCoro::Task<void> deleteCategory(QString categoryId) override;
    QCoro::Task<void> updateChannelPositions(QString serverId, QList<ChannelPositionEntry> entries) override;

    QCoro::Task<Role> createRole(QString serverId, QString name) override;
    // The permissions value is a plain qint64 and cannot be left out. A caller that changes just a
    // field of the update must still pass the value the role is to have.
    QCoro::Task<Role> updateRole(QString roleId, qint64 permissions, RoleUpdate update = {}) override;
    QCoro::Task<void> deleteRole(QString roleId) override;
    QCoro::Task<void> updateRolePositions(QString serverId, QList<RolePositionEntry> entries) override;
    QCoro::Task<void> assignRole(QString serverId, QString userId, QString roleId) override;

    QCoro::Task<EmojiUploadToken> emojiUploadToken(QString serverId, QString contentType, qint64 sizeBytes) override;
    // No image bytes pass through here: emojiUploadToken takes a type and a size, and this call
    // takes a stagingKey. Mind the two bools as well, since swapping them compiles.
    QCoro::Task<EmojiFinalizeResult> createEmoji(QString serverId, bool animated, QString name, bool removeBackground,
                                                 QString stagingKey) override;
    QCoro::Task<void> acceptEmoji(QString serverId, QString emojiId) override;
    QCoro::Task<void> deleteEmoji(QString serverId, QString emojiId) override;

    QCoro::Task<void> putMentionPermissions(QString serverId, QList<MentionPermissionTargetRef> targets) override;

    QCoro::Task<void> banMember(QString serverId, QString userId) override;
    QCoro::Task<void> unbanMember(QString serverId, QString userId) override;
    QCoro::Task<void> kickMember(QString serverId, QString userId) override;

    QCoro::Task<void> setMemberProfile(QString serverId, QString displayName) override;
    QCoro::Task<void> clearMemberProfile(QString serverId) override;
    QCoro::Task<void> clearMemberAvatar(QString serverId) override;
    QCoro::Task<QString> uploadMemberAvatar(QString serverId, QByteArray jpegBytes) override;

    // The receive time-out of the template import: the import runs on the service while we wait.
    static constexpr Milliseconds importReceiveTimeout{130000};

private:
    GuardedHttpClient global_;
    GuardedHttpClient cs_;
    BaseUrlResolver resolver_;
};

// The emoji the signed-in user may use on any server (for the composer). Never fails: a failure
// is logged and gives the empty list. Disposed when nothing watches it.
extern const FutureProvider<QList<CustomEmojiRef>> usableEmojisProvider;

} // namespace ch
