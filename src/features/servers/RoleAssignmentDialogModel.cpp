/*
 * Backs a dialog that ticks roles and then assigns them to one member of a server. Setting the
 * server takes a copy of its roles from the settings store and clears the ticks; later store
 * changes do not reach that copy. Saving turns the ticks into a list of ids and runs a detached
 * coroutine that awaits one request after another, counting failures as it goes. The end is
 * announced once, after the last request.
 */
#include "features/servers/RoleAssignmentDialogModel.h"

#include "features/servers/MemberGrouping.h"
#include "features/servers/ServerSettingsState.h"

#include "core/api/real/RealApiClient.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QColor>

namespace ch {

RoleAssignmentDialogModel::RoleAssignmentDialogModel(QObject* parent)
    : RoleAssignmentDialogModel(ProviderContainer::app(), parent)
{
}

RoleAssignmentDialogModel::RoleAssignmentDialogModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void RoleAssignmentDialogModel::setServerId(const QString& serverId)
{
    // Setting the same id again returns here, so it neither refreshes the offered roles nor drops
    // the ticks.
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    offered_.clear();
    checked_.clear();
    if (!serverId.isEmpty())
        for (const Role& r : container_->read(serverSettingsProvider(serverId)).roles)
            if (!r.isBase())
                offered_.append(r);
    emit rolesChanged();
}

QVariantList RoleAssignmentDialogModel::roles() const
{
    QVariantList out;
    for (const Role& r : offered_) {
        // An empty colour name means the role has none, so the grey used for member groups stands
        // in.
        const QString color = roleColorName(r.color());
        out.append(QVariantMap{{QStringLiteral("roleId"), r.roleId()},
                               {QStringLiteral("name"), r.name()},
                               {QStringLiteral("color"), color.isEmpty() ? QColor(memberGroupGrey).name() : color},
                               {QStringLiteral("checked"), checked_.contains(r.roleId())}});
    }
    return out;
}

void RoleAssignmentDialogModel::setChecked(const QString& roleId, bool checked)
{
    // Ticks are frozen once a save has begun, and a call that changes nothing emits nothing.
    if (saving_ || checked == checked_.contains(roleId))
        return;
    if (checked)
        checked_.insert(roleId);
    else
        checked_.remove(roleId);
    emit rolesChanged();
}

QString RoleAssignmentDialogModel::failureSummary(int failures, const QString& firstText)
{
    // One failure shows its own text alone; with 3 failures the text starts "3 roles could not be
    // assigned: " and ends with the first one's.
    return failures == 1 ? firstText : QString::number(failures) + QStringLiteral(" roles could not be assigned: ") + firstText;
}

void RoleAssignmentDialogModel::save()
{
    if (saving_)
        return;
    // Set before the coroutine starts, so a second call returns at the check above.
    saving_ = true;
    emit savingChanged();
    QStringList ids;
    for (const Role& r : offered_)
        if (checked_.contains(r.roleId()))
            ids.append(r.roleId());
    startDetached(runSave(ids));
}

// The ids come by value because the coroutine outlives the call that started it.
QCoro::Task<void> RoleAssignmentDialogModel::runSave(QStringList roleIds)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    // Server and user are copied into locals since the model may be destroyed during an await;
    // after the first one no member is read.
    const QString serverId = serverId_;
    const QString userId = userId_;
    const QString fallback = QStringLiteral("Could not assign the role — please try again");
    int failures = 0;
    QString firstText;
    for (const QString& roleId : roleIds) {
        try {
            co_await api->assignRole(serverId, userId, roleId);
        } catch (...) {
            // The post-increment is 0 only for the first failure, so its text is kept and later
            // ones only raise the count.
            if (failures++ == 0)
                firstText = errorTextFor(std::current_exception(), fallback);
        }
    }
    // Needs no live model: failures are reported even when the dialog has gone, and only the
    // signal below depends on it.
    if (failures > 0)
        ViewRoutines::instance()->showAppSnackBar(failureSummary(failures, firstText), SnackBarOptions{});
    if (alive)
        emit finished();
}

} // namespace ch
