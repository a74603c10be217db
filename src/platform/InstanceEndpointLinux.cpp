#include "platform/InstanceEndpoint.h"

#include <QStandardPaths>

namespace ch::platform {

// QStandardPaths checks (and when it makes it, creates) the runtime directory as owned by the
// user with mode 0700, so no other account can reach the socket or the lock inside it.
QString instanceEndpointName()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/corvidhall-instance");
}

QString instanceLockPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/corvidhall-instance.lock");
}

} // namespace ch::platform
