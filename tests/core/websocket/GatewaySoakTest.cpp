// A short soak of the community-server client against the local service: messages posted
// through REST while the link is dropped a hundred times and the session is invalidated once.
// At the client's event stream every message must arrive once, in posting order, with no gap
// event (the service's log keeps far more than one round's messages).
#include "GatewaySupport.h"
#include "devservice/Http.h"

#include "core/state/Clock.h"
#include "core/websocket/CsGatewayClient.h"
#include "core/websocket/GatewayAddress.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <chrono>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

class GatewaySoakTest : public QObject {
    Q_OBJECT

private slots:
    void messagesSurviveDropsAndAnInvalidation()
    {
        DevServiceFixture fixture;
        const devservice::CommunityServer& server = fixture.world().servers().front();
        const QString serverId = server.serverId;
        const QString channelId = server.channels.front().channelId;
        const QString token = fixture.signIn(fixture.demoUser()->userId).accessToken;
        FakeClock clock;
        CsGatewayClient client(wsUrl(fixture.csUrls().front()), [&] { return token; },
                               []() -> QCoro::Task<void> { co_return; }, &clock);
        Recorder recorder(client);
        client.connect();
        QVERIFY(recorder.waitFor([&] { return recorder.count<ReadyEvent>() == 1; }));
        client.subscribe(channelId, std::nullopt);
        QVERIFY(QTest::qWaitFor([&] {
            const devservice::GatewaySession* s = client.sessionId() ? fixture.world().part<devservice::GatewayData>().session(*client.sessionId()) : nullptr;
            return s && s->channels.contains(channelId);
        }));

        Http http;
        const QUrl postUrl = DevServiceFixture::url(fixture.csUrls().front(), QStringLiteral("/api/v1/channels/%1/messages").arg(channelId));
        QStringList posted;
        const auto post = [&](int n) {
            const auto answer = http.send("POST", postUrl, Http::json({{QStringLiteral("content"), QStringLiteral("soak %1").arg(n)}}),
                                          Http::bearer(token));
            if (answer.status == 201)
                posted.append(answer.json().value(QLatin1String("message_id")).toString());
            return answer.status;
        };

        constexpr int drops = 100;
        QElapsedTimer elapsed;
        elapsed.start();
        int next = 0;
        for (int round = 0; round < drops; ++round) {
            QCOMPARE(post(next++), 201);  // while connected
            if (round == drops / 2)
                QCOMPARE(fixture.control().invalidateGatewaySessions(devservice::GatewayTarget::server(serverId), false), 1);
            else
                QCOMPARE(fixture.control().dropGatewayConnections(devservice::GatewayTarget::server(serverId)), 1);
            QCOMPARE(post(next++), 201);  // on the way down or while away
            QVERIFY(QTest::qWaitFor([&] { return client.state() == GatewayConnectionState::reconnecting; }, 5000));
            QCOMPARE(post(next++), 201);  // while away
            // The back-off runs on the fake clock: a second at a time until the session is back
            // (a connection attempt can fail on a loaded machine and is tried again).
            const int settled = recorder.count<ReadyEvent>() + recorder.count<ResumedEvent>();
            bool back = false;
            for (int second = 0; second < 45 && !back; ++second) {
                clock.advance(1s);
                back = recorder.waitFor([&] { return recorder.count<ReadyEvent>() + recorder.count<ResumedEvent>() > settled; }, 300);
            }
            QVERIFY2(back, qPrintable(QStringLiteral("round %1").arg(round)));
        }
        QCOMPARE(post(next++), 201);
        recorder.waitFor([&] { return recorder.messageIds().size() >= posted.size(); }, 5000);
        QTest::qWait(100);  // a late duplicate would arrive now

        const QStringList received = recorder.messageIds();
        const QSet<QString> receivedSet(received.begin(), received.end());
        int lost = 0;
        for (const QString& id : std::as_const(posted))
            lost += receivedSet.contains(id) ? 0 : 1;
        const int duplicated = int(received.size() - receivedSet.size());
        int outOfOrder = 0;
        for (qsizetype i = 1; i < received.size(); ++i)
            outOfOrder += received.at(i) < received.at(i - 1) ? 1 : 0;
        const int gaps = recorder.count<MessageBackfillGapEvent>();
        qInfo("soak: %d drops, %lld posted, %lld received: lost %d, duplicated %d, out of order %d, gap events %d, %lld ms",
              drops, qlonglong(posted.size()), qlonglong(received.size()), lost, duplicated, outOfOrder, gaps,
              qlonglong(elapsed.elapsed()));
        QCOMPARE(lost, 0);
        QCOMPARE(duplicated, 0);
        QCOMPARE(outOfOrder, 0);
        QCOMPARE(gaps, 0);
        QCOMPARE(received, posted);
        QVERIFY(elapsed.elapsed() < 30000);
    }
};

QTEST_GUILESS_MAIN(GatewaySoakTest)
#include "GatewaySoakTest.moc"
