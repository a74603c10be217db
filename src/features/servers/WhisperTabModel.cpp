/*
 * Exposes a server's two whisper switches and whether the user may turn them. setServerId
 * subscribes to the whisper settings and to the server settings, and a change in either emits the
 * one changed signal, on which QML reads the getters again. The setters check the permission and
 * start a detached update; they write no field here, so the shown value follows the whisper store
 * alone.
 */
#include "features/servers/WhisperTabModel.h"

#include "features/common/WhisperSettings.h"
#include "features/servers/ServerSettingsState.h"

#include "core/permissions/PermissionChecker.h"
#include "core/state/DetachedTask.h"

namespace ch {

namespace {

// Each setter fills one of the two optionals and leaves the other nullopt, so it names only the
// switch that was turned.
QCoro::Task<void> change(WhisperSettingsNotifier& switches, std::optional<bool> users, std::optional<bool> channel)
{
    co_await switches.updateSettings(users, channel);
}

} // namespace

WhisperTabModel::WhisperTabModel(QObject* parent) : WhisperTabModel(ProviderContainer::app(), parent) {}

WhisperTabModel::WhisperTabModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container) {}

void WhisperTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    switches_ = {};
    store_ = {};
    if (!serverId.isEmpty()) {
        switches_ = container_->listen(whisperSettingsProvider(serverId), [this](const auto*, const auto&) { emit changed(); });
        store_ = container_->listen(serverSettingsProvider(serverId), [this](const auto*, const auto&) { emit changed(); });
    }
    emit changed();
}

bool WhisperTabModel::usersAllowed() const
{
    // Without a server the switch reads as allowed, while canChange() is false, so it shows on but
    // cannot be turned.
    return serverId_.isEmpty() || container_->read(whisperSettingsProvider(serverId_)).usersAllowed;
}

bool WhisperTabModel::channelAllowed() const
{
    return serverId_.isEmpty() || container_->read(whisperSettingsProvider(serverId_)).channelAllowed;
}

bool WhisperTabModel::canChange() const
{
    return !serverId_.isEmpty() && PermissionChecker::canManageServer(container_->read(serverSettingsProvider(serverId_)).permissions);
}

void WhisperTabModel::setUsersAllowed(bool allowed)
{
    // Checked again here because QML can call the setter whatever the view has disabled.
    if (canChange())
        startDetached(change(container_->read(whisperSettingsProvider(serverId_).notifier()), allowed, std::nullopt));
}

void WhisperTabModel::setChannelAllowed(bool allowed)
{
    if (canChange())
        startDetached(change(container_->read(whisperSettingsProvider(serverId_).notifier()), std::nullopt, allowed));
}

} // namespace ch
