/*
 * Connects the shared contracts for moderation, roster and server events to this feature's own
 * providers, so their users need not depend on the server settings directly. The result is a list
 * of overrides to be given to a provider container.
 */
#include "features/servers/ServerContracts.h"

#include "features/common/MemberModerationContract.h"
#include "features/common/ServerEventsContract.h"
#include "features/common/ServerRosterContract.h"
#include "features/servers/ServerGatewayBridge.h"
#include "features/servers/ServerSettingsState.h"

namespace ch {

namespace {

// Forwards each call to the settings notifier of the given server and returns its task as it is,
// adding no state.
class SettingsMemberModeration final : public MemberModeration {
public:
    explicit SettingsMemberModeration(ProviderContainer& container) : container_(container) {}
    QCoro::Task<std::optional<QString>> kickMember(QString serverId, QString userId) override
    {
        return container_.read(serverSettingsProvider(serverId).notifier()).kickMember(std::move(userId));
    }
    QCoro::Task<std::optional<QString>> banMember(QString serverId, QString userId) override
    {
        return container_.read(serverSettingsProvider(serverId).notifier()).banMember(std::move(userId));
    }

private:
    // Held by reference, so the container must outlive this object.
    ProviderContainer& container_;
};

} // namespace

std::vector<Override> serverContracts()
{
    return {
        overrideWith(memberModerationProvider, [](Ref& ref) -> std::shared_ptr<MemberModeration> {
            return std::make_shared<SettingsMemberModeration>(ref.container());
        }),
        overrideWith(sharedServerRosterProvider, [](Ref& ref, const QString& serverId) {
            // Watched rather than read, so the roster is rebuilt when the server's settings
            // change.
            const ServerSettingsState& s = ref.watch(serverSettingsProvider(serverId));
            return ServerRoster{s.roles, s.members};
        }),
        overrideWith(serverEventsFeedProvider, [](Ref& ref) {
            // Watching ties the bridge to the feed's use; the returned true carries no
            // information.
            ref.watch(serverGatewayBridgeProvider);
            return true;
        }),
    };
}

} // namespace ch
