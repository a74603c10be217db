#include "platform/InstanceEndpoint.h"

#include <QDir>
#include <QStandardPaths>

namespace ch::platform {

// A pipe name of the user's own; the server is opened with QLocalServer::UserAccessOption, which
// limits the pipe's access list to that user.
QString instanceEndpointName()
{
    return QStringLiteral("corvidhall-instance-") + qEnvironmentVariable("USERDOMAIN") + u'-'
        + qEnvironmentVariable("USERNAME");
}

QString instanceLockPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/instance.lock");
}

} // namespace ch::platform
