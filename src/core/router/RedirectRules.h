#pragma once

#include <QString>

#include <optional>

namespace ch {

// What the redirect needs to know of the sign-in state.
struct RouterAuthView {
    QString kind = QStringLiteral("AuthInitial"); // the state's kind name, as logged
    bool authenticated = false;                  // the kind is AuthAuthenticated
    bool admin = false;                          // authenticated and the user is an operator
    bool operator==(const RouterAuthView&) const = default;
};

// The redirect rules of the client: signed-out users stay on the public pages, signed-in users
// leave the sign-in pages, operators only reach "/admin". `path` has no query. Returns the
// location to go to, or nothing to stay. Every step writes its "[ROUTER] …" line.
std::optional<QString> redirectFor(const RouterAuthView& auth, const QString& path);

// True for the sign-in companions ("/login", "/register", …).
bool isAuthRoute(const QString& path);

// Whether the sign-in page may follow a "redirect" query value after signing in: only a path of
// this client (starting with one "/"), never another origin ("//host", "/\host") and nothing
// with control characters. Anything else goes to "/".
bool isSafeInternalRedirect(const QString& target);
QString safeRedirectTarget(const QString& target);

} // namespace ch
