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

std::optional<QString> extractInviteCode(const QString& text, const std::optional<QString>& origin)
{
    static const QRegularExpression invitePath(QStringLiteral("/invite/([A-Za-z0-9]+)"));
    // A web link runs from its scheme to the match without a blank in between.
    static const QRegularExpression webLinkBefore(QStringLiteral("https?://\\S+$"));
    auto matches = invitePath.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString before = text.left(match.capturedStart());
        const bool onOwnOrigin = origin && !origin->isEmpty() && before.endsWith(*origin);
        if (onOwnOrigin || !webLinkBefore.match(before).hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

bool isSafeInternalRedirect(const std::optional<QString>& location)
{
    return location && ch::isSafeInternalRedirect(*location);
}

} // namespace ch
