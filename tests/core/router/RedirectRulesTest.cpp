/*
 * Checks where the router sends a page request, given the sign-in state, and that a running router
 * applies those rules by itself. The rules and the filter for return addresses are tested as plain
 * functions over tables. The last two tests take a router from a provider container, change the
 * sign-in view through its notifier and read the resulting location. A changed view reaches the
 * router through the microtask queue, so it has to be drained before the location is read; go()
 * takes effect at once.
 */
#include <QtTest>

#include "core/router/RedirectRules.h"
#include "core/router/RouterProvider.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

using ch::RouterAuthView;

namespace {
// The fields are the state's name, whether the user is signed in and whether they are an admin.
// The default value stands for the time before the sign-in state is known.
const RouterAuthView initial{};
const RouterAuthView signedOut{QStringLiteral("AuthUnauthenticated"), false, false};
// Same flags as signedOut under another name, to show that the redirect does not depend on the
// name "AuthUnauthenticated".
const RouterAuthView banned{QStringLiteral("AuthAccountBanned"), false, false};
const RouterAuthView member{QStringLiteral("AuthAuthenticated"), true, false};
const RouterAuthView admin{QStringLiteral("AuthAuthenticated"), true, true};
} // namespace

// Lets the view travel in a QVariant, which the test data columns use. It must stand outside any
// namespace and before the first such use.
Q_DECLARE_METATYPE(RouterAuthView)

class RedirectRulesTest : public QObject {
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<RouterAuthView>("auth");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target"); // empty: stay

        // Join and invite pages come before the other rules: they stay open even while starting,
        // when other paths go to the splash page.
        QTest::newRow("join landing while starting") << initial << "/join/h" << "";
        QTest::newRow("invite landing signed out") << signedOut << "/invite/abc" << "";
        QTest::newRow("join with invite code signed out") << signedOut << "/join/h/c" << "";
        QTest::newRow("anything while starting goes to splash") << initial << "/servers/1" << "/splash";
        QTest::newRow("splash signed in") << member << "/splash" << "/";
        QTest::newRow("splash signed out") << signedOut << "/splash" << "/login";
        // The requested path is carried along so that signing in can lead back to it.
        QTest::newRow("channel signed out") << signedOut << "/servers/1/channels/2" << "/login?redirect=/servers/1/channels/2";
        QTest::newRow("home signed out") << signedOut << "/" << "/login?redirect=/";
        // Left as they are, & would end the parameter, # would start a fragment and + could be
        // read as a space. Slashes stay readable.
        QTest::newRow("special characters are encoded") << signedOut << "/dms/a&b#c+d%e" << "/login?redirect=/dms/a%26b%23c%2Bd%25e";
        QTest::newRow("other states count as signed out") << banned << "/friends" << "/login?redirect=/friends";
        QTest::newRow("login signed out stays") << signedOut << "/login" << "";
        QTest::newRow("login signed in goes home") << member << "/login" << "/";
        QTest::newRow("register signed in goes home") << member << "/register" << "/";
        // Being signed in closes login and register, but not this page or the inbox check.
        QTest::newRow("reset password signed in stays") << member << "/reset-password" << "";
        QTest::newRow("verify inbox signed in stays") << member << "/verify-inbox" << "";
        QTest::newRow("admin for a member goes home") << member << "/admin" << "/";
        QTest::newRow("admin for an operator stays") << admin << "/admin" << "";
        // The sign-in rule comes before the admin rule, so a signed-out visitor keeps the way back
        // to /admin instead of landing on the home page.
        QTest::newRow("admin signed out goes to login first") << signedOut << "/admin" << "/login?redirect=/admin";
        QTest::newRow("shell page signed in stays") << member << "/servers/1/channels/2" << "";
    }

    void rules()
    {
        QFETCH(RouterAuthView, auth);
        QFETCH(QString, path);
        QFETCH(QString, target);
        // No redirect arrives as an empty optional and becomes an empty string, which matches the
        // rows that stay.
        QCOMPARE(ch::redirectFor(auth, path).value_or(QString()), target);
    }

    // Where the sign-in page may return to after signing in.
    void safeRedirect_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("followed");

        // An accepted target comes back unchanged, query included; whatever is refused becomes
        // "/".
        QTest::newRow("shell page") << "/servers/1/channels/2" << "/servers/1/channels/2";
        QTest::newRow("home") << "/" << "/";
        QTest::newRow("with a query") << "/verify-inbox?email=a%40b.c" << "/verify-inbox?email=a%40b.c";
        QTest::newRow("empty") << "" << "/";
        QTest::newRow("another origin") << "https://evil.example/" << "/";
        QTest::newRow("scheme-relative") << "//evil.example/x" << "/";
        // Browsers read a backslash here like a slash, which would make this the scheme-relative
        // form of the row above.
        QTest::newRow("backslash origin") << "/\\evil.example" << "/";
        QTest::newRow("relative path") << "servers/1" << "/";
        // URL parsers drop tabs, and without the tab this path would begin with two slashes.
        QTest::newRow("control character") << "/\t/evil.example" << "/";
        QTest::newRow("javascript") << "javascript:alert(1)" << "/";
    }

    void safeRedirect()
    {
        QFETCH(QString, target);
        QFETCH(QString, followed);
        QCOMPARE(ch::safeRedirectTarget(target), followed);
        // The yes-or-no check must agree with the filter: true exactly when the target was left
        // alone. "/" passes because it is returned as it was, while an empty target turns into "/"
        // and so does not.
        QCOMPARE(ch::isSafeInternalRedirect(target), followed == target);
    }

    void everyStepIsLogged()
    {
        // Expected messages must be registered before they are logged, and one that never comes
        // fails the test. There are two rounds: /admin is redirected to "/", then "/" is checked
        // again and needs no redirect.
        QTest::ignoreMessage(QtDebugMsg, "[ROUTER] redirect: authState=AuthAuthenticated, path=/admin");
        QTest::ignoreMessage(QtDebugMsg, "[ROUTER] isAuthenticated=true, isAdmin=false, isAuthRoute=false");
        QTest::ignoreMessage(QtDebugMsg, "[ROUTER] -> admin route, not admin: redirecting to home");
        QTest::ignoreMessage(QtDebugMsg, "[ROUTER] redirect: authState=AuthAuthenticated, path=/");
        QTest::ignoreMessage(QtDebugMsg, "[ROUTER] isAuthenticated=true, isAdmin=false, isAuthRoute=false");
        QTest::ignoreMessage(QtDebugMsg, "[ROUTER] -> no redirect needed (returning null)");
        ch::ProviderContainer container;
        // Set before the router is first read, so it starts out with a member and logs no round
        // for an earlier state.
        container.read(ch::routerAuthViewProvider.notifier()).set(member);
        auto router = container.read(ch::routerProvider);
        router->go(QStringLiteral("/admin"));
        QCOMPARE(router->location(), QStringLiteral("/"));
    }

    // The first page is the splash page; when the sign-in state settles the router moves on
    // by itself, and a sign-out inside the shell returns to sign-in with the way back.
    void followsTheSignInState()
    {
        ch::ProviderContainer container;
        auto router = container.read(ch::routerProvider);
        // Reading the provider again returns the same router, so pages and tests share one
        // location.
        QCOMPARE(container.read(ch::routerProvider).get(), router.get());
        router->start();
        QCOMPARE(router->location(), QStringLiteral("/splash"));

        container.read(ch::routerAuthViewProvider.notifier()).set(signedOut);
        // Without this the router would not yet have reacted, and the location would still be the
        // splash page.
        ch::drainMicrotasks();
        QCOMPARE(router->location(), QStringLiteral("/login"));

        container.read(ch::routerAuthViewProvider.notifier()).set(member);
        ch::drainMicrotasks();
        QCOMPARE(router->location(), QStringLiteral("/"));

        router->go(QStringLiteral("/servers/1/channels/2"));
        // Nobody navigates here: the sign-out alone makes the router check its current page again
        // and leave it.
        container.read(ch::routerAuthViewProvider.notifier()).set(signedOut);
        ch::drainMicrotasks();
        QCOMPARE(router->location(), QStringLiteral("/login?redirect=/servers/1/channels/2"));
        // Reading the parameter gives back the plain path, ready to be followed after signing in.
        QCOMPARE(router->queryParameter(QStringLiteral("redirect")), QStringLiteral("/servers/1/channels/2"));
    }
};

QTEST_GUILESS_MAIN(RedirectRulesTest)
#include "RedirectRulesTest.moc"
