/*
 * Builds the web and app-scheme links by joining strings, and passes message scanning and redirect
 * checks on to shared helpers.
 */
#include "features/servers/InviteLinks.h"

#include "core/router/RedirectRules.h"

#include <QRegularExpression>

namespace ch {

std::optional<QString> ownWebOrigin()
{
    return std::nullopt;
}

QString shareLinkBase()
{
    return ownWebOrigin().value_or(QString(kPublicWebOrigin));
}

QString inviteLinkFor(const QString& code)
{
    return shareLinkBase() + QStringLiteral("/invite/") + code;
}

QString joinLinkFor(const QString& slug)
{
    return shareLinkBase() + QStringLiteral("/join/") + slug;
}

QString appInviteLinkFor(const QString& code)
{
    return QString(kAppScheme) + QStringLiteral("://invite/") + code;
}

QString appJoinLinkFor(const QString& slug)
{
    return QString(kAppScheme) + QStringLiteral("://join/") + slug;
}

QString downloadPageUrl()
{
    return QString(kPublicWebOrigin) + QStringLiteral("/#download");
}

std::optional<QString> extractInviteCode(const QString& text)
{
    return extractInviteCode(text, ownWebOrigin());
}

bool isSafeInternalRedirect(const std::optional<QString>& location)
{
    // Unwrapping picks the router's overload; passing the optional itself would call this function
    // again without end. A null location gives false.
    return location && ch::isSafeInternalRedirect(*location);
}

} // namespace ch
