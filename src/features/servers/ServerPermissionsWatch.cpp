/*
 * Follows the permission bits of one server at a time: setServerId swaps the subscription, and
 * both the first read and later changes go through take, which signals only a real difference.
 */
#include "features/servers/ServerPermissionsWatch.h"

#include "features/common/ServerPermissions.h"

#include "core/state/ProviderContainer.h"

namespace ch {

ServerPermissionsWatch::ServerPermissionsWatch(QObject* parent) : QObject(parent) {}

void ServerPermissionsWatch::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    emit serverIdChanged();
    // The old subscription goes first, so a late answer for the previous server cannot overwrite
    // the new server's bits.
    subscription_ = {};
    if (serverId.isEmpty() || !ProviderContainer::hasApp()) {
        take(0);
        return;
    }
    ProviderContainer& container = ProviderContainer::app();
    const auto bitsOf = [](const AsyncValue<qint64>& v) { return v.hasValue() ? v.value() : qint64(0); };
    subscription_ = container.listen(myServerPermissionsProvider(serverId),
                                     [this, bitsOf](const auto*, const AsyncValue<qint64>& next) { take(bitsOf(next)); });
    take(bitsOf(container.read(myServerPermissionsProvider(serverId))));
}

void ServerPermissionsWatch::take(qint64 bits)
{
    if (bits == bits_)
        return;
    bits_ = bits;
    emit bitsChanged();
}

} // namespace ch
