/*
 * Presents a server's roles from the settings store, sorted for display, and sends new roles and
 * new orders back through the store's notifier. No list is kept here: each read goes to the store
 * and sorts again, and a store subscription tells the view when to read. The selected id is the
 * only view state, and it is checked against the current roles on demand. Requests run detached
 * and touch the model afterwards only if it still exists.
 */
#include "features/servers/RolesTabModel.h"

#include "features/servers/MemberGrouping.h"
#include "features/servers/ServerSettingsState.h"

#include "core/state/DetachedTask.h"
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>

#include <algorithm>

namespace ch {

namespace {

// No value means the request succeeded, and nothing is shown.
void showFailure(const std::optional<QString>& failure)
{
    if (failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions{});
}

} // namespace

RolesTabModel::RolesTabModel(QObject* parent) : RolesTabModel(ProviderContainer::app(), parent) {}

RolesTabModel::RolesTabModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container) {}

void RolesTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    // Releases the old server's subscription before a new one is made; with an empty id none
    // replaces it.
    store_ = {};
    if (!serverId.isEmpty())
        store_ = container_->listen(serverSettingsProvider(serverId), [this](const auto*, const auto&) {
            emit rolesChanged();
            // Whether the selection is valid depends on the roles, so a store change, such as the
            // selected role vanishing, must announce it too.
            emit selectionChanged();
        });
    emit serverIdChanged();
    emit rolesChanged();
    emit selectionChanged();
}

QList<Role> RolesTabModel::storeRoles() const
{
    return serverId_.isEmpty() ? QList<Role>{} : container_->read(serverSettingsProvider(serverId_)).roles;
}

QList<Role> RolesTabModel::displayOrder(QList<Role> roles)
{
    // The sort is stable, so roles at equal positions keep the store's order between reads. It
    // works on the by-value copy and leaves the store's list alone.
    std::stable_sort(roles.begin(), roles.end(), [](const Role& a, const Role& b) { return a.position() > b.position(); });
    return roles;
}

QVariantList RolesTabModel::roles() const
{
    QVariantList out;
    for (const Role& r : displayOrder(storeRoles()))
        out.append(QVariantMap{{QStringLiteral("roleId"), r.roleId()},
                               {QStringLiteral("name"), r.name()},
                               {QStringLiteral("color"), roleColorName(r.color())},
                               {QStringLiteral("isBase"), r.isBase()}});
    return out;
}

bool RolesTabModel::loading() const
{
    // Having no server yet counts as loading, so the view does not take the empty list for a
    // server without roles.
    return serverId_.isEmpty() || container_->read(serverSettingsProvider(serverId_)).isLoading;
}

QString RolesTabModel::loadError() const
{
    if (serverId_.isEmpty())
        return {};
    const ServerSettingsState& s = container_->read(serverSettingsProvider(serverId_));
    // Roles already present hide the error, so a failed reload does not replace a usable list.
    return s.error && s.roles.isEmpty() ? QCoreApplication::translate("RolesTab", "Error loading roles: ") + *s.error : QString();
}

void RolesTabModel::setSelectedRoleId(const QString& id)
{
    if (id == selectedRoleId_)
        return;
    // The id is stored unchecked; hasSelection tells whether it names a role at present.
    selectedRoleId_ = id;
    emit selectionChanged();
}

bool RolesTabModel::hasSelection() const
{
    const QList<Role> all = storeRoles();
    return !selectedRoleId_.isEmpty()
           && std::any_of(all.begin(), all.end(), [&](const Role& r) { return r.roleId() == selectedRoleId_; });
}

void RolesTabModel::createRole(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && !serverId_.isEmpty())
        startDetached(runCreate(trimmed));
}

QCoro::Task<void> RolesTabModel::runCreate(QString name)
{
    const AliveToken alive = alive_.token();
    const std::optional<QString> failure =
        co_await container_->read(serverSettingsProvider(serverId_).notifier()).createRole(name);
    // A failure that arrives after the model has gone is dropped without a message.
    if (alive)
        showFailure(failure);
}

void RolesTabModel::moveRole(int from, int to)
{
    // The indexes refer to the displayed order, so the same sort is applied before moving.
    QList<Role> ordered = displayOrder(storeRoles());
    // QList::move needs both indexes in range, and a move onto itself would send an unchanged
    // order.
    if (from == to || from < 0 || to < 0 || from >= ordered.size() || to >= ordered.size())
        return;
    // With A, B, C, moving 0 to 2 gives B, C, A. Only this copy changes; the view shows the new
    // order once the store has it.
    ordered.move(from, to);
    startDetached(runReorder(ordered));
}

QCoro::Task<void> RolesTabModel::runReorder(QList<Role> topFirst)
{
    const AliveToken alive = alive_.token();
    const std::optional<QString> failure =
        co_await container_->read(serverSettingsProvider(serverId_).notifier()).reorderRoles(std::move(topFirst));
    if (alive)
        showFailure(failure);
}

} // namespace ch
