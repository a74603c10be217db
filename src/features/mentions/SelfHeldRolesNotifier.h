#pragma once

#include "core/api/ServerApi.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"
#include "features/common/MentionsContract.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace ch {

class CsGatewayClient;

// The roles the signed-in user holds, per community server: fetched from the selected server's
// backend and kept current from its gateway (the user's own role updates and leaves). Rebuilt,
// from an empty map, when the user or the selected server's gateway client changes. Only servers
// of the selected backend are kept: another backend cannot claim the user's roles elsewhere.
class SelfHeldRolesNotifier final : public Notifier<HeldRoles> {
    Q_OBJECT
public:
    explicit SelfHeldRolesNotifier(Ref& ref);

    // Applies an event as if it came from the selected server's gateway (tests).
    void handleEvent(const GatewayEvent& event);

private:
    QCoro::Task<void> load();
    bool onSelectedBackend(const QString& serverId) const;

    Ref& ref_;
    Subscription events_;
};

namespace detail {
std::unique_ptr<SelfHeldRolesNotifier> buildSelfHeldRoles(Ref& ref);
} // namespace detail

inline const NotifierProvider<SelfHeldRolesNotifier> selfHeldRolesProvider{"selfHeldRolesProvider",
                                                                           &detail::buildSelfHeldRoles};

// The held roles of one server; empty for a server the map does not hold.
inline const ProviderFamily<QSet<QString>, QString> selfHeldRolesInServerProvider{
    "selfHeldRolesInServerProvider",
    [](Ref& ref, const QString& serverId) {
        return ref.watch(selfHeldRolesProvider.select([serverId](const HeldRoles& m) { return m.value(serverId); }));
    },
    KeepAlive};

} // namespace ch
