/*
 * Combines build-time macros and fixed strings into the names and version texts of the client.
 */
#include "core/utils/BuildInfo.h"

#include "core/utils/BuildConfig.h"

QString BuildInfo::appName() { return QStringLiteral("CorvidHall"); }
QString BuildInfo::appNameWithBuild() { return appName(); }
QString BuildInfo::deepLinkScheme() { return QStringLiteral("corvidhall"); }
// The macro must expand to a string literal, as QStringLiteral accepts nothing else.
QString BuildInfo::version() { return QStringLiteral(CH_BUILD_VERSION); }
QString BuildInfo::buildNumber() { return QStringLiteral(CH_BUILD_NUMBER); }
// The release branch every build shows, whichever branch it was built from.
QString BuildInfo::branch() { return QStringLiteral("master"); }
QString BuildInfo::commit() { return QStringLiteral(CH_BUILD_COMMIT); }

QString BuildInfo::fullDisplayString()
{
    // Version 1.0.659+659 with a commit starting 0123456 gives "1.0.659+659 • master@0123456"; a
    // shorter commit is used whole.
    return version() + QStringLiteral(" \u2022 ") + branch() + QLatin1Char('@') + commit().left(7);
}

QString BuildInfo::applicationTitle()
{
    return appName() + QStringLiteral(" \u00b7 ") + fullDisplayString();
}
