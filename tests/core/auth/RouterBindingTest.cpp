// The router follows the authentication state: the splash page while the session is restored,
// the sign-in page or home when it settles, the way back after a sign-out.

#include "AuthTestSupport.h"

#include "core/auth/RouterBinding.h"
#include "core/auth/SessionHintProvider.h"
#include "core/router/RouterProvider.h"
#include "core/state/Microtask.h"

#include <QScopeGuard>
#include <QTest>

using namespace ch;
using namespace ch::test;

// Lets the view travel through a test data column; the macro specialises a Qt template, so it
// stays outside every namespace.
Q_DECLARE_METATYPE(RouterAuthView)

namespace {

// Counts what reaches the secure store, so that a test can tell it was not touched.
class CountingSecureStore final : public SecureStore {
public:
    explicit CountingSecureStore(std::shared_ptr<SecureStore> inner) : inner_(std::move(inner)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Counted before forwarding, so a call that fails or never answers still shows.
        ++calls;
        co_return co_await inner_->read(key);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        ++calls;
        co_await inner_->write(key, value);
    }
    QCoro::Task<void> remove(QString key) override
    {
        ++calls;
        co_await inner_->remove(key);
    }
    // Calls made directly on the wrapped store are not counted, which lets a test seed it and
    // still expect 0.
    int calls = 0;

private:
    std::shared_ptr<SecureStore> inner_;
};

} // namespace

// One service is shared by the whole run, while each data row builds its own harness, so
// preferences, in-memory tokens and the router do not carry over between rows.
class RouterBindingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        // A failure here makes Qt Test skip the test functions, which dereference demoUser()
        // without checking it.
        QVERIFY(service->demoUser());
    }

    void viewOfState_data()
    {
        // The index picks an entry of the states array in viewOfState(), so rows and array must
        // change together.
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
        // The administrator comes from JSON because a user made with the three-argument
        // constructor counts as an ordinary member, as index 1 expects.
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
        // The hint is text because it has three cases: "true", "false", and empty for a key that
        // was never written.
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<bool>("hintAfter");
        QTest::newRow("no session, none stored") << "false" << false << "/login?redirect=/" << "/login?redirect=/" << false;
        QTest::newRow("stale: no session, one stored") << "false" << true << "/login?redirect=/" << "/" << true;
        QTest::newRow("session, one stored") << "true" << true << "/splash" << "/" << true;
        // Passing through the splash ends at a plain /login, whereas the rows that start on the
        // sign-in page carry redirect=/ from the first navigation.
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
        // Seeded before the binding and settle(), so that start-up finds the tokens when it reads
        // the store.
        if (stored)
            h.storeTokens(service->signIn(service->demoUser()->userId));
        auto router = h.container->read(routerProvider);
        QStringList seen;
        // Connected before start() so that the first page is recorded too. Repeated signals for an
        // unchanged location are dropped, which keeps the exact comparison of the path below
        // stable.
        QObject::connect(router.get(), &Router::locationChanged, [&] {
            if (seen.isEmpty() || seen.last() != router->location())
                seen.append(router->location());
        });
        // Bound before start(), so the first location is already chosen by the authentication
        // state.
        Subscription binding = bindRouterToAuthState(*h.container);
        router->start();
        // Checked before the event loop runs again, so this page rests on the hint and not on the
        // outcome of the restore.
        QCOMPARE(router->location(), first);
        QVERIFY(h.settle());
        // The router may follow shortly after start-up settles, hence a second wait; on failure
        // the message lists the pages visited.
        QVERIFY2(QTest::qWaitFor([&] { return router->location() == settled; }, 5000), qPrintable(seen.join(u' ')));
        QCOMPARE(h.stateName(), QLatin1String(stored ? "AuthAuthenticated" : "AuthUnauthenticated"));
        // An unset key would compare unequal, so the rows without a hint also prove that start-up
        // writes one.
        QCOMPARE(h.preferences->getBool(ResilientSecureStorage::sessionHintKey), std::optional<bool>(hintAfter));
        // A session found after all is restored as without the hint: through the splash.
        if (stored && hint == QLatin1String("false"))
            QCOMPARE(seen, (QStringList{first, QStringLiteral("/splash"), settled}));
    }

    // With none expected the sign-in page comes first and the secure store is not touched until
    // start-up lets go of it; then a session stored behind the stale hint is still found, in the
    // in-memory store and in the Secret Service (scripts/test starts one where it can).
    void heldReadWaitsForTheFirstPage_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("stored");
        QTest::newRow("memory, none stored") << "memory" << false;
        QTest::newRow("memory, stale hint") << "memory" << true;
        QTest::newRow("secret service, none stored") << "keychain" << false;
        QTest::newRow("secret service, stale hint") << "keychain" << true;
    }

    void heldReadWaitsForTheFirstPage()
    {
        QFETCH(QString, backend);
        QFETCH(bool, stored);
        std::shared_ptr<SecureStore> inner = std::make_shared<InMemorySecureStore>();
        if (backend == QLatin1String("keychain")) {
            // The process id keeps parallel runs apart. This name hides the fixture member inside
            // the block; below it, service is the fixture again.
            const QString service = QStringLiteral("CorvidHall-test-%1").arg(QCoreApplication::applicationPid());
            // Skips just this row, so the in-memory rows still run.
            if (!valueOf(KeychainSecureStore::probe(service)))
                QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
            inner = std::make_shared<KeychainSecureStore>(service);
        }
        const auto counting = std::make_shared<CountingSecureStore>(inner);
        // This override replaces the harness's own store, so storeTokens() and stored() would act
        // on one the container does not use; the test goes through inner instead.
        AuthHarness h(*service, {overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(counting))});
        const auto clear = [&] {
            finish(inner->remove(ResilientSecureStorage::accessTokenKey));
            finish(inner->remove(ResilientSecureStorage::refreshTokenKey));
        };
        // The Secret Service outlives a row, and both keychain rows share one name, so leftovers
        // of an earlier row must go first.
        clear();
        // Runs on an early return from a failed QVERIFY as well, so no test tokens stay behind in
        // the Secret Service.
        const auto clearAtEnd = qScopeGuard(clear);
        if (stored) {
            const devservice::TokenPair pair = service->signIn(service->demoUser()->userId);
            // Written through inner to keep the counter at 0; finish() gives a false value when
            // the write went through.
            QVERIFY(!finish(inner->write(ResilientSecureStorage::accessTokenKey, pair.accessToken)));
            QVERIFY(!finish(inner->write(ResilientSecureStorage::refreshTokenKey, pair.refreshToken)));
        }
        h.preferences->setBool(ResilientSecureStorage::sessionHintKey, false);
        // Set before the router and its binding exist, since building the notifier could otherwise
        // start the read.
        h.container->read(authStoredSessionReadHeldProvider.notifier()).set(true);
        auto router = h.container->read(routerProvider);
        Subscription binding = bindRouterToAuthState(*h.container);
        router->start();
        QCOMPARE(router->location(), QStringLiteral("/login?redirect=/"));
        // Keeps the event loop running for a while, so a read that ignored the hold would have
        // time to be counted.
        QTest::qWait(100);
        QCOMPARE(counting->calls, 0);
        // The sign-in page is showing although the state has not moved, so the page came from the
        // hint alone.
        QCOMPARE(h.stateName(), QStringLiteral("AuthInitial"));

        h.container->read(authStoredSessionReadHeldProvider.notifier()).set(false);
        QVERIFY(h.settle());
        // Also guards the earlier 0: it shows that the container really uses the counting store.
        QVERIFY(counting->calls > 0);
        QCOMPARE(h.stateName(), QLatin1String(stored ? "AuthAuthenticated" : "AuthUnauthenticated"));
        // With nothing stored the router stays where it was, so the redirect query is still there.
        QVERIFY(QTest::qWaitFor([&] { return router->location() == QLatin1String(stored ? "/" : "/login?redirect=/"); }, 5000));
        QCOMPARE(ResilientSecureStorage::sessionHint(*h.preferences),
                 stored ? ResilientSecureStorage::SessionHint::Session : ResilientSecureStorage::SessionHint::NoSession);
    }

    void followsTheSession()
    {
        AuthHarness h(*service);
        // No hint is written in this test, so the first page is the splash, as in the "no hint,
        // one stored" row.
        h.storeTokens(service->signIn(service->demoUser()->userId));
        auto router = h.container->read(routerProvider);
        Subscription binding = bindRouterToAuthState(*h.container);
        router->start();
        QCOMPARE(router->location(), QStringLiteral("/splash"));

        // The stored session is restored: home.
        QVERIFY(QTest::qWaitFor([&] { return router->location() == QLatin1String("/"); }, 5000));
        QCOMPARE(h.stateName(), QStringLiteral("AuthAuthenticated"));

        // A page other than home, so that the redirect after sign-out can be told from the default
        // one.
        router->go(QStringLiteral("/servers/1/channels/2"));
        QVERIFY(!finish(h.notifier().logout()));
        // Runs the pending microtasks, so that the location is read after the state change has
        // reached the router.
        drainMicrotasks();
        QCOMPARE(router->location(), QStringLiteral("/login?redirect=/servers/1/channels/2"));

        // A failed sign-in stays on the sign-in page.
        QVERIFY(!finish(h.notifier().login(demoEmail, QStringLiteral("wrong-password"))));
        drainMicrotasks();
        // The check above passes for a refused password too, so finish() does not tell whether the
        // sign-in worked; the page does.
        QVERIFY(router->location().startsWith(QLatin1String("/login")));

        QVERIFY(!finish(h.notifier().login(demoEmail, demoPassword)));
        drainMicrotasks();
        // Home is expected here, not the channel page that was open at sign-out.
        QCOMPARE(router->location(), QStringLiteral("/"));
    }
};

// Creates a QCoreApplication without a GUI, which supplies the event loop for the waits and the
// process id used above.
QTEST_GUILESS_MAIN(RouterBindingTest)
#include "RouterBindingTest.moc"
