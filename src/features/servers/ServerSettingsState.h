#pragma once

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"
#include "models/Server.h"
#include "models/ServerRecords.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ch {

class CsGatewayClient;
class ServerApi;

// The roles, members, bans and own permission bits of one server, as the settings views, the
// member panel, the member avatars and the per-server profile read them. `error` is the problem
// text of the last load ("roles: …", "members: …", joined by " | "); the next change clears it.
struct ServerSettingsState {
    bool isLoading = true;
    QList<Role> roles;
    QList<Member> members;
    QList<Ban> bans;
    qint64 permissions = 0;
    std::optional<QString> error;

    // The first member with that user id, or null.
    const Member* findMember(const QString& userId) const;
    bool operator==(const ServerSettingsState&) const = default;
};

// Loads the server's roles, members and the user's bits from the selected community server right
// after it is made, keeps them current from the member and role events of the active
// community-server gateway (following that client when it is replaced), and loads again on every
// reconnect and on a role update that asks for it. Operations change the state only after the
// server accepted them.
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

    // The same contract: a lifted ban leaves `bans`; a created role is appended; an updated role
    // replaces the one with its id; a deleted role leaves `roles` (the members keep its id until
    // the server's delete event).
    QCoro::Task<std::optional<QString>> unbanMember(QString userId);
    QCoro::Task<std::optional<QString>> createRole(QString name);
    QCoro::Task<std::optional<QString>> updateRole(QString roleId, QString name, qint64 color, qint64 permissions,
                                                   bool mentionable);
    QCoro::Task<std::optional<QString>> deleteRole(QString roleId);

    // Fills `bans`; a failure keeps the old list.
    QCoro::Task<void> loadBans();

    // Shows the roles in the order of `topFirst` at once, each with the position that keeps it
    // there, and sends those positions. A refusal loads the server's order again and answers the
    // failure's text.
    QCoro::Task<std::optional<QString>> reorderRoles(QList<Role> topFirst);

private:
    void follow(const std::shared_ptr<CsGatewayClient>& client);
    void onEvent(const GatewayEvent& event);
    QCoro::Task<std::optional<QString>> removeMember(QString userId, bool ban);
    std::unique_ptr<ServerApi> api() const;
    // Replaces the state with `change` applied to a copy whose load problem text is cleared.
    void apply(const std::function<void(ServerSettingsState&)>& change);

    Ref& ref_;
    QString serverId_;
    bool loading_ = false;
    bool loadAgain_ = false;
    Subscription events_;
    Subscription connection_;
};

namespace detail {
std::unique_ptr<ServerSettingsNotifier> buildServerSettingsNotifier(Ref& ref, const QString& serverId);
}

// Made when first watched and disposed when nothing watches it.
inline const NotifierFamily<ServerSettingsNotifier, QString> serverSettingsProvider{
    "serverSettingsProvider", &detail::buildServerSettingsNotifier};

} // namespace ch
