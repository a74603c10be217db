/*
 * Combines the shared admin state with three local settings, the search text, active filter and
 * sort key, into card rows. A state change and a filter change both end in stateUpdated(), which
 * has rowsFor() build the full row list and applies it to cards_. Loads and server actions run as
 * guarded tasks on the notifier, and their outcome is read back from the admin state, not from a
 * return value.
 */
#include "features/admin/GuildsModel.h"

#include "features/admin/ServerCardRules.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/state/Clock.h"
#include "core/ui/ViewRoutines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace ch {

using namespace std::chrono_literals;

// These role names pair by position with the values listed in rowsFor(), so a role added, removed
// or moved here needs the same change there.
GuildsModel::GuildsModel(QObject* parent)
    : AdminStateView(parent),
      cards_({"serverId", "name", "csUrl", "healthText", "healthColor", "pingText", "pingColor", "pingStale", "active",
              "members", "clusterText", "clusterColor", "hostText", "hostColor", "nodesText", "handle", "vanitySlug"})
{
}

QString GuildsModel::phase()
{
    // Spinner and failure appear only while no server is held. Once there are cards, a reload or a
    // failed refresh keeps the list on screen. With nothing held, loading is tested first, so a
    // retry after an error shows the spinner.
    const AdminState& s = state();
    if (s.isLoading && s.servers.isEmpty())
        return QStringLiteral("spinner");
    if (s.serversError && s.servers.isEmpty())
        return QStringLiteral("failed");
    return QStringLiteral("list");
}

QString GuildsModel::error()
{
    return state().serversError.value_or(QString());
}

void GuildsModel::setSearch(const QString& search)
{
    if (search_ == search)
        return;
    search_ = search;
    emit filtersChanged();
    stateUpdated();
}

QString GuildsModel::activeFilter() const
{
    // No value means no filter; true and false each select one side.
    if (!active_)
        return QStringLiteral("all");
    return *active_ ? QStringLiteral("active") : QStringLiteral("inactive");
}

void GuildsModel::setActiveFilter(const QString& filter)
{
    // Text other than "all" or "active" counts as inactive.
    const std::optional<bool> next =
        filter == QLatin1String("all") ? std::nullopt : std::optional<bool>(filter == QLatin1String("active"));
    // An empty optional differs from one holding false, so going from "all" to "inactive" is a
    // change.
    if (next == active_)
        return;
    active_ = next;
    emit filtersChanged();
    stateUpdated();
}

void GuildsModel::setSortKey(const QString& key)
{
    if (sortKey_ == key)
        return;
    sortKey_ = key;
    emit filtersChanged();
    stateUpdated();
}

void GuildsModel::firstLoad()
{
    if (!container())
        return;
    startGuarded(notifier().loadServers());
    startGuarded(notifier().loadServersHealth());
    // A repeated first load would otherwise leave two timers fetching health side by side.
    if (healthTimer_)
        healthTimer_->stop();
    healthTimer_ = Clock::instance().periodic(300s, this, [this] {
        if (container())
            startGuarded(notifier().loadServersHealth());
    });
}

void GuildsModel::reload()
{
    if (container())
        startGuarded(notifier().loadServers());
}

void GuildsModel::stateUpdated()
{
    cards_.apply(rowsFor(state(), search_, active_, sortKey_, Clock::instance().now()));
}

QList<KeyedRow> GuildsModel::rowsFor(const AdminState& s, const QString& search, std::optional<bool> active,
                                     const QString& sortKey, const QDateTime& now)
{
    // The index holds pointers to health entries, so the state must outlive this loop. A server
    // without an entry yields a null pointer, which is passed on to figuresOf().
    const QHash<QString, const ServerHealth*> index = ServerCardRules::healthIndex(s.serversHealth);
    const QList<Server> shown = ServerCardRules::filtered(s.servers, s.serversHealth, search, active, sortKey);
    QList<KeyedRow> rows;
    rows.reserve(shown.size());
    for (const Server& server : shown) {
        const ServerFigures f = ServerCardRules::figuresOf(server, index.value(server.serverId()));
        const Badge health = ServerCardRules::healthBadge(f.status);
        const Badge ping = ServerCardRules::pingBadge(f.lastPing, f.pingMs, now);
        const bool clustered = server.clusterName().has_value();
        // An online server with no host name shows a dash after "host:". The node text is empty
        // for 0 or 1 node, while 3 gives "3 nodes".
        rows.append(KeyedRow{
            server.serverId(),
            {server.serverId(), server.name(), server.csUrl(), health.text, health.color, ping.text, ping.color,
             ServerCardRules::isPingStale(f.lastPing, now), f.active, tr("%1 members").arg(server.memberCount()),
             clustered ? *server.clusterName() : tr("no cluster"),
             clustered ? QStringLiteral("#b9bbbe") : QStringLiteral("#ffb74d"),
             server.isOnline() ? tr("host: %1").arg(server.hostName().value_or(QStringLiteral("—"))) : tr("no live host"),
             server.isOnline() ? QStringLiteral("#00e676") : QStringLiteral("#ed4245"),
             server.nodeCount() > 1 ? tr("%1 nodes").arg(server.nodeCount()) : QString(),
             server.handle().value_or(QString()), server.vanitySlug().value_or(QString())}});
    }
    return rows;
}

void GuildsModel::setActive(const QString& serverId, bool active)
{
    if (container())
        startGuarded(runServerAction(serverId, active, std::nullopt));
}

void GuildsModel::remove(const QString& serverId, const QString& reason)
{
    const QString trimmed = reason.trimmed();
    if (container())
        startGuarded(runServerAction(serverId, std::nullopt, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)));
}

QCoro::Task<void> GuildsModel::runServerAction(QString serverId, std::optional<bool> active, std::optional<QString> reason)
{
    // Either object can be destroyed while the request is pending, so both are tracked and checked
    // after the wait. The id and reason are taken by value for the same reason.
    QPointer<GuildsModel> self(this);
    AdminNotifier& ops = notifier();
    const QPointer<AdminNotifier> alive(&ops);
    // Whether a value is present picks the action, not the value itself: false still switches the
    // server, and only an empty optional deletes it.
    if (active)
        co_await ops.toggleServer(serverId, *active);
    else
        co_await ops.deleteServer(serverId, reason);
    // A refused switch or removal would otherwise look like a slow one.
    if (self && alive && alive->state().serversError)
        ViewRoutines::instance()->showAppSnackBar(*alive->state().serversError, SnackBarOptions::error());
}

void GuildsModel::copyHandle(const QString& handle)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(handle);
    ViewRoutines::instance()->showAppSnackBar(tr("Copied: %1").arg(handle), SnackBarOptions{{}, {}, 2000ms});
}

} // namespace ch
