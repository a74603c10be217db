// The router follows the authentication state: the splash page while the session is restored,
// the sign-in page or home when it settles, the way back after a sign-out.

#include "AuthTestSupport.h"

#include "core/auth/RouterBinding.h"
#include "core/router/RouterProvider.h"
#include "core/state/Microtask.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

Q_DECLARE_METATYPE(RouterAuthView)

class RouterBindingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        QVERIFY(service->demoUser());
    }

    void viewOfState_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<RouterAuthView>("view");
        User member(QStringLiteral("u1"), QStringLiteral("h"), QStringLiteral("Member"));
        QTest::newRow("starting") << 0 << RouterAuthView{QStringLiteral("AuthInitial"), false, false};
        QTest::newRow("member") << 1 << RouterAuthView{QStringLiteral("AuthAuthenticated"), true, false};
        QTest::newRow("operator") << 2 << RouterAuthView{QStringLiteral("AuthAuthenticated"), true, true};
        QTest::newRow("banned counts as signed out") << 3 << RouterAuthView{QStringLiteral("AuthAccountBanned"), false, false};
        QTest::newRow("loading counts as signed out") << 4 << RouterAuthView{QStringLiteral("AuthLoading"), false, false};
    }

    void viewOfState()
    {
        QFETCH(int, index);
        QFETCH(RouterAuthView, view);
        QJsonObject admin{{QStringLiteral("user_id"), QStringLiteral("u2")}, {QStringLiteral("global_handle"), QStringLiteral("op")},
                          {QStringLiteral("display_name"), QStringLiteral("Op")}, {QStringLiteral("is_admin"), true}};
        const AuthState states[] = {AuthInitial{},
                                    AuthAuthenticated{User(QStringLiteral("u1"), QStringLiteral("h"), QStringLiteral("M")), QStringLiteral("t")},
                                    AuthAuthenticated{User::fromJson(admin), QStringLiteral("t")},
                                    AuthAccountBanned{},
                                    AuthLoading{}};
        QCOMPARE(routerAuthViewOf(states[index]), view);
    }

    // The hint kept with the preferences decides the first page before the token store answers;
    // a stale one is put right, and start-up then goes on as without it.
    void firstPageFollowsTheSessionHint_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<bool>("hintAfter");
        QTest::newRow("no session, none stored") << "false" << false << "/login?redirect=/" << "/login?redirect=/" << false;
        QTest::newRow("stale: no session, one stored") << "false" << true << "/login?redirect=/" << "/" << true;
        QTest::newRow("session, one stored") << "true" << true << "/splash" << "/" << true;
        QTest::newRow("stale: session, none stored") << "true" << false << "/splash" << "/login" << false;
        QTest::newRow("no hint, one stored") << "" << true << "/splash" << "/" << true;
        QTest::newRow("no hint, none stored") << "" << false << "/splash" << "/login" << false;
    }

    void firstPageFollowsTheSessionHint()
    {
        QFETCH(QString, hint);
        QFETCH(bool, stored);
        QFETCH(QString, first);
        QFETCH(QString, settled);
        QFETCH(bool, hintAfter);
        AuthHarness h(*service);
        if (!hint.isEmpty())
            h.preferences->setBool(ResilientSecureStorage::sessionHintKey, hint == QLatin1String("true"));
        if (stored)
            h.storeTokens(service->signIn(service->demoUser()->userId));
        auto router = h.container->read(routerProvider);
        QStringList seen;
        QObject::connect(router.get(), &Router::locationChanged, [&] {
            if (seen.isEmpty() || seen.last() != router->location())
                seen.append(router->location());
        });
        Subscription binding = bindRouterToAuthState(*h.container);
        router->start();
        QCOMPARE(router->location(), first);
        QVERIFY(h.settle());
        QVERIFY2(QTest::qWaitFor([&] { return router->location() == settled; }, 5000), qPrintable(seen.join(u' ')));
        QCOMPARE(h.stateName(), QLatin1String(stored ? "AuthAuthenticated" : "AuthUnauthenticated"));
        QCOMPARE(h.preferences->getBool(ResilientSecureStorage::sessionHintKey), std::optional<bool>(hintAfter));
        // A session found after all is restored as without the hint: through the splash.
        if (stored && hint == QLatin1String("false"))
            QCOMPARE(seen, (QStringList{first, QStringLiteral("/splash"), settled}));
    }

    void followsTheSession()
    {
        AuthHarness h(*service);
        h.storeTokens(service->signIn(service->demoUser()->userId));
        auto router = h.container->read(routerProvider);
        Subscription binding = bindRouterToAuthState(*h.container);
        router->start();
        QCOMPARE(router->location(), QStringLiteral("/splash"));

        // The stored session is restored: home.
        QVERIFY(QTest::qWaitFor([&] { return router->location() == QLatin1String("/"); }, 5000));
        QCOMPARE(h.stateName(), QStringLiteral("AuthAuthenticated"));

        router->go(QStringLiteral("/servers/1/channels/2"));
        QVERIFY(!finish(h.notifier().logout()));
        drainMicrotasks();
        QCOMPARE(router->location(), QStringLiteral("/login?redirect=/servers/1/channels/2"));

        // A failed sign-in stays on the sign-in page.
        QVERIFY(!finish(h.notifier().login(demoEmail, QStringLiteral("wrong-password"))));
        drainMicrotasks();
        QVERIFY(router->location().startsWith(QLatin1String("/login")));

        QVERIFY(!finish(h.notifier().login(demoEmail, demoPassword)));
        drainMicrotasks();
        QCOMPARE(router->location(), QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(RouterBindingTest)
#include "RouterBindingTest.moc"
