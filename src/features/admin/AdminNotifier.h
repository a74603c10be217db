#pragma once

#include "features/admin/AdminState.h"

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace ch {

class AdminApi;
class QorGatewayClient;

// The operators' console store over the admin REST area, patched live from the global gateway's
// server-status events. No operation throws: every failure ends in the state (the rate-limit
// unblock only logs). Each request reads the REST client at the moment it is sent.
class AdminNotifier final : public Notifier<AdminState> {
    Q_OBJECT
public:
    explicit AdminNotifier(Ref& ref);

    QCoro::Task<void> loadMetrics();
    // An answer that arrives after a newer users load started is dropped.
    QCoro::Task<void> loadUsers(std::optional<QString> search = std::nullopt);
    // A user already in the cache is answered from it, without a request.
    QCoro::Task<std::optional<UserSessionsPage>> loadUserSessions(QString userId);
    QCoro::Task<bool> revokeUserSession(QString userId, QString sessionId);
    QCoro::Task<bool> revokeAllUserSessions(QString userId);
    QCoro::Task<void> banUser(QString userId, std::optional<QString> reason);
    QCoro::Task<void> unbanUser(QString userId);
    QCoro::Task<void> deleteUser(QString userId);
    QCoro::Task<void> eraseUser(QString userId);
    QCoro::Task<void> makeAdmin(QString userId);
    QCoro::Task<void> removeAdmin(QString userId);
    QCoro::Task<void> loadServers();
    QCoro::Task<void> loadServersHealth();
    QCoro::Task<void> toggleServer(QString serverId, bool active);
    QCoro::Task<void> deleteServer(QString serverId, std::optional<QString> reason);
    QCoro::Task<void> loadStorage(std::optional<QString> uploader = std::nullopt);
    QCoro::Task<void> loadAuditLog(bool refresh = false);
    QCoro::Task<void> loadRateLimits();
    // True when the block was lifted; a failure is only logged and leaves the list alone.
    QCoro::Task<bool> clearRateLimit(QString ip);


private:
    void follow(const std::shared_ptr<QorGatewayClient>& client);
    void onServerStatusUpdate(const ServerStatusUpdateEvent& event);
    std::unique_ptr<AdminApi> api();
    // Runs a user or server action; success reloads that list, failure lands in `error`.
    QCoro::Task<bool> runAction(QCoro::Task<void> action, std::optional<QString> AdminState::*error);

    Ref& ref_;
    Subscription events_;
    quint64 usersGeneration_ = 0;
};

// The health list after one server-status event: the entries of that server become "healthy"
// with `now` as their ping time when the status is exactly "online", else "unhealthy" with their
// ping time kept; a ping in the event replaces theirs. Events never add entries.
QList<ServerHealth> withServerStatus(const QList<ServerHealth>& health, const ServerStatusUpdateEvent& event,
                                     const QDateTime& now);

// The text an error field of the state holds: a REST failure's text form, a reply that does not
// parse by its own description.
QString adminFailureText(const std::exception_ptr& failure);

namespace detail {
std::unique_ptr<AdminNotifier> buildAdminNotifier(Ref& ref);
}

// Kept for the life of the container; rebuilt when the signed-in user id changes; the per-user
// session reset invalidates it.
inline const NotifierProvider<AdminNotifier> adminProvider{"adminProvider", &detail::buildAdminNotifier};

} // namespace ch
