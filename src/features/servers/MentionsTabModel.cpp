/*
 * Holds an editable copy of a server's mention rules, keyed by target, and combines it with the
 * store's roles for display and saving. load() fetches the matrix and absorb() spreads it over the
 * mode and actor maps, which setMode() and setActor() then edit locally. save() builds the full
 * target list from these maps and sends it in one request. The three state flags decide when a
 * save may start, so a load has to succeed first.
 */
#include "features/servers/MentionsTabModel.h"

#include "features/servers/MemberGrouping.h"
#include "features/servers/RolesTabModel.h"
#include "features/servers/ServerSettingsState.h"

#include "core/api/ServerApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>

namespace ch {

namespace {

const QString everyoneKey = QStringLiteral("everyone");
const QString onlineKey = QStringLiteral("online");

QString roleKey(const QString& roleId)
{
    // The prefix keeps role keys apart from the two fixed ones: a role with id "online" becomes
    // "role:online".
    return QStringLiteral("role:") + roleId;
}

} // namespace

MentionsTabModel::MentionsTabModel(QObject* parent) : MentionsTabModel(ProviderContainer::app(), parent) {}

MentionsTabModel::MentionsTabModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void MentionsTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    store_ = {};
    // Listens to the roles alone, so other changes in the settings state do not refresh the rows.
    if (!serverId.isEmpty())
        store_ = container_->listen(
            serverSettingsProvider(serverId).select([](const ServerSettingsState& s) { return s.roles; }),
            [this](const auto*, const auto&) { emit rowsChanged(); });
    emit serverIdChanged();
    emit rowsChanged();
}

QList<Role> MentionsTabModel::storeRoles() const
{
    return serverId_.isEmpty() ? QList<Role>{} : container_->read(serverSettingsProvider(serverId_)).roles;
}

MentionMode MentionsTabModel::modeOf(const QString& key) const
{
    // A target without a recorded mode, such as a newly created role, falls back to the strictest
    // one.
    return modes_.value(key, MentionMode::admins);
}

QVariantList MentionsTabModel::roles() const
{
    QVariantList out;
    for (const Role& r : RolesTabModel::displayOrder(storeRoles()))
        out.append(QVariantMap{{QStringLiteral("roleId"), r.roleId()},
                               {QStringLiteral("name"), r.name()},
                               {QStringLiteral("color"), roleColorName(r.color())}});
    return out;
}

QVariantList MentionsTabModel::rows() const
{
    QVariantList out;
    const auto row = [&](const QString& key, const QString& label, const QString& color) {
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("color"), color},
                               {QStringLiteral("mode"), enumNameString(modeOf(key))},
                               {QStringLiteral("actors"), actors_.value(key)}});
    };
    row(everyoneKey, QStringLiteral("@everyone"), {});
    row(onlineKey, QStringLiteral("@online"), {});
    for (const Role& r : RolesTabModel::displayOrder(storeRoles()))
        // A base role already called "@everyone" is not shown as "@@everyone".
        row(roleKey(r.roleId()), r.name().startsWith(QLatin1Char('@')) ? r.name() : QStringLiteral("@") + r.name(),
            roleColorName(r.color()));
    return out;
}

void MentionsTabModel::load()
{
    if (!serverId_.isEmpty())
        startDetached(runLoad());
}

void MentionsTabModel::absorb(const QList<MentionPermissionTargetRef>& targets)
{
    for (const MentionPermissionTargetRef& t : targets) {
        const bool isRole = t->kind() == QLatin1String("role");
        // A role target without an id cannot be keyed, so it is passed over.
        if (isRole && !t->roleId())
            continue;
        const QString key = isRole ? roleKey(*t->roleId()) : t->kind();
        modes_.insert(key, t->mode());
        actors_.insert(key, t->actorRoleIds());
        if (isRole) {
            // Removes an earlier entry for the same role, so repeated loads keep one target per
            // role, the latest.
            loadedRoleTargets_.removeIf([&](const MentionPermissionTargetRef& o) { return o->roleId() == t->roleId(); });
            loadedRoleTargets_.append(t);
        }
    }
    // Gives the two fixed targets an explicit mode when neither this load nor an earlier one
    // supplied it.
    for (const QString& key : {everyoneKey, onlineKey})
        if (!modes_.contains(key))
            modes_.insert(key, MentionMode::admins);
}

QCoro::Task<void> MentionsTabModel::runLoad()
{
    const AliveToken alive = alive_.token();
    loading_ = true;
    loadFailed_ = false;
    emit stateChanged();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    const QString serverId = serverId_;
    try {
        const MentionPermissionMatrix matrix = co_await api->getMentionPermissions(serverId);
        // The model may have been destroyed during the request; no member may be touched before
        // this test, here and in the handler below.
        if (!alive)
            co_return;
        loading_ = false;
        absorb(matrix.targets());
    } catch (...) {
        if (!alive)
            co_return;
        loading_ = false;
        // Blocks save() until a later load succeeds, so that fallback modes are not sent over
        // rules that were never read.
        loadFailed_ = true;
    }
    emit stateChanged();
    emit rowsChanged();
}

bool MentionsTabModel::isTightening(const QString& key, const QString& mode) const
{
    const std::optional<MentionMode> next = enumFromName<MentionMode>(mode);
    // Strictly greater: "roles" to "admins" is tightening, while the same mode, a looser one or an
    // unknown name is not.
    return next && rank(*next) > rank(modeOf(key));
}

void MentionsTabModel::setMode(const QString& key, const QString& mode)
{
    const std::optional<MentionMode> next = enumFromName<MentionMode>(mode);
    if (!next)
        return;
    modes_.insert(key, *next);
    emit rowsChanged();
}

void MentionsTabModel::setActor(const QString& key, const QString& roleId, bool selected)
{
    // Creates an empty list for a key that has none yet.
    QStringList& set = actors_[key];
    // Removing first keeps a role from being listed twice when it is selected again.
    set.removeAll(roleId);
    if (selected)
        set.append(roleId);
    emit rowsChanged();
}

QList<MentionPermissionTargetRef> MentionsTabModel::targetsToSave(const QList<Role>& roles) const
{
    QList<MentionPermissionTargetRef> out;
    for (const QString& key : {everyoneKey, onlineKey})
        out.append(MentionPermissionTargetRef(MentionPermissionTarget(key, std::nullopt, modeOf(key), actors_.value(key))));
    // With no roles to walk, the role targets go back as last loaded, without local edits to them.
    if (roles.isEmpty()) {
        out.append(loadedRoleTargets_);
        return out;
    }
    for (const Role& r : roles) {
        const QString key = roleKey(r.roleId());
        // A role that was never loaded or edited is still sent, with the fallback mode and no
        // actors.
        out.append(MentionPermissionTargetRef(
            MentionPermissionTarget(QStringLiteral("role"), r.roleId(), modeOf(key), actors_.value(key))));
    }
    return out;
}

void MentionsTabModel::save()
{
    // loading_ starts out true, so nothing is saved before the first load has finished; saving_
    // keeps two saves from overlapping.
    if (!saving_ && !loading_ && !loadFailed_)
        startDetached(runSave());
}

QCoro::Task<void> MentionsTabModel::runSave()
{
    const AliveToken alive = alive_.token();
    saving_ = true;
    emit stateChanged();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    const QString serverId = serverId_;
    // Built before the request is awaited, so edits made while it runs stay local until the next
    // save.
    const QList<MentionPermissionTargetRef> targets = targetsToSave(storeRoles());
    try {
        co_await api->putMentionPermissions(serverId, targets);
    } catch (...) {
        if (alive)
            ViewRoutines::instance()->showAppSnackBar(
                errorTextFor(std::current_exception(),
                             QCoreApplication::translate("MentionsTab", "Failed to save mention permissions.")),
                SnackBarOptions::error());
    }
    // Reached after success and failure alike, so a failed save leaves the edits in place and can
    // be tried again.
    if (!alive)
        co_return;
    saving_ = false;
    emit stateChanged();
}

} // namespace ch
