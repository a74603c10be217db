/*
 * Decides from the sign-in state and a path whether a navigation must go elsewhere. The checks in
 * redirectFor run in a fixed order and the first hit returns, so moving one changes the result.
 * Router::navigate calls the rules again with each new target, so a returned location has to lead
 * to a path that yields nothing or itself.
 */
#include "core/router/RedirectRules.h"

#include <QUrl>

#include "core/router/RouterLog.h"

namespace ch {
namespace {
void log(const QString& line)
{
    qCDebug(lcRouter).noquote() << line;
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

bool isAuthRoute(const QString& path)
{
    // Compared whole, so "/login/x" is not an auth route.
    static const QStringList routes{QStringLiteral("/login"), QStringLiteral("/register"),
                                    QStringLiteral("/forgot-password"), QStringLiteral("/reset-password"),
                                    QStringLiteral("/verify-inbox"), QStringLiteral("/verify-email")};
    return routes.contains(path);
}

bool isSafeInternalRedirect(const QString& target)
{
    // An empty target already fails the first test, so safeRedirectTarget turns it into "/".
    if (!target.startsWith(u'/') || target.startsWith(QLatin1String("//")) || target.startsWith(QLatin1String("/\\")))
        return false;
    for (const QChar c : target) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString safeRedirectTarget(const QString& target)
{
    return isSafeInternalRedirect(target) ? target : QStringLiteral("/");
}

std::optional<QString> redirectFor(const RouterAuthView& auth, const QString& path)
{
    log(QStringLiteral("[ROUTER] redirect: authState=%1, path=%2").arg(auth.kind, path));
    // Tested before the sign-in state, so an invite link opens even while that is still
    // AuthInitial. The trailing slash matters: "/invite" alone falls through to the rules below.
    if (path.startsWith(QLatin1String("/invite/")) || path.startsWith(QLatin1String("/join/"))) {
        log(QStringLiteral("[ROUTER] -> public landing route: no redirect"));
        return std::nullopt;
    }
    // On "/splash" itself this returns the same path, which Router::navigate takes as staying.
    if (auth.kind == QLatin1String("AuthInitial")) {
        log(QStringLiteral("[ROUTER] -> AuthInitial: redirecting to splash"));
        return QStringLiteral("/splash");
    }
    const bool authenticated = auth.authenticated;
    const bool admin = authenticated && auth.admin;
    const bool authRoute = isAuthRoute(path);
    log(QStringLiteral("[ROUTER] isAuthenticated=%1, isAdmin=%2, isAuthRoute=%3")
            .arg(flag(authenticated), flag(admin), flag(authRoute)));
    if (path == QLatin1String("/splash")) {
        if (authenticated) {
            log(QStringLiteral("[ROUTER] -> splash, authenticated: redirecting to home"));
            return QStringLiteral("/");
        }
        log(QStringLiteral("[ROUTER] -> splash, not authenticated: redirecting to login"));
        return QStringLiteral("/login");
    }
    // A signed-out "/dms/a&b" becomes "/login?redirect=/dms/a%26b"; the next round sees "/login",
    // an auth route, and stays there.
    if (!authenticated && !authRoute) {
        log(QStringLiteral("[ROUTER] -> not authenticated, not auth route: redirecting to login"));
        // Encoded, so that a path holding "&", "#", "+" or "%" comes back unchanged.
        return QStringLiteral("/login?redirect=") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    }
    // Signed-in users may stay on these two pages; the other auth routes send them home.
    if (authenticated && authRoute && path != QLatin1String("/verify-inbox") && path != QLatin1String("/reset-password")) {
        log(QStringLiteral("[ROUTER] -> authenticated, on auth route: redirecting to home"));
        return QStringLiteral("/");
    }
    if (path.startsWith(QLatin1String("/admin")) && !admin) {
        log(QStringLiteral("[ROUTER] -> admin route, not admin: redirecting to home"));
        return QStringLiteral("/");
    }
    log(QStringLiteral("[ROUTER] -> no redirect needed (returning null)"));
    return std::nullopt;
}

} // namespace ch
