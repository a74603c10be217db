/*
 * Turns a location string into the pages to show. splitLocation normalises it, and matchLocation
 * then tries the top-level routes and after them the shell routes, with Matcher walking a route
 * and its children segment by segment. Each matched route yields a PageSpec whose key decides
 * whether a view keeps or rebuilds the page. A shell match gives the shell as root page plus a
 * nested stack, and a path that fits nothing gives the not-found page. Nothing here keeps state
 * beyond the constant route lists.
 */
#include "core/router/RouteTable.h"

#include <QHash>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace ch {

namespace {

using Params = QHash<QString, QString>;
using ArgsFn = QVariantMap (*)(const Params&, const QUrlQuery&);

enum class KeyKind {
    Default,        // the route's full pattern: the page stays while only its parameters change
    ServerSettings, // "srvset_" + server id
    Location,       // the pattern with its parameters filled in: a new location builds a new page
};

// Matcher::match calls args without a null check, so each table entry has to name a function,
// noArgs if it needs none.
struct RouteDef {
    QString pattern; // absolute at the top and in the shell, relative under a parent route
    QString page;
    ArgsFn args = nullptr;
    KeyKind key = KeyKind::Default;
    QColor frame = {};
    QList<RouteDef> children = {};
};

QVariantMap noArgs(const Params&, const QUrlQuery&)
{
    return {};
}

// A missing email gives an invalid QVariant, while "email=" gives an empty string. Only the exact
// text "true" sets verified; "1" or "True" leave it false.
QVariantMap verifyInboxArgs(const Params&, const QUrlQuery& query)
{
    const auto email = QStringLiteral("email");
    const auto verified = QStringLiteral("verified");
    return {
        {email, query.hasQueryItem(email) ? QVariant(query.queryItemValue(email, QUrl::FullyDecoded)) : QVariant()},
        {verified, query.queryItemValue(verified, QUrl::FullyDecoded) == QLatin1String("true")},
    };
}

// Serves both "/join" patterns. The shorter one never fills inviteCode, so the lookup misses and
// the page gets an invalid QVariant instead of an empty string.
QVariantMap joinArgs(const Params& p, const QUrlQuery&)
{
    const auto invite = p.constFind(QStringLiteral("inviteCode"));
    return {
        {QStringLiteral("handle"), p.value(QStringLiteral("handle"))},
        {QStringLiteral("inviteCode"), invite == p.constEnd() ? QVariant() : QVariant(*invite)},
    };
}

// Feeds the same page as joinArgs, so it has to set the same two names: "code" from the pattern
// arrives as inviteCode, and handle is present but invalid.
QVariantMap inviteArgs(const Params& p, const QUrlQuery&)
{
    return {
        {QStringLiteral("handle"), QVariant()},
        {QStringLiteral("inviteCode"), p.value(QStringLiteral("code"))},
    };
}

QVariantMap channelArgs(const Params& p, const QUrlQuery&)
{
    return {
        {QStringLiteral("serverId"), p.value(QStringLiteral("serverId"))},
        {QStringLiteral("channelId"), p.value(QStringLiteral("channelId"))},
    };
}

QVariantMap serverSettingsArgs(const Params& p, const QUrlQuery&)
{
    return {{QStringLiteral("serverId"), p.value(QStringLiteral("serverId"))}};
}

QVariantMap dmArgs(const Params& p, const QUrlQuery&)
{
    return {{QStringLiteral("dmChannelId"), p.value(QStringLiteral("dmChannelId"))}};
}

// Matched in this order.
const QList<RouteDef>& topLevelRoutes()
{
    static const QList<RouteDef> routes = {
        {QStringLiteral("/login"), Pages::LoginScreen, noArgs},
        {QStringLiteral("/register"), Pages::RegisterScreen, noArgs},
        {QStringLiteral("/forgot-password"), Pages::ForgotPasswordScreen, noArgs},
        {QStringLiteral("/reset-password"), Pages::ResetPasswordScreen, noArgs},
        {QStringLiteral("/verify-inbox"), Pages::VerifyInboxScreen, verifyInboxArgs},
        {QStringLiteral("/verify-email"), Pages::VerifyEmailScreen, noArgs},
        {QStringLiteral("/join/:handle"), Pages::ServerJoinLanding, joinArgs, KeyKind::Location},
        {QStringLiteral("/join/:handle/:inviteCode"), Pages::ServerJoinLanding, joinArgs, KeyKind::Location},
        {QStringLiteral("/invite/:code"), Pages::ServerJoinLanding, inviteArgs, KeyKind::Location},
        {QStringLiteral("/splash"), Pages::Splash, noArgs},
    };
    return routes;
}

// The children of the shell route, matched in this order after every top-level route.
const QList<RouteDef>& shellRoutes()
{
    // The pattern "/" has no segments, so it fits the start of any path, but it has no children
    // and therefore succeeds only when the path is empty too. Standing first, it does not hide the
    // routes below it.
    static const QList<RouteDef> routes = {
        {QStringLiteral("/"), Pages::FriendsScreen, noArgs},
        {QStringLiteral("/friends"), Pages::FriendsScreen, noArgs},
        {QStringLiteral("/servers/:serverId"), Pages::ServerView, noArgs, KeyKind::Default, {},
         {
             // One channel page for every channel: a switch hands the kept page (and its chat
             // list) the next channel instead of building the screen again.
             {QStringLiteral("channels/:channelId"), Pages::ChannelView, channelArgs},
             {QStringLiteral("settings"), Pages::ServerSettingsRouteView, serverSettingsArgs,
              KeyKind::ServerSettings},
         }},
        {QStringLiteral("/dms/:dmChannelId"), Pages::DmView, dmArgs},
        {QStringLiteral("/mentions"), Pages::MentionsScreen, noArgs},
        {QStringLiteral("/settings"), Pages::SettingsScreen, noArgs},
        {QStringLiteral("/sessions"), Pages::SessionsScreen, noArgs},
        {QStringLiteral("/admin"), Pages::AdminScreen, noArgs, KeyKind::Default, QColor(0xFF1E222A)},
    };
    return routes;
}

// "/servers/7" gives {"servers", "7"} and "/" gives an empty list. Empty segments inside a path
// survive, so "/servers//settings" has three, and match() refuses the empty one as a parameter.
QStringList segmentsOf(const QString& path)
{
    QString rest = path;
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return rest.isEmpty() ? QStringList() : rest.split(QLatin1Char('/'));
}

// Holds references only, so the segments and the query must outlive it; matchLocation keeps both
// as locals.
struct Matcher {
    const QStringList& segments;
    const QUrlQuery& query;

    // Matches `route` at `offset`; on success appends its page and those of its matched
    // descendants to `out`. A parent route matches only when it or one of its children
    // consumes the whole path.
    bool match(const RouteDef& route, const QString& parentPattern, qsizetype offset, Params params,
               QList<PageSpec>& out) const
    {
        const QStringList pattern = segmentsOf(route.pattern);
        // Guards the segments[offset + i] access below. Left-over segments are fine here, since
        // children may consume them.
        if (offset + pattern.size() > segments.size())
            return false;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QString& want = pattern[i];
            const QString& got = segments[offset + i];
            if (want.startsWith(QLatin1Char(':'))) {
                if (got.isEmpty())
                    return false;
                // Decoded after the split, so "%2F" inside an id becomes a slash in the value
                // without adding a segment. Literal segments are compared undecoded.
                params.insert(want.mid(1), QUrl::fromPercentEncoding(got.toUtf8()));
            } else if (want != got) {
                return false;
            }
        }
        // For "/servers/7/channels/3" the server route ends at 2; its channel child starts there
        // and ends at 4, the whole path.
        const qsizetype end = offset + pattern.size();
        const QString fullPattern = parentPattern.isEmpty()
            ? route.pattern
            : parentPattern + QLatin1Char('/') + route.pattern;
        // The page's path is cut from the segments as given, still encoded: "/servers/7" for the
        // server page in that example. Router::pop navigates to it.
        PageSpec page{route.page, keyOf(route, fullPattern, params), route.args(params, query),
                      QLatin1Char('/') + segments.mid(0, end).join(QLatin1Char('/')), route.frame};
        // An exact end wins over the children: "/servers/7" shows the server page alone.
        if (end == segments.size()) {
            out.append(std::move(page));
            return true;
        }
        // params is passed by value and `below` is new for each child, so a failed child leaves
        // nothing behind for the next one or in `out`. The parent is appended first, which keeps
        // the stack bottom first. For "/servers/7/x" no child fits and the whole route fails.
        for (const RouteDef& child : route.children) {
            QList<PageSpec> below;
            if (match(child, fullPattern, end, params, below)) {
                out.append(std::move(page));
                out.append(std::move(below));
                return true;
            }
        }
        return false;
    }

    static QString keyOf(const RouteDef& route, const QString& fullPattern, const Params& params)
    {
        switch (route.key) {
        // Settings of servers 7 and 8 get the keys "srvset_7" and "srvset_8", so a change of
        // server replaces the page.
        case KeyKind::ServerSettings:
            return QStringLiteral("srvset_") + params.value(QStringLiteral("serverId"));
        case KeyKind::Location: {
            // "/join/:handle" splits into "", "join" and ":handle"; the empty first part restores
            // the leading slash on joining. With handle "a" the key is "/join/a".
            QStringList segments = fullPattern.split(QLatin1Char('/'));
            for (QString& segment : segments)
                if (segment.startsWith(QLatin1Char(':')))
                    segment = params.value(segment.mid(1));
            return segments.join(QLatin1Char('/'));
        }
        // Servers 7 and 8 share the key "/servers/:serverId", so the kept page has to cope with
        // changed arguments.
        case KeyKind::Default:
            break;
        }
        return fullPattern;
    }
};

// The key is the same for every path and reason, so going from one unknown location to another
// keeps the page and changes its arguments.
PageSpec notFoundPage(const QString& path, const QString& reason)
{
    return {Pages::NotFound, Pages::NotFound,
            {{QStringLiteral("path"), path}, {QStringLiteral("reason"), reason}}, path, {}};
}

} // namespace

QString RouteMatch::location() const
{
    return query.isEmpty() ? path : path + QLatin1Char('?') + query;
}

LocationParts splitLocation(const QString& location)
{
    // The fragment goes first, so a "?" after "#" is not taken for a query. " /friends/?tab=all#x"
    // ends as path "/friends" and query "tab=all"; an empty location becomes "/".
    QString rest = location.trimmed();
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0)
        rest.truncate(hash);
    LocationParts parts;
    if (const qsizetype mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
        parts.query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    if (!rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    // The size test keeps the last slash, so the root path never becomes empty.
    while (rest.size() > 1 && rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    parts.path = rest;
    return parts;
}

// A bare trailing "?" disappears, so "/friends?" and "/friends" compare equal in Router::navigate.
QString normaliseLocation(const QString& location)
{
    const LocationParts parts = splitLocation(location);
    return parts.query.isEmpty() ? parts.path : parts.path + QLatin1Char('?') + parts.query;
}

RouteMatch matchLocation(const QString& location)
{
    const LocationParts parts = splitLocation(location);
    RouteMatch result;
    result.path = parts.path;
    result.query = parts.query;

    const QStringList segments = segmentsOf(parts.path);
    const QUrlQuery query(parts.query);
    const Matcher matcher{segments, query};

    for (const RouteDef& route : topLevelRoutes()) {
        QList<PageSpec> pages;
        if (matcher.match(route, {}, 0, {}, pages)) {
            result.kind = RouteMatch::Kind::Page;
            // Top-level routes have no children, so a match holds exactly one page.
            result.page = pages.first();
            return result;
        }
    }
    for (const RouteDef& route : shellRoutes()) {
        QList<PageSpec> pages;
        if (matcher.match(route, {}, 0, {}, pages)) {
            result.kind = RouteMatch::Kind::Page;
            // The shell's key is constant, so moving between shell routes keeps the shell and only
            // changes its location argument.
            result.page = PageSpec{Pages::AppShellWrapper, Pages::AppShellWrapper,
                                   {{QStringLiteral("location"), parts.path}}, parts.path, {}};
            result.shellPages = std::move(pages);
            return result;
        }
    }
    result.kind = RouteMatch::Kind::NotFound;
    result.page = notFoundPage(parts.path, QStringLiteral("notFound"));
    return result;
}

// Skips the route table: even a path with a route of its own shows the not-found page, with the
// reason "redirectLimit".
RouteMatch redirectErrorMatch(const QString& location)
{
    const LocationParts parts = splitLocation(location);
    RouteMatch result;
    result.kind = RouteMatch::Kind::RedirectError;
    result.path = parts.path;
    result.query = parts.query;
    result.page = notFoundPage(parts.path, QStringLiteral("redirectLimit"));
    return result;
}

} // namespace ch
