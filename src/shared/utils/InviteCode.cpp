#include "shared/utils/InviteCode.h"

#include <QRegularExpression>

namespace ch {

std::optional<QString> extractInviteCode(const QString& text, const std::optional<QString>& origin)
{
    static const QRegularExpression invitePath(QStringLiteral("/invite/([A-Za-z0-9]+)"));
    // A web link runs from its scheme to the match without a blank in between.
    static const QRegularExpression webLinkBefore(QStringLiteral("https?://\\S+\\z"));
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

} // namespace ch
