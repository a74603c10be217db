/*
 * Checks how a location string is resolved to pages and how a router moves between locations. The
 * earlier tests call ch::matchLocation directly and compare the root page, the nested shell pages,
 * their keys and their arguments. Most of the later ones drive a ch::Router through go, start,
 * refresh and pop, then read the outcome from its location, its current match and its change
 * signals. Redirect tests install a callback that counts or records its calls, so they pin how
 * often it runs as well as where it leads. Each test that needs a Router builds its own.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/router/Router.h"
#include "core/router/Routes.h"

using ch::Router;
using ch::RouteMatch;

namespace {

// Keeps the order of the pages, outermost first, so a comparison also catches pages that are
// nested the wrong way round.
QStringList namesOf(const QList<ch::PageSpec>& pages)
{
    QStringList names;
    for (const auto& page : pages)
        names << page.name;
    return names;
}

QStringList keysOf(const QList<ch::PageSpec>& pages)
{
    QStringList keys;
    for (const auto& page : pages)
        keys << page.key;
    return keys;
}

// An invalid QVariant marks a parameter the location did not carry. One that is present but empty
// is expected as QVariant("") instead.
const QVariant none;

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data only supplies the rows for the
// slot with the same base name, so the two must be renamed together.
class RouterTest : public QObject {
    Q_OBJECT
private slots:
    void matchesTheRouteTable_data()
    {
        // Both row helpers below stream their values in exactly this column order and with these
        // types; a new column has to be added to both of them.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("rootPage");
        QTest::addColumn<QString>("rootKey");
        QTest::addColumn<QStringList>("shellPages");
        QTest::addColumn<QStringList>("shellKeys");
        QTest::addColumn<QVariantMap>("args"); // of the top page

        const QString shell = QStringLiteral("_AppShellWrapper");
        // Rows for pages that stand outside the shell: both shell lists are expected empty, and
        // the arguments are those of the root page itself.
        auto top = [](const char* tag, const char* location, const char* page, const char* key,
                      QVariantMap args = {}) {
            QTest::newRow(tag) << QString::fromUtf8(location) << QString::fromUtf8(page)
                               << QString::fromUtf8(key) << QStringList() << QStringList() << args;
        };
        // Rows for pages inside the shell. The root page has the same name and key in each of
        // them, so only the nested lists tell the locations apart. When no arguments are given,
        // the top page must have an empty map.
        auto child = [&](const char* tag, const char* location, QStringList pages, QStringList keys,
                         QVariantMap args = {}) {
            QTest::newRow(tag) << QString::fromUtf8(location) << shell << shell << pages << keys << args;
        };

        top("login", "/login", "LoginScreen", "/login");
        top("register", "/register", "RegisterScreen", "/register");
        top("forgot password", "/forgot-password", "ForgotPasswordScreen", "/forgot-password");
        // The token must not reach the key or the arguments; the page is identified by its path
        // alone.
        top("reset password", "/reset-password?token=t", "ResetPasswordScreen", "/reset-password");
        // Without a query both arguments are still present, with an invalid address and false,
        // rather than missing from the map.
        top("verify inbox", "/verify-inbox", "VerifyInboxScreen", "/verify-inbox",
            {{"email", none}, {"verified", false}});
        top("verify email", "/verify-email?token=t", "VerifyEmailScreen", "/verify-email");
        // The key here is the concrete path, so "/join/h" and "/join/h/c" count as different pages
        // although they share one view.
        top("join handle", "/join/h", "ServerJoinLanding", "/join/h",
            {{"handle", "h"}, {"inviteCode", none}});
        top("join handle and code", "/join/h/c", "ServerJoinLanding", "/join/h/c",
            {{"handle", "h"}, {"inviteCode", "c"}});
        top("invite", "/invite/abc", "ServerJoinLanding", "/invite/abc",
            {{"handle", none}, {"inviteCode", "abc"}});
        top("splash", "/splash", "Splash", "/splash");
        // The path must be split before it is decoded: "a%20b%2Fc" is one segment and gives the
        // handle "a b/c". Decoding first would turn the %2F into a separator and yield the handle
        // "a b" with the code "c".
        top("encoded parameter", "/join/a%20b%2Fc", "ServerJoinLanding", "/join/a b/c",
            {{"handle", "a b/c"}, {"inviteCode", none}});

        child("home", "/", {"FriendsScreen"}, {"/"});
        child("empty location is home", "", {"FriendsScreen"}, {"/"});
        child("friends", "/friends", {"FriendsScreen"}, {"/friends"});
        // The key is the route pattern, not "/servers/7", so all servers share it. The server page
        // itself has no arguments; the id appears only in those of the pages nested below it.
        child("server", "/servers/7", {"_ServerView"}, {"/servers/:serverId"});
        child("channel", "/servers/7/channels/9", {"_ServerView", "_ChannelView"},
              {"/servers/:serverId", "/servers/:serverId/channels/:channelId"}, {{"serverId", "7"}, {"channelId", "9"}});
        // Unlike the server page below it, the settings page has the id in its key, so the
        // settings of servers 7 and 8 would be two different pages.
        child("server settings", "/servers/7/settings", {"_ServerView", "_ServerSettingsRouteView"},
              {"/servers/:serverId", "srvset_7"}, {{"serverId", "7"}});
        child("dm", "/dms/5", {"_DmView"}, {"/dms/:dmChannelId"}, {{"dmChannelId", "5"}});
        child("mentions", "/mentions", {"MentionsScreen"}, {"/mentions"});
        child("settings", "/settings", {"SettingsScreen"}, {"/settings"});
        child("sessions", "/sessions", {"SessionsScreen"}, {"/sessions"});
        child("admin", "/admin", {"AdminScreen"}, {"/admin"});
        // The fragment and the trailing slash are dropped before matching, so the result equals
        // that of the "channel" row.
        child("trailing slash and fragment", "/servers/7/channels/9/#top", {"_ServerView", "_ChannelView"},
              {"/servers/:serverId", "/servers/:serverId/channels/:channelId"}, {{"serverId", "7"}, {"channelId", "9"}});
    }

    void matchesTheRouteTable()
    {
        QFETCH(QString, location);
        QFETCH(QString, rootPage);
        QFETCH(QString, rootKey);
        QFETCH(QStringList, shellPages);
        QFETCH(QStringList, shellKeys);
        QFETCH(QVariantMap, args);

        const RouteMatch match = ch::matchLocation(location);
        QCOMPARE(match.kind, RouteMatch::Kind::Page);
        QCOMPARE(match.page.name, rootPage);
        QCOMPARE(match.page.key, rootKey);
        QCOMPARE(namesOf(match.shellPages), shellPages);
        QCOMPARE(keysOf(match.shellPages), shellKeys);
        // Inside the shell the row's arguments belong to the innermost page, such as the channel
        // page for "/servers/7/channels/9". The shell's own arguments are checked in the next
        // test.
        const ch::PageSpec& topPage = match.isShell() ? match.shellPages.last() : match.page;
        QCOMPARE(topPage.args, args);
    }

    // Each nested page gets the part of the path matched so far, while the shell gets the whole
    // path without "?jump=55". The match itself still returns the full location with its query.
    void shellGetsThePathWithoutQueryAndChildrenTheirOwnPaths()
    {
        const RouteMatch match = ch::matchLocation(QStringLiteral("/servers/1/channels/2?jump=55"));
        QCOMPARE(match.page.args, (QVariantMap{{"location", "/servers/1/channels/2"}}));
        QCOMPARE(match.shellPages.at(0).path, QStringLiteral("/servers/1"));
        QCOMPARE(match.shellPages.at(1).path, QStringLiteral("/servers/1/channels/2"));
        QCOMPARE(match.location(), QStringLiteral("/servers/1/channels/2?jump=55"));
    }

    void adminPageHasItsFrame()
    {
        QCOMPARE(ch::matchLocation(QStringLiteral("/admin")).shellPages.at(0).frameColor, QColor(0xFF1E222A));
        // An invalid colour means that the page sets no frame; it is not the same as black, which
        // is a valid QColor.
        QVERIFY(!ch::matchLocation(QStringLiteral("/mentions")).shellPages.at(0).frameColor.isValid());
    }

    void unmatchedLocationsAreNotFound_data()
    {
        QTest::addColumn<QString>("location");
        // The path the not-found page is given: the query and a trailing slash are gone, so
        // "/dms/" is reported as "/dms".
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown") << "/nope" << "/nope";
        QTest::newRow("servers without id") << "/servers" << "/servers";
        QTest::newRow("channels without id") << "/servers/1/channels" << "/servers/1/channels";
        // A route has to use up the whole path. Matching the known channel part and ignoring the
        // rest would be wrong.
        QTest::newRow("below a channel") << "/servers/1/channels/2/extra" << "/servers/1/channels/2/extra";
        // An empty segment inside the path is neither skipped nor accepted as an id, and the path
        // is reported with both slashes.
        QTest::newRow("empty segment as id") << "/servers//channels/2" << "/servers//channels/2";
        QTest::newRow("dm without id") << "/dms/" << "/dms";
        QTest::newRow("join without handle") << "/join" << "/join";
        QTest::newRow("below a top-level page") << "/login/extra?x=1" << "/login/extra";
        QTest::newRow("case matters") << "/Login" << "/Login";
        // The channel route exists only below a server; its relative part must not match from the
        // root.
        QTest::newRow("relative child alone") << "/channels/2" << "/channels/2";
    }

    void unmatchedLocationsAreNotFound()
    {
        QFETCH(QString, location);
        QFETCH(QString, path);
        const RouteMatch match = ch::matchLocation(location);
        QCOMPARE(match.kind, RouteMatch::Kind::NotFound);
        QCOMPARE(match.page.name, QStringLiteral("NotFound"));
        QCOMPARE(match.page.args.value("path").toString(), path);
        // A redirect error shows the same "NotFound" page with the reason "redirectLimit", so the
        // reason is what tells the two apart on the page.
        QCOMPARE(match.page.args.value("reason").toString(), QStringLiteral("notFound"));
        QVERIFY(!match.isShell());
    }

    void verifyInboxReadsItsQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QVariant>("email");
        QTest::addColumn<bool>("verified");
        // Values arrive decoded: "%40" in the query becomes "@" in the address.
        QTest::newRow("encoded address, verified") << "email=a.b%40example.com&verified=true"
                                                   << QVariant("a.b@example.com") << true;
        QTest::newRow("plus sign encoded") << "email=a%2Bb%40c.de" << QVariant("a+b@c.de") << false;
        // Only the exact lower-case text "true" counts; other spellings, a number or an empty
        // value give false without an error.
        QTest::newRow("capitals are not true") << "verified=TRUE" << none << false;
        QTest::newRow("1 is not true") << "verified=1" << none << false;
        QTest::newRow("empty verified") << "verified=" << none << false;
        QTest::newRow("present but empty address") << "email=&verified=true" << QVariant("") << true;
        QTest::newRow("no query") << "" << none << false;
    }

    void verifyInboxReadsItsQuery()
    {
        QFETCH(QString, query);
        QFETCH(QVariant, email);
        QFETCH(bool, verified);
        // The question mark is added for each row, so "no query" tests "/verify-inbox?" with
        // nothing behind it, not the bare path.
        const RouteMatch match = ch::matchLocation(QStringLiteral("/verify-inbox?") + query);
        // value() also returns an invalid QVariant for a missing key, so this line alone does not
        // prove that the key exists. The route table test compares the whole map and does.
        QCOMPARE(match.page.args.value("email"), email);
        QCOMPARE(match.page.args.value("verified"), QVariant(verified));
    }

    void routerKeepsTheQueryWithTheLocation()
    {
        Router router;
        QSignalSpy changed(&router, &Router::locationChanged);
        // The pairs are split before they are decoded: "note=a%26b" is one parameter with the
        // value "a&b". The location keeps the encoded text as it was passed in.
        router.go(QStringLiteral("/login?redirect=/servers/1&note=a%26b"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(router.location(), QStringLiteral("/login?redirect=/servers/1&note=a%26b"));
        QCOMPARE(router.path(), QStringLiteral("/login"));
        QCOMPARE(router.queryParameter(QStringLiteral("redirect")), QStringLiteral("/servers/1"));
        QCOMPARE(router.query(), (QVariantMap{{"redirect", "/servers/1"}, {"note", "a&b"}}));

        router.go(QStringLiteral("/login"));
        // The path is "/login" both times; dropping the query alone is enough to count as a new
        // location.
        QCOMPARE(changed.count(), 2);
        QVERIFY(router.query().isEmpty());
    }

    void channelSwitchKeepsTheChannelPage()
    {
        Router router;
        router.go(ch::Routes::channelPath(QStringLiteral("1"), QStringLiteral("2")));
        // Stored by value, because the next go() replaces the current match and the old keys are
        // still needed for the comparison.
        const auto before = router.currentMatch().shellPages;
        router.go(ch::Routes::channelPath(QStringLiteral("1"), QStringLiteral("3")));
        const auto after = router.currentMatch().shellPages;
        // Equal keys are what let a view keep its page. They stay equal because they come from the
        // route pattern, while the new channel shows up only in the arguments.
        QCOMPARE(after.at(0).key, before.at(0).key);
        QCOMPARE(after.at(1).key, before.at(1).key);
        QCOMPARE(after.at(1).args.value(QStringLiteral("channelId")).toString(), QStringLiteral("3"));
        QCOMPARE(router.currentMatch().page.key, QStringLiteral("_AppShellWrapper"));

        // Another direct-message channel keeps the page (default identity), with new arguments.
        router.go(ch::Routes::dmPath(QStringLiteral("1")));
        const QString dmKey = router.currentMatch().shellPages.at(0).key;
        router.go(ch::Routes::dmPath(QStringLiteral("2")));
        QCOMPARE(router.currentMatch().shellPages.at(0).key, dmKey);
        QCOMPARE(router.currentMatch().shellPages.at(0).args.value("dmChannelId"), QVariant("2"));
    }

    // The built paths have the shapes that the route table rows match, so a change to one side
    // needs the same change on the other.
    void routesBuildThePaths()
    {
        QCOMPARE(ch::Routes::serverPath(QStringLiteral("s1")), QStringLiteral("/servers/s1"));
        QCOMPARE(ch::Routes::channelPath(QStringLiteral("s1"), QStringLiteral("c9")),
                 QStringLiteral("/servers/s1/channels/c9"));
        QCOMPARE(ch::Routes::dmPath(QStringLiteral("d4")), QStringLiteral("/dms/d4"));
    }

    // A new router reports "/" as its location, yet it has no root page and has not asked the
    // redirect callback. Both happen in start().
    void nothingIsResolvedBeforeStart()
    {
        Router router;
        int calls = 0;
        router.setRedirect([&](const QString&) -> std::optional<QString> {
            ++calls;
            // Returned for every path, "/splash" included. A redirect to the path already reached
            // must end the chain, or this callback would run into the redirect limit.
            return QStringLiteral("/splash");
        });
        QCOMPARE(router.location(), QStringLiteral("/"));
        QVERIFY(router.rootPage().isEmpty());
        QCOMPARE(calls, 0);

        QSignalSpy changed(&router, &Router::locationChanged);
        router.start();
        QCOMPARE(calls, 2); // "/" -> "/splash", then "/splash" is sent to itself: stays
        QCOMPARE(router.location(), QStringLiteral("/splash"));
        QCOMPARE(router.rootPage().value("name").toString(), QStringLiteral("Splash"));
        // One signal for the final location; the "/" that was redirected on the way is not
        // announced separately.
        QCOMPARE(changed.count(), 1);

        router.start(); // only once
        QCOMPARE(calls, 2);
    }

    void redirectRunsBeforeEveryNavigationWithThePathOnly()
    {
        Router router;
        QStringList seen;
        router.setRedirect([&](const QString& path) -> std::optional<QString> {
            seen << path;
            if (path == QLatin1String("/private"))
                return QStringLiteral("/login?redirect=/private");
            return std::nullopt;
        });
        router.go(QStringLiteral("/servers/1/channels/2?jump=9"));
        router.go(QStringLiteral("/private?x=1"));
        QCOMPARE(router.location(), QStringLiteral("/login?redirect=/private"));
        QCOMPARE(router.currentMatch().page.name, QStringLiteral("LoginScreen"));
        // go() replaces the location instead of stacking it: the channel visited before is not
        // waiting underneath the login page.
        QVERIFY(router.pop() == false);
        // The callback sees neither "?jump=9" nor "?x=1". "/login" is listed too, because the
        // target of a redirect is itself checked before it is accepted.
        QCOMPARE(seen, (QStringList{"/servers/1/channels/2", "/private", "/login"}));
    }

    void refreshRunsTheRedirectAgain()
    {
        Router router;
        // Captured by reference, so setting it changes the callback's answers at once. The router
        // notices only at the next refresh() or go().
        bool signedIn = false;
        router.setRedirect([&](const QString& path) -> std::optional<QString> {
            if (!signedIn && path != QLatin1String("/login"))
                return QStringLiteral("/login");
            if (signedIn && path == QLatin1String("/login"))
                return QStringLiteral("/");
            return std::nullopt;
        });
        router.start();
        QCOMPARE(router.location(), QStringLiteral("/login"));

        QSignalSpy changed(&router, &Router::locationChanged);
        QSignalSpy pages(&router, &Router::pagesChanged);
        router.refresh(); // nothing changed: stays, no location change
        QCOMPARE(router.location(), QStringLiteral("/login"));
        QCOMPARE(changed.count(), 0);
        // A refresh announces the pages even when the location stays the same, so listeners must
        // cope with an unchanged list.
        QCOMPARE(pages.count(), 1);

        signedIn = true;
        router.refresh();
        QCOMPARE(router.location(), QStringLiteral("/"));
        QCOMPARE(router.currentMatch().shellPages.at(0).name, QStringLiteral("FriendsScreen"));
        QCOMPARE(changed.count(), 1);

        signedIn = false;
        router.go(QStringLiteral("/mentions"));
        QCOMPARE(router.location(), QStringLiteral("/login"));
    }

    void redirectChainIsLimited_data()
    {
        QTest::addColumn<int>("redirects");
        QTest::addColumn<bool>("error");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("five") << 5 << false;
        // The first failing count: five redirects in a row are allowed, the sixth is not.
        QTest::newRow("six") << 6 << true;
        QTest::newRow("seven") << 7 << true;
    }

    void redirectChainIsLimited()
    {
        QFETCH(int, redirects);
        QFETCH(bool, error);

        // "/r0" -> "/r1" -> … -> "/r<n-1>" -> "/mentions": n redirects in a row.
        Router router;
        int calls = 0;
        router.setRedirect([&](const QString& path) -> std::optional<QString> {
            ++calls;
            if (!path.startsWith(QLatin1String("/r")))
                return std::nullopt;
            // The number after "/r" is the step. With two redirects, "/r0" gives "/r1", and there
            // 1 + 1 < 2 is false, so the chain ends at "/mentions".
            const int step = path.mid(2).toInt();
            return step + 1 < redirects ? QStringLiteral("/r%1").arg(step + 1) : QStringLiteral("/mentions");
        });
        // Has to be set before go() logs the warning. It also makes the test fail if the warning
        // never comes.
        if (error)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ROUTER\\] error: more than 5 redirects")));
        router.go(QStringLiteral("/r0?secret=1"));
        if (error) {
            QCOMPARE(router.currentMatch().kind, RouteMatch::Kind::RedirectError);
            // On failure the router stays at the location that was asked for, query included, not
            // at the last one in the chain.
            QCOMPARE(router.location(), QStringLiteral("/r0?secret=1"));
            QCOMPARE(router.currentMatch().page.name, QStringLiteral("NotFound"));
            QCOMPARE(router.currentMatch().page.args.value("reason").toString(), QStringLiteral("redirectLimit"));
            // Six for both failing rows: the sixth answer is already one redirect too many, so the
            // callback is not asked again.
            QCOMPARE(calls, 6);
        } else {
            QCOMPARE(router.currentMatch().kind, RouteMatch::Kind::Page);
            QCOMPARE(router.location(), QStringLiteral("/mentions"));
            // One call for each redirect and a last one that returns nothing for "/mentions". Five
            // redirects thus make six calls too, but the sixth lets the page stand.
            QCOMPARE(calls, redirects + 1);
        }
    }

    void redirectLoopEndsInAnError()
    {
        Router router;
        int calls = 0;
        router.setRedirect([&](const QString& path) -> std::optional<QString> {
            ++calls;
            // Never returns an empty optional, so from "/settings" the chain swings between "/a"
            // and "/b" until the limit stops it.
            return path == QLatin1String("/a") ? QStringLiteral("/b?token=x") : QStringLiteral("/a");
        });
        // The log names the paths of the chain, never a query.
        QTest::ignoreMessage(QtWarningMsg, "[ROUTER] error: more than 5 redirects in a row: "
                                           "/settings -> /a -> /b -> /a -> /b -> /a -> /b");
        router.go(QStringLiteral("/settings"));
        QCOMPARE(calls, 6);
        QCOMPARE(router.currentMatch().kind, RouteMatch::Kind::RedirectError);
        QCOMPARE(router.path(), QStringLiteral("/settings"));

        // refresh() applies the same limit.
        calls = 0;
        // An expected message covers a single warning, so the second one needs its own entry.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("more than 5 redirects")));
        router.refresh();
        QCOMPARE(calls, 6);
    }

    void popLeavesTheNestedPage()
    {
        Router router;
        router.go(QStringLiteral("/servers/1/channels/2?jump=9"));
        QVERIFY(router.canPop());
        QVERIFY(router.pop());
        // Popping drops the channel part of the path but keeps the query, which then belongs to
        // the server page.
        QCOMPARE(router.location(), QStringLiteral("/servers/1?jump=9"));
        QCOMPARE(namesOf(router.currentMatch().shellPages), QStringList{"_ServerView"});
        // The last nested page cannot be popped, although the shell lies around it; a failed pop
        // leaves the location as it was.
        QVERIFY(!router.canPop());
        QVERIFY(!router.pop());
        QCOMPARE(router.location(), QStringLiteral("/servers/1?jump=9"));
    }

    void pageRegistryFallsBackToThePlaceholder()
    {
        // Every page of the route table has its view by now: a name without one gets the
        // placeholder, and registering a page replaces it.
        Router router;
        QCOMPARE(router.pageUrl(QStringLiteral("NoSuchScreen")), Router::placeholderUrl());
        QVERIFY(!router.hasPage(QStringLiteral("NoSuchScreen")));
        const QUrl url(QStringLiteral("qrc:/CorvidHall/Other/NoSuchScreen.qml"));
        router.registerPage(QStringLiteral("NoSuchScreen"), url);
        QCOMPARE(router.pageUrl(QStringLiteral("NoSuchScreen")), url);

        // This test never registers the admin page or the shell, so the addresses below come from
        // the router's own defaults.
        router.go(QStringLiteral("/admin"));
        const QVariantMap page = router.shellPages().at(0).toMap();
        QCOMPARE(page.value("url").toUrl(), QUrl(QStringLiteral("qrc:/CorvidHall/Admin/AdminScreen.qml")));
        QCOMPARE(page.value("placeholder").toBool(), false);
        QCOMPARE(router.rootPage().value("shell").toBool(), true);
        QCOMPARE(router.rootPage().value("url").toUrl(), QUrl(QStringLiteral("qrc:/CorvidHall/Shell/AppShellWrapper.qml")));
    }
};

QTEST_GUILESS_MAIN(RouterTest)
#include "RouterTest.moc"
