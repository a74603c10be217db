// The per-user session reset: the cache clearer, the per-user providers in their order, the
// preference entries of one user, and that no failure stops the rest.

#include "core/api/SelectedCsUrl.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/servers/ServerState.h"
#include "core/storage/PreferenceStore.h"

#include "AuthTestSupport.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ch;
using namespace ch::test;

// Every test gets its own container and preference file from init(), and registers its resets in
// the registry of that container. The callbacks write into locals of the test, so what ran, and in
// which order, can be checked once clearUserSession() has finished.
class UserSessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Kept here as well as in the container, so a test can plant entries and look at the same
    // store after the reset.
    std::shared_ptr<PreferenceStore> preferences;
    std::unique_ptr<ProviderContainer> container;

    UserSessionRegistry& registry() { return *container->read(userSessionRegistryProvider); }

private slots:
    void init()
    {
        // The directory lives as long as the test object, so the random number in the name gives
        // each test and data row a file of its own. With a fixed name, entries such as app_locale
        // would carry over into the next row.
        preferences = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("p%1.ini").arg(QRandomGenerator::global()->generate())));
        // Nobody signed in: the server list is built but loads nothing.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferenceStoreProvider, preferences),
            overrideWithValue(currentUserIdProvider, std::optional<QString>())});
    }

    void cleanup() { container.reset(); }

    void resetsWhatTheUserLeft_data()
    {
        QTest::addColumn<int>("cache");  // 0 clears, 1 throws, 2 no clearer installed
        QTest::newRow("cache cleared") << 0;
        QTest::newRow("cache clear fails") << 1;
        QTest::newRow("no cache") << 2;
    }

    // Plants something for each part of the reset to undo, runs it once, and compares both the
    // order of the callbacks and the state left behind.
    void resetsWhatTheUserLeft()
    {
        QFETCH(int, cache);
        QStringList order;
        if (cache == 0)
            registry().setCacheClearer([&]() -> QCoro::Task<void> {
                order << QStringLiteral("cache");
                co_return;
            });
        if (cache == 1)
            registry().setCacheClearer([&]() -> QCoro::Task<void> {
                order << QStringLiteral("cache");
                // The co_return below is never reached, but it makes the lambda a coroutine.
                // Without it the exception would leave the call itself instead of the task that
                // the reset awaits.
                throw std::runtime_error("database is locked");
                co_return;
            });
        registry().registerPerUserProvider(1, QStringLiteral("friendProvider"), [&](ProviderContainer&) { order << QStringLiteral("friends"); });
        // Registered second but with the number 10, so it must run after the one with 4: the
        // numbers 1, 10, 4 give friends, dms, mutes.
        registry().registerPerUserProvider(10, QStringLiteral("mutePreferencesProvider"), [&](ProviderContainer&) { order << QStringLiteral("mutes"); });
        // Notes its run before it throws, so "dms" is expected in the order, and "mutes" after it
        // shows that the resets went on.
        registry().registerPerUserProvider(4, QStringLiteral("dmListProvider"), [&](ProviderContainer&) {
            order << QStringLiteral("dms");
            throw std::runtime_error("a failing reset stops nothing");
        });

        container->read(selectedCsUrlProvider.notifier()).select(QStringLiteral("http://127.0.0.1:9"));
        container->read(serverProvider);
        // Without this check the later one, that the provider is gone, would also pass if it had
        // never been built.
        QVERIFY(container->exists(serverProvider));
        preferences->setStringList(mutedServerIdsKey, {QStringLiteral("s")});
        preferences->setStringList(mutedChannelIdsKey, {QStringLiteral("c")});
        preferences->setString(QStringLiteral("last_visited_channels"), QStringLiteral("{\"s\":\"c\"}"));
        preferences->setString(QStringLiteral("app_locale"), QStringLiteral("de"));

        // The same result is expected in all three rows, although the dms reset throws in each of
        // them and the cache clearer in one.
        QVERIFY(!finish(clearUserSession(*container)));

        QStringList expected{QStringLiteral("friends"), QStringLiteral("dms"), QStringLiteral("mutes")};
        // The failing clearer also adds its entry before it throws, so only the row without a
        // clearer expects no "cache".
        if (cache != 2)
            expected.prepend(QStringLiteral("cache"));
        QCOMPARE(order, expected);
        QCOMPARE(container->read(selectedCsUrlProvider), std::optional<QString>());
        QVERIFY(!container->exists(serverProvider));
        QVERIFY(!preferences->contains(mutedServerIdsKey));
        QVERIFY(!preferences->contains(mutedChannelIdsKey));
        // The last channel per server is the previous user's too.
        QVERIFY(!preferences->contains(QStringLiteral("last_visited_channels")));
        // Settings that are not per user stay.
        QCOMPARE(preferences->getString(QStringLiteral("app_locale")), std::optional<QString>(QStringLiteral("de")));
    }

    // Registering a name again replaces the entry, so one reset never runs twice: the first
    // callback stays at 0 and the second is called once.
    void registryKeepsOneEntryPerName()
    {
        int first = 0, second = 0;
        registry().registerPerUserProvider(5, QStringLiteral("channelProvider"), [&](ProviderContainer&) { ++first; });
        registry().registerPerUserProvider(6, QStringLiteral("channelProvider"), [&](ProviderContainer&) { ++second; });
        QStringList names;
        for (const auto& e : registry().perUserProviders())
            names << e.name;
        // The test registers only channelProvider; selectedCsUrlProvider is in a new registry from
        // the start.
        QCOMPARE(names, (QStringList{QStringLiteral("selectedCsUrlProvider"), QStringLiteral("channelProvider")}));
        QVERIFY(!finish(clearUserSession(*container)));
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    void gatewayDisconnectorsAllRun()
    {
        // The middle callback counts before it throws. Had its exception ended the loop, the count
        // would stop at 2 instead of 3.
        int calls = 0;
        registry().addGatewayDisconnector([&] { ++calls; });
        registry().addGatewayDisconnector([&] {
            ++calls;
            throw std::runtime_error("socket gone");
        });
        registry().addGatewayDisconnector([&] { ++calls; });
        registry().disconnectGateways();
        QCOMPARE(calls, 3);
    }
};

QTEST_GUILESS_MAIN(UserSessionTest)
#include "UserSessionTest.moc"
