#pragma once

#include <QString>

namespace ch {

// The paths that features navigate to.
namespace Routes {

QString serverPath(const QString& serverId);
QString channelPath(const QString& serverId, const QString& channelId);
QString dmPath(const QString& dmChannelId);

} // namespace Routes
} // namespace ch
