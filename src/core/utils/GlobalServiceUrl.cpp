/*
 * Chooses the global service's base URL from an override and a build default, and strips the path
 * from whichever is used.
 */
#include "core/utils/GlobalServiceUrl.h"

#include <QLoggingCategory>

#include "core/utils/BuildConfig.h"

Q_LOGGING_CATEGORY(lcConfig, "corvidhall.config")

namespace ch {
namespace {
bool isOrigin(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/"))
        && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}
} // namespace

QUrl resolveGlobalServiceUrl(const QString& buildDefault, const QString& override)
{
    if (!override.isEmpty()) {
        const QUrl url(override, QUrl::StrictMode);
        if (isOrigin(url))
            return url.adjusted(QUrl::RemovePath);
        qCWarning(lcConfig).noquote() << QStringLiteral("[config] CORVIDHALL_GLOBAL_URL is not an http(s) origin; using the built-in global service URL");
    }
    return QUrl(buildDefault).adjusted(QUrl::RemovePath);
}

QUrl globalServiceUrl()
{
    // Resolved on the first call only, so later changes to the environment have no effect and the
    // warning is not repeated.
    static const QUrl url = resolveGlobalServiceUrl(QStringLiteral(CH_DEFAULT_GLOBAL_URL),
                                                    qEnvironmentVariable("CORVIDHALL_GLOBAL_URL"));
    return url;
}

} // namespace ch
