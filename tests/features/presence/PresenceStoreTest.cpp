// The presence store on its own: unknown ids read offline, the own entry is set
// locally only, READY's "friends" seeds the map, and a big burst is one change.
#include "features/presence/PresenceNotifier.h"

#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"

#include <QJsonArray>
#include <QTest>

using namespace ch;

// Each test has a container of its own, so no entry carries over to the next. All of them fetch
// the notifier and drain the microtasks before the first expectation, because the starting state
// is looked at once pending work has run.
class PresenceStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> make(std::optional<QString> me)
    {
        // The signed-in user is replaced by me, where nullopt means nobody, and both gateway
        // clients are null. Presence changes therefore come from the test calling the notifier's
        // methods, not from a connection.
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(currentUserIdProvider, me),
            overrideWithValue(qorGatewayClientProvider, std::shared_ptr<QorGatewayClient>()),
            overrideWithValue(activeCsGatewayClientProvider, std::shared_ptr<CsGatewayClient>()),
        });
    }

private slots:
    void signedInUserStartsOnlineAndRemoteUpdatesLeaveItAlone()
    {
        auto c = make(QStringLiteral("me"));
        PresenceNotifier& n = c->read(presenceNotifierProvider.notifier());
        drainMicrotasks();
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("me"), UserStatus::online);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("nobody"), UserStatus::offline);
        n.applyRemotePresence("me", UserStatus::offline);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("me"), UserStatus::online);
        n.applyPresence("me", UserStatus::dnd);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("me"), UserStatus::dnd);
        n.applyRemotePresence("other", UserStatus::idle);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("other"), UserStatus::idle);
    }

    void readySeedsFriendsAndMapsUnknownStatusesToOffline()
    {
        auto c = make(QStringLiteral("me"));
        PresenceNotifier& n = c->read(presenceNotifierProvider.notifier());
        drainMicrotasks();
        // Eight rows with six different ids. The two rows for e show that the later one wins: dnd
        // is replaced by idle. The offline row for me is ignored, as a remote update would be.
        n.seedFromReady(QJsonObject{{"friends", QJsonArray{
                                                     QJsonObject{{"user_id", "a"}, {"status", "online"}},
                                                     QJsonObject{{"user_id", "b"}, {"status", "invisible"}},
                                                     QJsonObject{{"user_id", "c"}, {"status", "weird"}},
                                                     QJsonObject{{"user_id", "d"}},
                                                     QJsonObject{{"status", "online"}},
                                                     QJsonObject{{"user_id", "me"}, {"status", "offline"}},
                                                     QJsonObject{{"user_id", "e"}, {"status", "dnd"}},
                                                     QJsonObject{{"user_id", "e"}, {"status", "idle"}},
                                                 }}});
        const PresenceState& s = c->read(presenceNotifierProvider);
        QCOMPARE(s.getPresence("a"), UserStatus::online);
        QCOMPARE(s.getPresence("b"), UserStatus::offline);
        // getPresence gives offline for an id without an entry too, so contains() is what proves
        // that invisible was stored as offline and not dropped.
        QVERIFY(s.contains("b"));
        QCOMPARE(s.getPresence("c"), UserStatus::offline);
        QCOMPARE(s.getPresence("d"), UserStatus::offline);
        QCOMPARE(s.getPresence("me"), UserStatus::online);
        QCOMPARE(s.getPresence("e"), UserStatus::idle);

        // Copied by value, so the comparison holds the state from before the second call whatever
        // s refers to by then.
        const PresenceState before = s;
        n.seedFromReady(QJsonObject{{"friends", "not a list"}});
        QCOMPARE(c->read(presenceNotifierProvider), before);
    }

    void seedFromSkipsTheOwnIdAndEmptyMapsChangeNothing()
    {
        auto c = make(QStringLiteral("me"));
        PresenceNotifier& n = c->read(presenceNotifierProvider.notifier());
        drainMicrotasks();
        int changes = 0;
        Subscription sub = c->listen(presenceNotifierProvider, [&](const PresenceState*, const PresenceState&) { ++changes; });
        // An empty map does not even notify the listeners.
        n.seedFrom({});
        drainMicrotasks();
        QCOMPARE(changes, 0);
        // Two entries give one notification: x is stored and the own id is left out, so me still
        // reads online.
        n.seedFrom({{"me", UserStatus::offline}, {"x", UserStatus::dnd}});
        drainMicrotasks();
        QCOMPARE(changes, 1);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("me"), UserStatus::online);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("x"), UserStatus::dnd);
    }

    // Without a current user there is no own id to protect. No entry is made at the start, and a
    // remote idle for me is stored, though the first test has the same kind of update ignored.
    void nobodySignedInSkipsNothing()
    {
        auto c = make(std::nullopt);
        PresenceNotifier& n = c->read(presenceNotifierProvider.notifier());
        drainMicrotasks();
        QVERIFY(c->read(presenceNotifierProvider).statuses.isEmpty());
        n.applyRemotePresence("me", UserStatus::idle);
        QCOMPARE(c->read(presenceNotifierProvider).getPresence("me"), UserStatus::idle);
        n.updatePresence(UserStatus::dnd);  // no client: nothing happens
    }

    void oneUserSelectionFollowsThatUserOnly()
    {
        auto c = make(QStringLiteral("me"));
        PresenceNotifier& n = c->read(presenceNotifierProvider.notifier());
        drainMicrotasks();
        int heard = 0;
        Subscription sub = c->listen(userPresenceProvider(QStringLiteral("a")), [&](const UserStatus*, const UserStatus&) { ++heard; });
        // This does change the store, but the value selected for a stays offline, so its listener
        // is not called.
        n.applyRemotePresence("b", UserStatus::online);
        drainMicrotasks();
        QCOMPARE(heard, 0);
        n.applyRemotePresence("a", UserStatus::online);
        drainMicrotasks();
        QCOMPARE(heard, 1);
        QCOMPARE(c->read(userPresenceProvider(QStringLiteral("a"))), UserStatus::online);
    }
};

// No window is needed, so a QCoreApplication is enough. The include below is required because a
// Q_OBJECT class declared in a .cpp has its moc output in a file of its own.
QTEST_GUILESS_MAIN(PresenceStoreTest)
#include "PresenceStoreTest.moc"
