/*
 * Runs the permission override editor for a channel or category, with state held in OverrideMasks
 * and read by QML as plain lists. The target properties are set first, then load() fetches the
 * overrides once; until that has succeeded, save() does nothing. selectRole() and setTriState()
 * change local state, and rolesChanged makes QML read roles, currentRoleId and groups again.
 * save() sends a snapshot of the masks and reports through saveFinished. Both requests are
 * coroutines that hold an alive token, because the dialog can close while they wait.
 */
#include "features/servers/OverrideEditorModel.h"

#include "features/servers/RolesTabModel.h"
#include "features/common/ChannelContract.h"
#include "features/common/ServerPermissions.h"
#include "features/servers/ServerSettingsState.h"

#include "core/api/ChannelApi.h"
#include "core/api/Transport.h"
#include "core/api/real/RealApiClient.h"
#include "core/permissions/PermissionBits.h"
#include "core/permissions/PermissionChecker.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ErrorText.h"

#include <QCoreApplication>

namespace ch {

namespace {

// The lookup runs at call time with the context "OverrideEditor". The QT_TRANSLATE_NOOP marks at
// the callers name the same context, since a text extracted under another one would not be found
// here.
QString editorTr(const char* text)
{
    return QCoreApplication::translate("OverrideEditor", text);
}

} // namespace

OverrideEditorModel::OverrideEditorModel(QObject* parent) : OverrideEditorModel(ProviderContainer::app(), parent) {}

OverrideEditorModel::OverrideEditorModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void OverrideEditorModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    // The old server's subscriptions go first; otherwise its role changes would keep refreshing an
    // editor that now shows another server.
    subs_.clear();
    if (!serverId.isEmpty()) {
        // The lambda is generic because the two listeners below deliver different value types. It
        // ignores the values: the getters read the container afresh when QML asks again.
        const auto changed = [this](const auto*, const auto&) { emit rolesChanged(); };
        subs_.push_back(container_->listen(
            serverSettingsProvider(serverId).select([](const ServerSettingsState& s) { return s.roles; }), changed));
        subs_.push_back(container_->listen(myServerPermissionsProvider(serverId), changed));
    }
    emit targetChanged();
    emit rolesChanged();
}

void OverrideEditorModel::setPermissionsVersion(double version)
{
    // QML passes a double, so the comparison is made on the truncated integer that is stored: 7.0
    // after 7 emits nothing.
    if (qint64(version) == permissionsVersion_)
        return;
    permissionsVersion_ = qint64(version);
    emit targetChanged();
}

qint64 OverrideEditorModel::viewerBits() const
{
    // Without a server, or while the permissions have no value yet, the viewer counts as having no
    // bits, so the switches show as disabled and setTriState() refuses changes.
    return serverId_.isEmpty() ? 0 : container_->read(myServerPermissionsProvider(serverId_)).valueOr(0);
}

bool OverrideEditorModel::mayChange(qint64 viewerBits, qint64 bit)
{
    return PermissionChecker::has(viewerBits, PermissionBits::Administrator) || PermissionChecker::has(viewerBits, bit);
}

QVariantList OverrideEditorModel::roles() const
{
    QVariantList out;
    if (serverId_.isEmpty())
        return out;
    for (const Role& r : RolesTabModel::displayOrder(container_->read(serverSettingsProvider(serverId_)).roles))
        out.append(QVariantMap{{QStringLiteral("roleId"), r.roleId()}, {QStringLiteral("name"), r.name()}});
    return out;
}

QString OverrideEditorModel::currentRoleId() const
{
    // The stored selection is left alone when its role is missing from the list, so it applies
    // again if that role comes back. With no roles the result is empty, and setTriState() then
    // does nothing.
    const QVariantList all = roles();
    for (const QVariant& r : all)
        if (r.toMap().value(QStringLiteral("roleId")).toString() == selectedRoleId_)
            return selectedRoleId_;
    return all.isEmpty() ? QString() : all.first().toMap().value(QStringLiteral("roleId")).toString();
}

QVariantList OverrideEditorModel::groups() const
{
    const QString roleId = currentRoleId();
    const qint64 bits = viewerBits();
    QVariantList out;
    // A category has its own set of groups, so channelType_ is passed on just for other scopes.
    for (const PermissionGroup& g : groupsForChannelType(scope_ == QLatin1String("category") ? QStringLiteral("category")
                                                                                               : channelType_)) {
        QVariantList rows;
        // The bit travels as decimal text because a QML number is a double, which holds integers
        // exactly only up to 2^53. The enabled flag uses the same mayChange() test as
        // setTriState(), so a switch and its effect agree.
        for (const PermissionEntry& e : g.entries)
            rows.append(QVariantMap{{QStringLiteral("bit"), QString::number(e.bit)},
                                    {QStringLiteral("label"), e.label},
                                    {QStringLiteral("state"), masks_.triState(roleId, e.bit)},
                                    {QStringLiteral("enabled"), mayChange(bits, e.bit)}});
        out.append(QVariantMap{{QStringLiteral("label"), g.label.toUpper()}, {QStringLiteral("rows"), rows}});
    }
    return out;
}

void OverrideEditorModel::load()
{
    if (started_ || targetId_.isEmpty())
        return;
    // Set before the coroutine starts and not reset, so a second call sends no second request,
    // even after a failure.
    started_ = true;
    startDetached(runLoad());
}

QCoro::Task<void> OverrideEditorModel::runLoad()
{
    // Taken before the first suspension. After each co_await it must be tested before a member is
    // touched, since the model may have been destroyed meanwhile.
    const AliveToken alive = alive_.token();
    loading_ = true;
    loadFailed_ = false;
    emit stateChanged();
    std::unique_ptr<ChannelApi> api = container_->read(apiClientProvider)->channels();
    const bool category = scope_ == QLatin1String("category");
    // A local copy, because the targetId property can be written while the request is under way.
    const QString target = targetId_;
    try {
        auto fetching = category ? api->getCategoryOverrides(target) : api->getOverrides(target);
        const QList<ChannelOverride> loaded = co_await std::move(fetching);
        if (!alive)
            co_return;
        // Replaces the whole edit state with what was fetched, including the overrides of subjects
        // other than roles.
        masks_ = OverrideMasks(loaded);
        loading_ = false;
    } catch (...) {
        if (!alive)
            co_return;
        loading_ = false;
        // Besides showing the error, this flag keeps save() blocked, so masks that were never
        // loaded cannot replace the overrides on the server.
        loadFailed_ = true;
    }
    emit stateChanged();
    emit rolesChanged();
}

void OverrideEditorModel::selectRole(const QString& roleId)
{
    if (roleId == selectedRoleId_)
        return;
    selectedRoleId_ = roleId;
    emit rolesChanged();
}

void OverrideEditorModel::setTriState(const QString& bitText, int value)
{
    bool ok = false;
    const qint64 bit = bitText.toLongLong(&ok);
    const QString roleId = currentRoleId();
    // Text that is not a decimal number, a missing role, a value outside -1 to 1 and a bit the
    // viewer may not change are all dropped silently. The permission test is repeated here because
    // the call can come from QML whatever the enabled flag said.
    if (!ok || roleId.isEmpty() || value < -1 || value > 1 || !mayChange(viewerBits(), bit))
        return;
    masks_.setTriState(roleId, bit, value);
    emit rolesChanged();
}

void OverrideEditorModel::save()
{
    // loading_ starts out true, so this also refuses a save made before load() was called.
    if (saving_ || loading_ || loadFailed_)
        return;
    startDetached(runSave());
}

QCoro::Task<void> OverrideEditorModel::runSave()
{
    const AliveToken alive = alive_.token();
    saving_ = true;
    emit stateChanged();
    std::unique_ptr<ChannelApi> api = container_->read(apiClientProvider)->channels();
    // The request carries the masks as they are now. An edit made while it runs stays in masks_
    // and needs another save.
    const QList<ChannelOverride> overrides = masks_.toOverrides();
    const QString target = targetId_;
    bool ok = true;
    QString message;
    try {
        // A category is saved without a version, and its answer changes nothing here; the channel
        // branch sends the version and takes over the new one.
        if (scope_ == QLatin1String("category")) {
            auto sending = api->updateCategoryOverrides(target, overrides);
            co_await std::move(sending);
        } else {
            auto sending = api->updateOverrides(target, overrides, permissionsVersion_);
            const Channel answered = co_await std::move(sending);
            if (alive) {
                // The save moved the version on: the next save from this dialog, and the editor
                // opened again from the channel list, carry the new one instead of a stale one.
                permissionsVersion_ = answered.permissionsVersion();
                container_->read(channelActionsProvider)->updateChannel(answered);
            }
        }
        message = editorTr(QT_TRANSLATE_NOOP("OverrideEditor", "Permissions saved"));
    } catch (const TransportFailure& failure) {
        // This handler comes before the general one because it needs the status: 409 gets a text
        // asking the user to reopen, as load() will not fetch twice in the same model. Other
        // statuses get the general error text.
        ok = false;
        message = failure.status() == 409
                      ? editorTr(QT_TRANSLATE_NOOP("OverrideEditor", "Permissions changed elsewhere — reopen and try again."))
                      : errorTextFor(failure, editorTr(QT_TRANSLATE_NOOP("OverrideEditor", "Couldn't save permissions.")));
    } catch (...) {
        ok = false;
        message = errorTextFor(std::current_exception(),
                               editorTr(QT_TRANSLATE_NOOP("OverrideEditor", "Couldn't save permissions.")));
    }
    // Success and failure meet here. The message was built from locals alone, so nothing of the
    // model is used before this test.
    if (!alive)
        co_return;
    saving_ = false;
    emit stateChanged();
    emit saveFinished(ok, message);
}

} // namespace ch
