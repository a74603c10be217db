/*
 * Builds navigation paths by plain concatenation; ids go in unescaped, so serverPath("a") gives
 * "/servers/a" and channelPath("a", "b") gives "/servers/a/channels/b".
 */
#include "core/router/Routes.h"

namespace ch::Routes {

QString serverPath(const QString& serverId)
{
    return QStringLiteral("/servers/") + serverId;
}

QString channelPath(const QString& serverId, const QString& channelId)
{
    return QStringLiteral("/servers/") + serverId + QStringLiteral("/channels/") + channelId;
}

QString dmPath(const QString& dmChannelId)
{
    return QStringLiteral("/dms/") + dmChannelId;
}

} // namespace ch::Routes
