/*
 * Holds the current match and serves it to QML as properties. start(), go(), pop() and refresh()
 * all end in navigate(), which normalises the target, follows the redirect until it settles,
 * matches the result and then emits the signals. The page registry maps page names to component
 * URLs when the properties are read, not when a location is matched. Until the first navigation
 * location() reads "/", but no pages are handed out.
 */
#include "core/router/Router.h"

#include <QStringList>
#include <QUrlQuery>

#include "core/router/RouterLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcRouter, "corvidhall.router")

namespace {

// Plain views and pointers let the table be constexpr; the constructor builds the QUrl objects
// from it.
struct PageUrl {
    QLatin1String name;
    const char* url;
};

// The pages that exist so far. A screen is dropped in with one line here; every other page of
// the route table shows the placeholder page until then.
constexpr PageUrl kPageUrls[] = {
    {Pages::Splash, "qrc:/CorvidHall/Layout/SplashPage.qml"},
    {Pages::NotFound, "qrc:/CorvidHall/Layout/NotFoundPage.qml"},
    {Pages::AppShellWrapper, "qrc:/CorvidHall/Shell/AppShellWrapper.qml"},
    {Pages::ServerView, "qrc:/CorvidHall/Shell/ServerView.qml"},
    {Pages::ChannelView, "qrc:/CorvidHall/Shell/ChannelView.qml"},
    {Pages::ServerSettingsRouteView, "qrc:/CorvidHall/Shell/ServerSettingsRouteView.qml"},
    {Pages::DmView, "qrc:/CorvidHall/Shell/DmView.qml"},
    {Pages::SettingsScreen, "qrc:/CorvidHall/Settings/SettingsScreen.qml"},
    {Pages::AdminScreen, "qrc:/CorvidHall/Admin/AdminScreen.qml"},
    {Pages::SessionsScreen, "qrc:/CorvidHall/Settings/SessionsScreen.qml"},
    {Pages::FriendsScreen, "qrc:/CorvidHall/Friends/FriendsScreen.qml"},
    {Pages::MentionsScreen, "qrc:/CorvidHall/Mentions/MentionsScreen.qml"},
    {Pages::LoginScreen, "qrc:/CorvidHall/Auth/LoginScreen.qml"},
    {Pages::RegisterScreen, "qrc:/CorvidHall/Auth/RegisterScreen.qml"},
    {Pages::ForgotPasswordScreen, "qrc:/CorvidHall/Auth/ForgotPasswordScreen.qml"},
    {Pages::ResetPasswordScreen, "qrc:/CorvidHall/Auth/ResetPasswordScreen.qml"},
    {Pages::VerifyInboxScreen, "qrc:/CorvidHall/Auth/VerifyInboxScreen.qml"},
    {Pages::VerifyEmailScreen, "qrc:/CorvidHall/Auth/VerifyEmailScreen.qml"},
    {Pages::ServerJoinLanding, "qrc:/CorvidHall/Servers/ServerJoinLanding.qml"},
};

} // namespace

Router::Router(QObject* parent)
    : QObject(parent)
    , m_match(matchLocation(QStringLiteral("/")))
{
    for (const PageUrl& page : kPageUrls)
        m_pages.insert(page.name, QUrl(QString::fromLatin1(page.url)));
}

// Does not run the redirect; it takes effect with the next navigation. An empty function turns
// redirects off.
void Router::setRedirect(Redirect redirect)
{
    m_redirect = std::move(redirect);
}

// A second registration of a name replaces the first. No signal is emitted, so bindings on the
// pages see the new URL only after the next navigation.
void Router::registerPage(const QString& name, const QUrl& url)
{
    m_pages.insert(name, url);
}

bool Router::hasPage(const QString& name) const
{
    return m_pages.contains(name);
}

QUrl Router::pageUrl(const QString& name) const
{
    return m_pages.value(name, placeholderUrl());
}

QUrl Router::placeholderUrl()
{
    return QUrl(QStringLiteral("qrc:/CorvidHall/Layout/PlaceholderPage.qml"));
}

QVariantMap Router::query() const
{
    QVariantMap map;
    const QUrlQuery query(m_match.query);
    // The check keeps the first value, since insert() would overwrite it: "a=1&a=2" gives a = "1",
    // in line with queryParameter().
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!map.contains(name))
            map.insert(name, value);
    }
    return map;
}

// A missing parameter and an empty one both give an empty string; query() tells them apart.
QString Router::queryParameter(const QString& name) const
{
    return QUrlQuery(m_match.query).queryItemValue(name, QUrl::FullyDecoded);
}

// An invalid frame colour becomes transparent, so QML can use the value without a test.
QVariantMap Router::toVariant(const PageSpec& page) const
{
    return {
        {QStringLiteral("name"), page.name},
        {QStringLiteral("key"), page.key},
        {QStringLiteral("url"), pageUrl(page.name)},
        {QStringLiteral("placeholder"), !hasPage(page.name)},
        {QStringLiteral("shell"), page.name == Pages::AppShellWrapper},
        {QStringLiteral("args"), page.args},
        {QStringLiteral("path"), page.path},
        {QStringLiteral("frameColor"), page.frameColor.isValid() ? page.frameColor : QColor(Qt::transparent)},
    };
}

QVariantMap Router::rootPage() const
{
    if (!m_started)
        return {};
    return toVariant(m_match.page);
}

QVariantList Router::shellPages() const
{
    QVariantList list;
    if (!m_started)
        return list;
    for (const PageSpec& page : m_match.shellPages)
        list.append(toVariant(page));
    return list;
}

void Router::start()
{
    if (!m_started)
        navigate(location());
}

void Router::go(const QString& location)
{
    navigate(location);
}

bool Router::pop()
{
    if (!canPop())
        return false;
    // canPop() guarantees at least two pages, so the index is valid. On "/servers/7/settings?x=1"
    // the parent is at index 0 and the target is "/servers/7?x=1". It goes through navigate(), so
    // the redirect may still send it elsewhere.
    const PageSpec& parent = m_match.shellPages.at(m_match.shellPages.size() - 2);
    navigate(m_match.query.isEmpty() ? parent.path : parent.path + QLatin1Char('?') + m_match.query);
    return true;
}

void Router::refresh()
{
    navigate(location());
}

// Changes no member until the target is settled, so the redirect function still sees the old
// location if it asks the router.
void Router::navigate(const QString& requested)
{
    QString target = normaliseLocation(requested);
    RouteMatch next;
    bool failed = false;
    if (m_redirect) {
        QStringList chain{splitLocation(target).path};
        for (int redirects = 0;;) {
            const std::optional<QString> redirected = m_redirect(splitLocation(target).path);
            if (!redirected)
                break;
            const QString redirectedTarget = normaliseLocation(*redirected);
            // Compares the query too: "/splash?x=1" sent to "/splash" counts as one redirect, and
            // the next round stays.
            if (redirectedTarget == target)
                break; // sent to where it already is: stay
            chain << splitLocation(redirectedTarget).path;
            // `redirects` counts those already followed. Five are followed; a sixth that points to
            // a new target fails, and the logged chain then lists seven paths, the start included.
            if (redirects == kMaxRedirects) {
                // Only paths are logged: a query may carry a token.
                qCWarning(lcRouter).noquote()
                    << QStringLiteral("[ROUTER] error: more than %1 redirects in a row: %2")
                           .arg(kMaxRedirects)
                           .arg(chain.join(QStringLiteral(" -> ")));
                failed = true;
                break;
            }
            ++redirects;
            target = redirectedTarget;
        }
    }
    // After a failure the error page carries the location first asked for, not the last one in the
    // chain.
    next = failed ? redirectErrorMatch(requested) : matchLocation(target);

    // Both values are taken before m_started and m_match change. The first navigation emits
    // locationChanged even if it stays at "/", and the signals come last so that handlers read the
    // new state.
    const bool wasStarted = m_started;
    const bool locationMoved = next.location() != m_match.location();
    m_started = true;
    m_match = std::move(next);
    if (locationMoved || !wasStarted)
        emit locationChanged();
    emit pagesChanged();
}

} // namespace ch
