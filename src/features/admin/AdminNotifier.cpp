/*
 * Holds the admin console's state and changes it by calling AdminApi. A load publishes a loading
 * flag, awaits its request, then publishes either the data or an error text; user and server
 * actions go through runAction and reload their list on success. Every change starts from a fresh
 * state().next(), because other coroutines may have published while this one was suspended. For
 * the same reason each coroutine takes an alive token before its first await and checks it before
 * touching members again. Separately, status events of the global gateway client are merged into
 * the server health list.
 */
#include "features/admin/AdminNotifier.h"

#include "features/admin/AdminLog.h"

#include "core/api/AdminApi.h"
#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/websocket/GatewayProviders.h"
#include "core/websocket/QorGatewayClient.h"
#include "models/DataError.h"

#include <QDateTime>

namespace ch {

Q_LOGGING_CATEGORY(lcAdmin, "corvidhall.admin")

namespace {

// An exception from fromJson on one object leaves the loop and drops what was read so far, so a
// caller gets the whole list or none of it.
template <class R>
QList<R> readAll(const QList<QJsonObject>& objects)
{
    QList<R> out;
    out.reserve(objects.size());
    for (const QJsonObject& o : objects)
        out.append(R::fromJson(o));
    return out;
}

} // namespace

// Turns a caught exception into text for the state's error fields by throwing it again and
// matching its type. Handlers are tried in order, so the general std::exception one stays below
// the specific ones. A null pointer skips the throw and gives "unknown error", as does an
// exception of a foreign type.
QString adminFailureText(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        return e.toString();
    } catch (const DataError& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

namespace detail {
std::unique_ptr<AdminNotifier> buildAdminNotifier(Ref& ref)
{
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(7, QStringLiteral("adminProvider"), [](ProviderContainer& c) { c.invalidate(adminProvider); });
    // The value is not used; watching it makes a change of user build a new notifier, which starts
    // from an empty AdminState.
    ref.watch(currentUserIdProvider);
    return std::make_unique<AdminNotifier>(ref);
}
} // namespace detail

AdminNotifier::AdminNotifier(Ref& ref) : Notifier(AdminState{}), ref_(ref)
{
    // The listener captures this notifier, so it has to be cancelled when the notifier is
    // disposed.
    ref.onDispose([this] { events_.cancel(); });
    // Follows the global gateway client, also when a token change replaces it.
    ref.listen(qorGatewayClientProvider,
               [this](const std::shared_ptr<QorGatewayClient>*, const std::shared_ptr<QorGatewayClient>& client) {
                   follow(client);
               });
    // Attaches to the client that is there already; the callback above serves its replacements.
    follow(ref.read(qorGatewayClientProvider));
}

void AdminNotifier::follow(const std::shared_ptr<QorGatewayClient>& client)
{
    // Cancelled before the null check, so no listening to a former client remains even when there
    // is no new one.
    events_.cancel();
    if (!client)
        return;
    events_ = client->events().listen([this](const GatewayEvent& e) {
        if (const auto* status = std::get_if<ServerStatusUpdateEvent>(&e))
            onServerStatusUpdate(*status);
    });
}

// Returns a changed copy and leaves its input alone. For server s2 with status "offline" and a
// ping of 40, the s2 entry becomes "unhealthy" with pingMs 40 and no new lastPingAt, while the
// others stay as they are. The comparison is exact, so any text but "online" counts as unhealthy.
// An event for an unlisted server changes no entry.
QList<ServerHealth> withServerStatus(const QList<ServerHealth>& health, const ServerStatusUpdateEvent& event,
                                     const QDateTime& now)
{
    QList<ServerHealth> out = health;
    const bool online = event.status == QLatin1String("online");
    for (ServerHealth& h : out) {
        if (h.serverId() != event.serverId)
            continue;
        ServerHealth::Changes c;
        c.healthStatus = online ? QStringLiteral("healthy") : QStringLiteral("unhealthy");
        if (online)
            c.lastPingAt = DateTime::fromQDateTime(now);
        if (event.pingMs)
            c.pingMs = qint64(*event.pingMs);
        h = h.copyWith(c);
    }
    return out;
}

// Entries are only updated, never added: until the health list has been loaded it is empty and
// stays empty here.
void AdminNotifier::onServerStatusUpdate(const ServerStatusUpdateEvent& event)
{
    AdminState n = state().next();
    n.serversHealth = withServerStatus(n.serversHealth, event, QDateTime::currentDateTimeUtc());
    setState(std::move(n));
}

// Gives the caller an object of its own, which must be kept until the request made through it has
// finished.
std::unique_ptr<AdminApi> AdminNotifier::api()
{
    return ref_.read(apiClientProvider)->admin();
}

QCoro::Task<void> AdminNotifier::loadMetrics()
{
    // Taken while the notifier surely exists. After the await it may be gone, and this local in
    // the coroutine frame is then the one thing that can tell.
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    n.isLoading = true;
    n.metricsError.reset();
    setState(std::move(n));
    std::exception_ptr failure;
    std::optional<AdminMetrics> metrics;
    try {
        std::unique_ptr<AdminApi> admin = api();
        metrics = AdminMetrics::fromJson(co_await admin->getMetrics());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // Taken anew, since the earlier n was moved away and the state may have changed during the
    // request.
    n = state().next();
    n.isLoading = false;
    // On failure the metrics loaded before stay in place beside the error text.
    if (metrics)
        n.metrics = metrics;
    else
        n.metricsError = adminFailureText(failure);
    setState(std::move(n));
}

QCoro::Task<void> AdminNotifier::loadUsers(std::optional<QString> search)
{
    const AliveToken alive = aliveToken();
    // Numbers the loads. If a search for "a" gets 1 and one for "ab" gets 2, the answer to 1 finds
    // the counter at 2 and is dropped, leaving the loading flag for load 2 to clear.
    const quint64 generation = ++usersGeneration_;
    AdminState n = state().next();
    n.isLoading = true;
    n.usersError.reset();
    setState(std::move(n));
    std::exception_ptr failure;
    std::optional<QList<User>> users;
    try {
        std::unique_ptr<AdminApi> admin = api();
        users = co_await admin->listUsers(search);
    } catch (...) {
        failure = std::current_exception();
    }
    // An older search answering after a newer one started would put the wrong list under the
    // field: only the newest load's answer counts.
    if (!alive || generation != usersGeneration_)
        co_return;
    n = state().next();
    n.isLoading = false;
    if (users)
        n.users = *users;
    else
        n.usersError = adminFailureText(failure);
    setState(std::move(n));
}

QCoro::Task<std::optional<UserSessionsPage>> AdminNotifier::loadUserSessions(QString userId)
{
    // A cached page is returned without a request or a state change. It stays cached until one of
    // the revoke methods succeeds for that user.
    if (const auto it = state().userSessionsCache.constFind(userId); it != state().userSessionsCache.cend())
        co_return *it;
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    n.isLoadingSessionsAction = true;
    n.sessionsError.reset();
    setState(std::move(n));
    std::exception_ptr failure;
    std::optional<UserSessionsPage> page;
    try {
        std::unique_ptr<AdminApi> admin = api();
        page = UserSessionsPage::fromJson(co_await admin->getUserSessions(userId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    n = state().next();
    n.isLoadingSessionsAction = false;
    if (page) {
        // A second load for the same user may have filled the entry during the await; the entry
        // that came first stays, while this call still returns its own page.
        if (!n.userSessionsCache.contains(userId))
            n.userSessionsCache.insert(userId, *page);
        n.sessionsError.reset();
    } else {
        n.sessionsError = adminFailureText(failure);
    }
    setState(std::move(n));
    co_return page;
}

namespace {
// Without a session id, revokes all of the user's sessions. The parameters are taken by value so
// that the API object and the ids live in this coroutine's frame until the request ends.
QCoro::Task<void> revokeOne(std::unique_ptr<AdminApi> admin, QString userId, std::optional<QString> sessionId)
{
    if (sessionId)
        co_await admin->revokeUserSession(userId, *sessionId);
    else
        co_await admin->revokeAllUserSessions(userId);
}
} // namespace

QCoro::Task<bool> AdminNotifier::revokeUserSession(QString userId, QString sessionId)
{
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    n.isLoadingSessionsAction = true;
    setState(std::move(n));
    std::exception_ptr failure;
    try {
        co_await revokeOne(api(), userId, sessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    // False here does not mean that the request failed, only that there is no state left to
    // update.
    if (!alive)
        co_return false;
    n = state().next();
    n.isLoadingSessionsAction = false;
    if (failure) {
        n.sessionsError = adminFailureText(failure);
    } else {
        // Drops the user's cached page, which still lists the revoked session, so the next
        // loadUserSessions asks the server again.
        n.userSessionsCache.remove(userId);
        n.sessionsError.reset();
    }
    setState(std::move(n));
    co_return !failure;
}

QCoro::Task<bool> AdminNotifier::revokeAllUserSessions(QString userId)
{
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    n.isLoadingSessionsAction = true;
    setState(std::move(n));
    std::exception_ptr failure;
    try {
        co_await revokeOne(api(), userId, std::nullopt);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    n = state().next();
    n.isLoadingSessionsAction = false;
    if (failure) {
        n.sessionsError = adminFailureText(failure);
    } else {
        // The cache holds one page per user, so removing this key is enough and other users' pages
        // stay.
        n.userSessionsCache.remove(userId);
        n.sessionsError.reset();
    }
    setState(std::move(n));
    co_return !failure;
}

// Awaits an action already created by the caller and writes a failure to the field that the member
// pointer names, such as usersError for the user actions. Success publishes nothing, so clearing
// an older error is left to the reload that follows. True means that the action succeeded and the
// notifier still exists.
QCoro::Task<bool> AdminNotifier::runAction(QCoro::Task<void> action, std::optional<QString> AdminState::*error)
{
    const AliveToken alive = aliveToken();
    std::exception_ptr failure;
    try {
        co_await std::move(action);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    if (failure) {
        AdminState n = state().next();
        n.*error = adminFailureText(failure);
        setState(std::move(n));
    }
    co_return !failure;
}

namespace {
// Holds the area object while its request runs.
template <class Call>
QCoro::Task<void> on(std::unique_ptr<AdminApi> admin, Call call)
{
    // The callable is a copy in this frame too, so the ids it captured outlast the request that
    // may refer to them.
    co_await call(*admin);
}
} // namespace

QCoro::Task<void> AdminNotifier::banUser(QString userId, std::optional<QString> reason)
{
    const AliveToken alive = aliveToken();
    auto call = [userId, reason](AdminApi& a) { return a.banUser(userId, reason); };
    // The list is fetched again instead of being edited here, and that load also clears an older
    // usersError. After a failed ban there is no reload, so the error just recorded stays visible.
    if (co_await runAction(on(api(), call), &AdminState::usersError) && alive)
        co_await loadUsers();
}

QCoro::Task<void> AdminNotifier::unbanUser(QString userId)
{
    const AliveToken alive = aliveToken();
    auto call = [userId](AdminApi& a) { return a.unbanUser(userId); };
    if (co_await runAction(on(api(), call), &AdminState::usersError) && alive)
        co_await loadUsers();
}

QCoro::Task<void> AdminNotifier::deleteUser(QString userId)
{
    const AliveToken alive = aliveToken();
    auto call = [userId](AdminApi& a) { return a.deleteUser(userId); };
    if (co_await runAction(on(api(), call), &AdminState::usersError) && alive)
        co_await loadUsers();
}

// Follows the same steps as deleteUser but sends a different API request.
QCoro::Task<void> AdminNotifier::eraseUser(QString userId)
{
    const AliveToken alive = aliveToken();
    auto call = [userId](AdminApi& a) { return a.eraseUser(userId); };
    if (co_await runAction(on(api(), call), &AdminState::usersError) && alive)
        co_await loadUsers();
}

QCoro::Task<void> AdminNotifier::makeAdmin(QString userId)
{
    const AliveToken alive = aliveToken();
    auto call = [userId](AdminApi& a) { return a.makeAdmin(userId); };
    if (co_await runAction(on(api(), call), &AdminState::usersError) && alive)
        co_await loadUsers();
}

QCoro::Task<void> AdminNotifier::removeAdmin(QString userId)
{
    const AliveToken alive = aliveToken();
    auto call = [userId](AdminApi& a) { return a.removeAdmin(userId); };
    if (co_await runAction(on(api(), call), &AdminState::usersError) && alive)
        co_await loadUsers();
}

QCoro::Task<void> AdminNotifier::loadServers()
{
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    n.isLoading = true;
    n.serversError.reset();
    setState(std::move(n));
    std::exception_ptr failure;
    std::optional<QList<Server>> servers;
    try {
        std::unique_ptr<AdminApi> admin = api();
        servers = co_await admin->listServers();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    n = state().next();
    n.isLoading = false;
    if (servers)
        n.servers = *servers;
    else
        n.serversError = adminFailureText(failure);
    setState(std::move(n));
    // Runs after the list has been published and its loading flag cleared, so slow health data
    // does not hold the list back. A failed list load skips it.
    if (servers)
        co_await loadServersHealth();
}

QCoro::Task<void> AdminNotifier::loadServersHealth()
{
    const AliveToken alive = aliveToken();
    std::optional<QList<ServerHealth>> health;
    try {
        std::unique_ptr<AdminApi> admin = api();
        health = readAll<ServerHealth>(co_await admin->getServersHealth());
    } catch (...) {
        // Health is a garnish: a failed load changes nothing and records nothing.
    }
    if (!alive || !health)
        co_return;
    AdminState n = state().next();
    // Replaces the list whole, including what status events had merged into it.
    n.serversHealth = *health;
    setState(std::move(n));
}

QCoro::Task<void> AdminNotifier::toggleServer(QString serverId, bool active)
{
    const AliveToken alive = aliveToken();
    auto call = [serverId, active](AdminApi& a) { return a.toggleServer(serverId, active); };
    // The new active flag is not set locally; it shows once the reloaded list arrives.
    if (co_await runAction(on(api(), call), &AdminState::serversError) && alive)
        co_await loadServers();
}

QCoro::Task<void> AdminNotifier::deleteServer(QString serverId, std::optional<QString> reason)
{
    const AliveToken alive = aliveToken();
    auto call = [serverId, reason](AdminApi& a) { return a.deleteServer(serverId, reason); };
    if (co_await runAction(on(api(), call), &AdminState::serversError) && alive)
        co_await loadServers();
}

QCoro::Task<void> AdminNotifier::loadStorage(std::optional<QString> uploader)
{
    const AliveToken alive = aliveToken();
    // Blank input counts as no filter: " bob " becomes "bob", while spaces alone become empty text
    // and leave storageUploader unset.
    const QString filter = uploader.value_or(QString()).trimmed();
    AdminState n = state().next();
    n.isLoading = true;
    n.storageError.reset();
    n.storageUploader = filter.isEmpty() ? std::nullopt : std::optional<QString>(filter);
    setState(std::move(n));

    // The three at once; the first failure to occur is the one recorded.
    std::unique_ptr<AdminApi> a1 = api();
    std::unique_ptr<AdminApi> a2 = api();
    std::unique_ptr<AdminApi> a3 = api();
    // QCoro tasks start running when they are created, so making all three before the first await
    // lets the requests overlap. The attachments request takes no uploader filter.
    QCoro::Task<QList<QJsonObject>> storageTask = a1->listStorage(filter);
    QCoro::Task<QList<QJsonObject>> csTask = a2->getCsStorageOverview(filter);
    QCoro::Task<QList<QJsonObject>> attachmentsTask = a3->listAttachments();
    std::exception_ptr failure;
    QList<StorageStats> storage;
    QList<CsClusterStorage> cs;
    QList<AdminAttachment> attachments;
    try {
        storage = readAll<StorageStats>(co_await std::move(storageTask));
    } catch (...) {
        failure = std::current_exception();
    }
    // Awaited even if the first request failed, because a1, a2 and a3 must stay alive until their
    // requests are done.
    try {
        cs = readAll<CsClusterStorage>(co_await std::move(csTask));
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        attachments = readAll<AdminAttachment>(co_await std::move(attachmentsTask));
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!alive)
        co_return;
    n = state().next();
    n.isLoading = false;
    // All or nothing: one failed request leaves the three earlier lists unchanged, so they do not
    // come from different loads.
    if (failure) {
        n.storageError = adminFailureText(failure);
    } else {
        n.storage = storage;
        n.csStorage = cs;
        n.attachments = attachments;
    }
    setState(std::move(n));
}

// Loads the first page or the next one. A refresh asks from offset 0 and replaces the entries;
// otherwise the number already held is the offset, so with 50 entries the request starts at 50 and
// its result is appended.
QCoro::Task<void> AdminNotifier::loadAuditLog(bool refresh)
{
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    if (refresh) {
        n.isLoading = true;
        n.auditLogsError.reset();
    } else if (!n.auditLogs.isEmpty()) {
        n.isLoadingMoreAudit = true;
    } else {
        n.isLoading = true;
    }
    // Computed before n is moved into setState, after which its list can no longer be relied on.
    const int offset = refresh ? 0 : int(n.auditLogs.size());
    setState(std::move(n));
    std::exception_ptr failure;
    std::optional<AuditLogPage> page;
    try {
        std::unique_ptr<AdminApi> admin = api();
        page = AuditLogPage::fromJson(co_await admin->getAuditLog(offset));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    n = state().next();
    // Clears both flags, whichever of them this call had set.
    n.isLoading = false;
    n.isLoadingMoreAudit = false;
    if (page) {
        if (refresh)
            n.auditLogs = page->entries();
        else
            n.auditLogs.append(page->entries());
        n.auditLogTotal = page->total();
        n.auditLogsError.reset();
    } else {
        // Entries already loaded are kept, so a later call without refresh asks from the same
        // offset again.
        n.auditLogsError = adminFailureText(failure);
    }
    setState(std::move(n));
}

QCoro::Task<void> AdminNotifier::loadRateLimits()
{
    const AliveToken alive = aliveToken();
    AdminState n = state().next();
    n.isLoading = true;
    setState(std::move(n));
    std::exception_ptr failure;
    std::optional<QList<RateLimitEntry>> entries;
    try {
        std::unique_ptr<AdminApi> admin = api();
        entries = readAll<RateLimitEntry>(co_await admin->getRateLimits());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    n = state().next();
    n.isLoading = false;
    // A failure keeps the entries from the last successful load.
    if (entries)
        n.rateLimits = *entries;
    else
        n.rateLimitsError = adminFailureText(failure);
    setState(std::move(n));
}

QCoro::Task<bool> AdminNotifier::clearRateLimit(QString ip)
{
    const AliveToken alive = aliveToken();
    try {
        std::unique_ptr<AdminApi> admin = api();
        co_await admin->clearRateLimit(ip);
    } catch (...) {
        // The failure goes to the debug log only and no error field is set, so the caller has to
        // act on the returned false.
        qCDebug(lcAdmin).noquote() << "[AdminNotifier] clearRateLimit failed: " + adminFailureText(std::current_exception());
        co_return false;
    }
    if (!alive)
        co_return false;
    AdminState n = state().next();
    // Removes every entry of that address locally, which spares a reload.
    n.rateLimits.removeIf([&](const RateLimitEntry& e) { return e.ip == ip; });
    setState(std::move(n));
    co_return true;
}

} // namespace ch
