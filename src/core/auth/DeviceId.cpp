/*
 * Hands out the installation's id, creating and storing it on first use so that later calls find
 * the same one.
 */
#include "core/auth/DeviceId.h"

#include <QUuid>

namespace ch {

QString getOrCreateDeviceId(PreferenceStore& preferences)
{
    const std::optional<QString> stored = preferences.getString(deviceIdKey);
    if (stored && !stored->isEmpty())
        return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    preferences.setString(deviceIdKey, id);
    return id;
}

} // namespace ch
