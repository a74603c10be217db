// The global client against the local service: its own commands, DISCONNECT that never ends the
// session, and the wait for a token refresh after a non-resumable INVALID_SESSION.
#include "GatewaySupport.h"

#include "core/state/Clock.h"
#include "core/websocket/GatewayLink.h"
#include "core/websocket/QorGatewayClient.h"

#include <QCoroSignal>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

namespace {

// A token refresh that finishes when the test says so. The signal reaches the run through the
// event loop: a run still waiting when its object goes is never freed, so each test waits for
// every run it started to end.
class PendingRefresh : public QObject {
    Q_OBJECT
public:
    // Both counts belong together: started is ahead of ended by the number of runs still waiting.
    int started = 0;
    int ended = 0;
    // The task starts at once when called, so started rises before the caller goes on. The signal
    // is not remembered: a finish() that comes before the run waits is lost, which is why the
    // tests first wait for started to reach 1.
    QCoro::Task<void> run()
    {
        ++started;
        co_await qCoro(this, &PendingRefresh::finished);
        ++ended;
    }
    void finish() { emit finished(); }
signals:
    void finished();
};

} // namespace

// One local service serves the whole run, while clock, frame log, refresh and token are made anew
// for each test. Clients are locals of the test functions, so they are gone before cleanup()
// destroys the clock they point to.
class QorGatewayClientTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    // Client timers move only through advance(); the sockets and the QTRY waits run in real time.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ReceivedFrames> frames;
    std::unique_ptr<PendingRefresh> refresh;
    // Clients read this through a callback, so changing it in mid-test changes what a running
    // client sees.
    QString token;

    devservice::Control& control() { return fixture->control(); }

    std::unique_ptr<QorGatewayClient> makeClient()
    {
        return std::make_unique<QorGatewayClient>(
            DevServiceFixture::gatewayUrl(fixture->globalUrl()).toString(), [this] { return token; },
            [this] { return refresh->run(); }, clock.get());
    }

    // Counts READY events from where the recorder stands, so it also works for a second connect.
    // On a first connect, waiting for a latency and a ping means the first heartbeat has been
    // answered; otherwise that frame could still land in the log after a test has cleared it.
    bool connectReady(QorGatewayClient& client, Recorder<QorGatewayClient>& recorder)
    {
        const int readies = recorder.count<ReadyEvent>();
        client.connect();
        return recorder.waitFor([&] {
            return recorder.count<ReadyEvent>() > readies && client.latencyMs() && !recorder.pings.isEmpty();
        });
    }

private slots:
    void initTestCase() { fixture = std::make_unique<DevServiceFixture>(); }

    void init()
    {
        clock = std::make_unique<FakeClock>();
        frames = std::make_unique<ReceivedFrames>(fixture->service().gateway());
        refresh = std::make_unique<PendingRefresh>();
        token = fixture->signIn(fixture->demoUser()->userId).accessToken;
        // The service outlives the test, so this switch is set again each time.
        control().setHeartbeatAcks(true);
    }

    void cleanup()
    {
        // This has to come before the next init() replaces the refresh object, since a run waiting
        // on a destroyed object would never be freed.
        QTRY_COMPARE(refresh->ended, refresh->started);
        QVERIFY(restartGateway(*fixture));
        frames.reset();
        clock.reset();
    }

    void readyCarriesTheGlobalServiceData()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        // std::get throws on another type, so this also checks that READY is the very first event.
        const auto& ready = std::get<ReadyEvent>(recorder.events.front());
        QVERIFY(ready.data.value(QLatin1String("friends")).isArray());
        QVERIFY(ready.data.value(QLatin1String("active_calls")).isArray());
        QCOMPARE(ready.sessionId(), client->sessionId());
        // The client subscribes nothing by itself.
        QCOMPARE(frames->ops(), QStringList({QStringLiteral("IDENTIFY"), QStringLiteral("HEARTBEAT")}));
    }

    void commandsAreWrittenAsTheWireFixes()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        // Drops IDENTIFY and the first heartbeat. The clock stands still from here, so no further
        // heartbeat mixes with the six commands.
        frames->clear();
        client->updatePresence(UserStatus::dnd);
        client->dmSubscribe(QStringLiteral("dm1"));
        client->sendDmTyping(QStringLiteral("dm1"));
        client->sendDmMessage(QStringLiteral("dm1"), QStringLiteral("hi"), std::nullopt);
        client->sendDmMessage(QStringLiteral("dm1"), QStringLiteral("re"), QStringLiteral("m1"));
        client->dmUnsubscribe(QStringLiteral("dm1"));
        QTRY_COMPARE(frames->all().size(), 6);
        QCOMPARE(frames->all(),
                 QStringList({QStringLiteral("{\"op\":\"PRESENCE_UPDATE\",\"d\":{\"status\":\"dnd\"}}"),
                              QStringLiteral("{\"op\":\"DM_SUBSCRIBE\",\"d\":{\"channel_id\":\"dm1\"}}"),
                              QStringLiteral("{\"op\":\"DM_TYPING\",\"d\":{\"channel_id\":\"dm1\"}}"),
                              QStringLiteral("{\"op\":\"DM_MESSAGE_CREATE\",\"d\":{\"channel_id\":\"dm1\",\"content\":\"hi\"}}"),
                              QStringLiteral("{\"op\":\"DM_MESSAGE_CREATE\",\"d\":{\"channel_id\":\"dm1\",\"content\":\"re\",\"reply_to_id\":\"m1\"}}"),
                              QStringLiteral("{\"op\":\"DM_UNSUBSCRIBE\",\"d\":{\"channel_id\":\"dm1\"}}")}));
        // Shows that the service acted on the frame, not just that it received it.
        QCOMPARE(fixture->world().part<devservice::GatewayData>().presence(fixture->demoUser()->userId), QStringLiteral("dnd"));
    }

    void disconnectNeverEndsTheGlobalSession_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("banned") << QStringLiteral("banned");
        QTest::newRow("kicked") << QStringLiteral("kicked");
        QTest::newRow("other") << QStringLiteral("restart");
    }

    void disconnectNeverEndsTheGlobalSession()
    {
        QFETCH(QString, reason);
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        control().pushFrame(QStringLiteral("{\"t\":\"DISCONNECT\",\"d\":{\"reason\":\"%1\"}}").arg(reason),
                            devservice::GatewayTarget::global());
        // The state has to change before the clock moves: an advance made before the back-off
        // timer exists would not fire it.
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        clock->advance(1s);
        // RESUMED rather than a second READY shows that the session was kept.
        QTRY_COMPARE(recorder.count<ResumedEvent>(), 1);
        QCOMPARE(client->state(), GatewayConnectionState::connected);
    }

    void invalidSessionWaitsForTheRefresh()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        recorder.pings.clear();
        frames->clear();
        control().invalidateGatewaySessions(devservice::GatewayTarget::global(), false);
        QTRY_COMPARE(refresh->started, 1);
        QCOMPARE(client->state(), GatewayConnectionState::reconnecting);
        QVERIFY(client->isRefreshingToken());
        // The list was cleared above, so exactly one entry, an empty one, withdraws the old
        // latency.
        QTRY_COMPARE(recorder.pings, QList<std::optional<std::int64_t>>{std::nullopt});
        // Nothing is scheduled while the refresh runs, however long it takes.
        QCOMPARE(clock->activeTimerCount(), 0);
        // Two minutes would fire a forgotten heartbeat or back-off timer, and the short real wait
        // gives its frame time to arrive.
        clock->advance(120s);
        QTest::qWait(20);
        QVERIFY(frames->all().isEmpty());

        // A refresh that failed for a passing reason leaves the client here (not replaced): it
        // goes on trying on its own and identifies afresh.
        refresh->finish();
        QTRY_VERIFY(!client->isRefreshingToken());
        // The one timer is the back-off, which the next second fires.
        QCOMPARE(clock->activeTimerCount(), 1);
        clock->advance(1s);
        QTRY_COMPARE(recorder.count<ReadyEvent>(), 2);
        // The log has been empty since the clear, so its first frame opens the new connection; the
        // old session is gone, so it cannot be RESUME.
        QCOMPARE(frames->ops().first(), QStringLiteral("IDENTIFY"));
    }

    // The client's refresh run ends with the client: what it holds is let go at once, and the
    // refresh finishing later reaches nothing.
    void theRefreshRunEndsWithTheClient()
    {
        // The use count of this pointer shows how long the client's refresh handler, which
        // captures a copy, stays alive.
        auto held = std::make_shared<int>(0);
        auto client = std::make_unique<QorGatewayClient>(
            DevServiceFixture::gatewayUrl(fixture->globalUrl()).toString(), [this] { return token; },
            [this, held] { return refresh->run(); }, clock.get());
        // Held in an optional so that it can be destroyed before the client it listens to.
        std::optional<Recorder<QorGatewayClient>> recorder;
        recorder.emplace(*client);
        QVERIFY(connectReady(*client, *recorder));
        control().invalidateGatewaySessions(devservice::GatewayTarget::global(), false);
        QTRY_COMPARE(refresh->started, 1);
        QCOMPARE(held.use_count(), 2);  // here and in the client's handler, not in the run
        recorder.reset();
        client.reset();
        // The handler is gone although the refresh is still pending.
        QCOMPARE(held.use_count(), 1);
        // Resumes the run after its client is gone, and lets cleanup() see it end.
        refresh->finish();
        QTest::qWait(20);
        QCOMPARE(clock->activeTimerCount(), 0);
    }

    void signedOutAfterTheRefreshNothingReconnects()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        control().invalidateGatewaySessions(devservice::GatewayTarget::global(), false);
        QTRY_COMPARE(refresh->started, 1);
        // The client finds an empty token when the refresh ends, so it schedules no attempt, yet
        // its state stays reconnecting.
        token.clear();  // the refresh was refused and the user signed out
        refresh->finish();
        QTRY_VERIFY(!client->isRefreshingToken());
        QCOMPARE(clock->activeTimerCount(), 0);
        QCOMPARE(client->state(), GatewayConnectionState::reconnecting);
    }

    void reconnectNowDuringTheRefreshIdentifies()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        control().invalidateGatewaySessions(devservice::GatewayTarget::global(), false);
        QTRY_COMPARE(refresh->started, 1);
        frames->clear();
        // Connects at once, past both the pending refresh and the back-off: the clock is not
        // advanced here.
        client->reconnectNow();
        QTRY_COMPARE(recorder.count<ReadyEvent>(), 2);
        QCOMPARE(frames->ops().first(), QStringLiteral("IDENTIFY"));
        // A loss while the refresh still runs schedules nothing.
        control().dropGatewayConnections(devservice::GatewayTarget::global());
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        QCOMPARE(clock->activeTimerCount(), 0);
        refresh->finish();
    }

    void disconnectDuringTheRefreshClearsIt()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        control().invalidateGatewaySessions(devservice::GatewayTarget::global(), false);
        QTRY_COMPARE(refresh->started, 1);
        // Clears the client's refreshing flag while the run itself is still waiting.
        client->disconnect();
        QVERIFY(!client->isRefreshingToken());
        QCOMPARE(client->state(), GatewayConnectionState::disconnected);
        QVERIFY(connectReady(*client, recorder));
        // The refresh ending later changes nothing.
        refresh->finish();
        QTest::qWait(20);
        QCOMPARE(client->state(), GatewayConnectionState::connected);
        // A second timer would mean that the old refresh had started a back-off beside the new
        // connection.
        QCOMPARE(clock->activeTimerCount(), 1);  // the heartbeat only
    }
};

QTEST_GUILESS_MAIN(QorGatewayClientTest)
#include "QorGatewayClientTest.moc"
