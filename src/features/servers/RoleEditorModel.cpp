/*
 * Holds a working copy of one role and sends it as a whole on save. The copy is filled from the
 * server settings store once both the server and the role id are known, and after that only the
 * setters here change it, so store updates do not overwrite edits in progress. The one thing
 * followed live is the viewer's own permission bits, which decide what can be toggled. Saving and
 * deleting run as detached coroutines that check the model is still alive before touching it
 * again.
 */
#include "features/servers/RoleEditorModel.h"

#include "features/servers/ServerSettingsState.h"

#include "core/auth/AuthNotifier.h"
#include "core/permissions/PermissionBits.h"
#include "core/permissions/PermissionChecker.h"
#include "core/servers/ServerState.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ViewRoutines.h"

#include <QRegularExpression>

namespace ch {

// Built once and shared by reference; loadRole also searches this list to tell a preset colour
// from a custom one.
const QList<qint64>& RoleEditorModel::presets()
{
    static const QList<qint64> colors{0xE74C3C, 0xE67E22, 0xF1C40F, 0x2ECC71, 0x1ABC9C, 0x3498DB,
                                      0x9B59B6, 0x34495E, 0xFF6B6B, 0x4ECDC4, 0x45B7D1, 0x96CEB4};
    return colors;
}

RoleEditorModel::RoleEditorModel(QObject* parent) : RoleEditorModel(ProviderContainer::app(), parent) {}

RoleEditorModel::RoleEditorModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container) {}

void RoleEditorModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    // Drops the subscription to the previous server first, so an empty id leaves the model
    // listening to nothing.
    store_ = {};
    if (!serverId.isEmpty())
        // The viewer's own bits decide which boxes can change.
        store_ = container_->listen(serverSettingsProvider(serverId).select([](const ServerSettingsState& s) { return s.permissions; }),
                                    [this](const auto*, const auto&) { emit editsChanged(); });
    loadRole();
}

void RoleEditorModel::setRoleId(const QString& roleId)
{
    if (roleId == roleId_)
        return;
    roleId_ = roleId;
    loadRole();
}

void RoleEditorModel::loadRole()
{
    // The two ids may be set in either order: the first one stops here, and the second one loads
    // the role.
    if (serverId_.isEmpty() || roleId_.isEmpty())
        return;
    for (const Role& r : container_->read(serverSettingsProvider(serverId_)).roles) {
        if (r.roleId() != roleId_)
            continue;
        name_ = r.name();
        isBase_ = r.isBase();
        color_ = r.color();
        // 0 means no colour and counts as neither preset nor custom. The mask ignores bits above
        // the RGB part, so 0xFFE74C3C still matches the preset 0xE74C3C.
        customColor_ = color_ != 0 && !presets().contains(color_ & 0xFFFFFF);
        mentionable_ = r.mentionable();
        permissions_ = r.permissions();
        break;
    }
    emit roleChanged();
    emit editsChanged();
}

QString RoleEditorModel::hexText() const
{
    // Pads to six digits, so a pure blue of 255 reads "0000FF" and can be passed back through
    // parseHex.
    return color_ < 1 ? QString() : QStringLiteral("%1").arg(color_, 6, 16, QLatin1Char('0')).toUpper();
}

void RoleEditorModel::setMentionable(bool value)
{
    if (value == mentionable_)
        return;
    mentionable_ = value;
    emit editsChanged();
}

// A bit is editable for the server's owner, for an administrator, or for a viewer who holds that
// same bit. Ownership needs both a signed-in user and a known server; if either is absent, only
// the bits count.
bool RoleEditorModel::canEdit(qint64 bit) const
{
    const qint64 mine = serverId_.isEmpty() ? 0 : container_->read(serverSettingsProvider(serverId_)).permissions;
    const std::optional<QString> me = container_->read(currentUserIdProvider);
    const Server* server = container_->read(serverProvider).find(serverId_);
    const bool owner = me && server && server->ownerUserId() == *me;
    return owner || PermissionChecker::has(mine, PermissionBits::Administrator) || PermissionChecker::has(mine, bit);
}

QVariantList RoleEditorModel::groups() const
{
    QVariantList out;
    // Rebuilt in full on each read, which is why a change to the role's bits or to the viewer's
    // emits editsChanged.
    for (const PermissionGroup& g : roleEditorPermissionGroups()) {
        QVariantList entries;
        for (const PermissionEntry& e : g.entries)
            entries.append(QVariantMap{{QStringLiteral("bit"), QString::number(e.bit)},
                                       {QStringLiteral("label"), e.label},
                                       {QStringLiteral("checked"), PermissionChecker::has(permissions_, e.bit)},
                                       {QStringLiteral("editable"), canEdit(e.bit)}});
        out.append(QVariantMap{{QStringLiteral("label"), g.label}, {QStringLiteral("entries"), entries}});
    }
    return out;
}

QVariantList RoleEditorModel::presetColors() const
{
    QVariantList out;
    for (qint64 c : presets())
        out.append(c);
    return out;
}

void RoleEditorModel::choosePreset(qint64 color)
{
    color_ = color & 0xFFFFFF;
    customColor_ = false;
    emit editsChanged();
}

void RoleEditorModel::chooseCustom()
{
    // Starts the custom choice from no colour, so hexText is empty until six digits are entered,
    // and saving before then sends 0.
    customColor_ = true;
    color_ = 0;
    emit editsChanged();
}

std::optional<qint64> RoleEditorModel::parseHex(const QString& text)
{
    // The pattern is checked first because toLongLong in base 16 also accepts a sign or a "0x"
    // prefix. Six digits cannot overflow: "1ABC9C" gives 1752220, and the largest value is
    // 0xFFFFFF.
    static const QRegularExpression sixHex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHex.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong(nullptr, 16);
}

void RoleEditorModel::setHexText(const QString& text)
{
    if (const std::optional<qint64> value = parseHex(text)) {
        // customColor_ stays as it was, so typing the digits of a preset does not leave the custom
        // choice.
        color_ = *value;
        emit editsChanged();
    }
}

void RoleEditorModel::togglePermission(const QString& bitText, bool on)
{
    bool ok = false;
    const qint64 bit = bitText.toLongLong(&ok);
    // Refuses text that is not a decimal number, the empty bit 0, and bits the viewer may not
    // change, whatever the view shows as enabled.
    if (!ok || bit == 0 || !canEdit(bit))
        return;
    const bool held = PermissionChecker::has(permissions_, bit);
    if (on && !held)
        permissions_ |= bit;
    else if (!on && held)
        permissions_ &= ~bit;
    else
        return;
    emit editsChanged();
}

void RoleEditorModel::save(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (saving_ || trimmed.isEmpty() || roleId_.isEmpty())
        return;
    // Raised before the task starts, so a repeated save or a delete is refused while the request
    // is under way.
    saving_ = true;
    emit busyChanged();
    startDetached(runSave(trimmed));
}

QCoro::Task<void> RoleEditorModel::runSave(QString name)
{
    // Taken before the await, since the model can be destroyed while the request is pending; after
    // that no member may be touched.
    const AliveToken alive = alive_.token();
    // The values are read when the call is made, so edits made during the wait are not part of
    // this request.
    const std::optional<QString> failure = co_await container_->read(serverSettingsProvider(serverId_).notifier())
                                               .updateRole(roleId_, name, color_, permissions_, mentionable_);
    if (!alive)
        co_return;
    saving_ = false;
    emit busyChanged();
    if (failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions{});
    else
        name_ = name;
    // Emitted on failure too, so bindings read name again and get the last saved one; the other
    // edits are kept for another try.
    emit roleChanged();
}

void RoleEditorModel::deleteRole()
{
    // The base role cannot be deleted, and no delete starts during a save.
    if (saving_ || isBase_ || roleId_.isEmpty())
        return;
    startDetached(runDelete());
}

QCoro::Task<void> RoleEditorModel::runDelete()
{
    const AliveToken alive = alive_.token();
    const std::optional<QString> failure =
        co_await container_->read(serverSettingsProvider(serverId_).notifier()).deleteRole(roleId_);
    if (!alive)
        co_return;
    // Only a successful delete emits deleted; a failure leaves the model and its edits as they
    // are.
    if (failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions{});
    else
        emit deleted();
}

} // namespace ch
