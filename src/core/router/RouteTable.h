#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace ch {

// The names of the pages the route table shows. The router's page registry maps them to QML
// component URLs; a name without a URL shows the placeholder page.
namespace Pages {
inline constexpr QLatin1String LoginScreen{"LoginScreen"};
inline constexpr QLatin1String RegisterScreen{"RegisterScreen"};
inline constexpr QLatin1String ForgotPasswordScreen{"ForgotPasswordScreen"};
inline constexpr QLatin1String ResetPasswordScreen{"ResetPasswordScreen"};
inline constexpr QLatin1String VerifyInboxScreen{"VerifyInboxScreen"};
inline constexpr QLatin1String VerifyEmailScreen{"VerifyEmailScreen"};
inline constexpr QLatin1String ServerJoinLanding{"ServerJoinLanding"};
inline constexpr QLatin1String Splash{"Splash"};
inline constexpr QLatin1String AppShellWrapper{"_AppShellWrapper"};
inline constexpr QLatin1String FriendsScreen{"FriendsScreen"};
inline constexpr QLatin1String ServerView{"_ServerView"};
inline constexpr QLatin1String ChannelView{"_ChannelView"};
inline constexpr QLatin1String ServerSettingsRouteView{"_ServerSettingsRouteView"};
inline constexpr QLatin1String DmView{"_DmView"};
inline constexpr QLatin1String MentionsScreen{"MentionsScreen"};
inline constexpr QLatin1String SettingsScreen{"SettingsScreen"};
inline constexpr QLatin1String SessionsScreen{"SessionsScreen"};
inline constexpr QLatin1String AdminScreen{"AdminScreen"};
inline constexpr QLatin1String NotFound{"NotFound"};
} // namespace Pages

// One page of a navigator's stack, as the matched route describes it.
struct PageSpec {
    QString name;        // a name from Pages
    QString key;         // identity: an equal key keeps the page (and its state), a changed key replaces it
    QVariantMap args;    // the page's arguments, set as properties of the same names; an optional
                         // argument that is absent is present as an invalid QVariant (undefined in QML)
    QString path;        // the location path this page was matched at (without query)
    QColor frameColor;   // background of the frame around the page; invalid when there is none

    bool operator==(const PageSpec&) const = default;
};

struct RouteMatch {
    enum class Kind {
        Page,          // a route matched
        NotFound,      // no route matches the path
        RedirectError, // the redirect chain was longer than the router allows
    };

    Kind kind = Kind::NotFound;
    QString path;                // normalised path, without query
    QString query;               // the query as given (still percent-encoded), without '?'
    PageSpec page;               // the page of the root navigator (a top-level page, the shell or not-found)
    QList<PageSpec> shellPages;  // the shell's nested stack, bottom first; empty outside the shell

    bool isShell() const { return !shellPages.isEmpty(); }
    // Path and query, as the router's location reads.
    QString location() const;
    bool operator==(const RouteMatch&) const = default;
};

// A location split into its normalised path and its raw query; the fragment is dropped.
struct LocationParts {
    QString path;
    QString query;
};
LocationParts splitLocation(const QString& location);
QString normaliseLocation(const QString& location);

// The page (or pages) a location shows, from the route table. Pure; no redirects.
RouteMatch matchLocation(const QString& location);

// The page shown when the redirect chain of a navigation to `location` is too long.
RouteMatch redirectErrorMatch(const QString& location);

} // namespace ch
