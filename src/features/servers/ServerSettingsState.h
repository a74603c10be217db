#pragma once

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

class CsGatewayClient;

// The roles, members and own permission bits of one server, as the member panel, the member
// avatars and the per-server profile read them (the server settings views build on it).
struct ServerSettingsState {
    bool isLoading = true;
    QList<Role> roles;
    QList<Member> members;
    qint64 permissions = 0;
    std::optional<QString> error;

    // The first member with that user id, or null.
    const Member* findMember(const QString& userId) const;
    bool operator==(const ServerSettingsState&) const = default;
};

// Loads the server's roles, members and the user's bits from the selected community server right
// after it is made, and keeps them current from the member and role events of the active
// community-server gateway (following that client when it is replaced): profile updates apply
// in place, joins, leaves and role changes reload.
class ServerSettingsNotifier : public Notifier<ServerSettingsState> {
    Q_OBJECT

public:
    ServerSettingsNotifier(Ref& ref, QString serverId);

    // Reloads the three lists; returns at once when a load is running (and loads once more
    // after it). Failures go into the state's error and never reach the caller.
    QCoro::Task<void> load();
    const QString& serverId() const { return serverId_; }

    // Removes the member from the server (kick) or bans them; on success they leave the member
    // list. Answers the failure's text (the service's, else the fallback) and leaves the state as it
    // was on failure; none on success. The caller shows the failure.
    QCoro::Task<std::optional<QString>> kickMember(QString userId);
    QCoro::Task<std::optional<QString>> banMember(QString userId);

private:
    void follow(const std::shared_ptr<CsGatewayClient>& client);
    void onEvent(const GatewayEvent& event);
    void reloadSoon();
    QCoro::Task<std::optional<QString>> removeMember(QString userId, bool ban);

    Ref& ref_;
    QString serverId_;
    bool loading_ = false;
    bool loadAgain_ = false;
    bool reloadPending_ = false;
    Subscription events_;
};

namespace detail {
std::unique_ptr<ServerSettingsNotifier> buildServerSettingsNotifier(Ref& ref, const QString& serverId);
}

// Made when first watched and disposed when nothing watches it.
inline const NotifierFamily<ServerSettingsNotifier, QString> serverSettingsProvider{
    "serverSettingsProvider", &detail::buildServerSettingsNotifier};

} // namespace ch
