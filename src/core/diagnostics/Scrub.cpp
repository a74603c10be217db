#include "core/diagnostics/Scrub.h"

#include <QRegularExpression>

namespace ch {

QString scrubSecrets(const QString& text)
{
    if (text.isEmpty())
        return text;
    static const QRegularExpression bearer(QStringLiteral(R"(Bearer\s+\S+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // \w spelt out: ASCII letters, digits and underscore only.
    static const QRegularExpression jwt(
        QStringLiteral(R"(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+)"));
    // A query key follows "?" or "&"; its value runs to the next separator, blank or quote.
    static const QRegularExpression queryValue(
        QStringLiteral(R"(([?&](?:access_token|refresh_token|token|grant|signature|sig|key)=)[^&#\s"'<>]+)"),
        QRegularExpression::CaseInsensitiveOption);

    QString out = text;
    out.replace(bearer, QStringLiteral("Bearer [redacted]"));
    out.replace(jwt, QStringLiteral("[redacted-jwt]"));
    out.replace(queryValue, QStringLiteral("\\1[redacted]"));
    return out;
}

} // namespace ch
