#pragma once

#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"

#include <QString>

namespace ch {

// The preference holding this installation's id.
inline const QString deviceIdKey = QStringLiteral("device_id");

// This installation's id from the preferences; made (a random UUID version 4) and stored when
// it is missing or empty.
QString getOrCreateDeviceId(PreferenceStore& preferences);

// The installation's id: sent with every sign-in and with every saved server layout, so that this
// device can tell its own layout echoes from another device's.
inline const Provider<QString> deviceIdProvider{
    "deviceIdProvider", [](Ref& ref) { return getOrCreateDeviceId(*ref.watch(preferenceStoreProvider)); }};

} // namespace ch
