/*
 * Mirrors the id from the selected-server provider into a QML property through a subscription held
 * as a member.
 */
#include "features/soundboard/widgets/SelectedServerId.h"

#include "core/servers/ServerState.h"
#include "core/state/ProviderContainer.h"

namespace ch {

SelectedServerId::SelectedServerId(QObject* parent) : SelectedServerId(ProviderContainer::app(), parent) {}

SelectedServerId::SelectedServerId(ProviderContainer& container, QObject* parent) : QObject(parent)
{
    sub_ = container.listen(
        selectedServerProvider,
        [this](const std::optional<Server>*, const std::optional<Server>& next) {
            const QString id = next ? next->serverId() : QString();
            // The provider delivers whole servers, so an update may carry the same id; views must
            // not be rebuilt for that.
            if (id == serverId_)
                return;
            serverId_ = id;
            emit serverIdChanged();
        },
        FireImmediately);
}

} // namespace ch
