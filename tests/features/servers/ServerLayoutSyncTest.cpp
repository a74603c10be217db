// The server layout between two devices of one account on one local service: a burst of changes
// is saved once with the device's id, the other device takes it over, and the events that must
// not change anything do not.
#include "support/ClientHarness.h"
#include "support/RequestJournal.h"

#include "features/servers/ServerLayoutSync.h"

#include "core/auth/DeviceId.h"
#include "core/state/Clock.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;
const QString layoutPath = QStringLiteral("/api/v1/users/me/server-layout");

QJsonArray storedLayout(ProviderContainer& c)
{
    const std::optional<User> user = c.read(currentUserProvider);
    return user ? user->serverLayout() : QJsonArray();
}

} // namespace

class ServerLayoutSyncTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<ClientHarness> first;
    std::unique_ptr<ClientHarness> second;

    void pushSettings(const QJsonObject& data)
    {
        const QJsonObject frame{{"t", "SETTINGS_UPDATED"}, {"d", data}};
        QVERIFY(service->control().pushFrame(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)),
                                             devservice::GatewayTarget::global()) > 0);
    }

private slots:
    void init()
    {
        service = std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Communities);
        first = std::make_unique<ClientHarness>(*service);
        second = std::make_unique<ClientHarness>(*service);
        for (ClientHarness* device : {first.get(), second.get()}) {
            QVERIFY(device->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
            device->c().read(serverLayoutSyncProvider);
            QTRY_COMPARE_WITH_TIMEOUT(device->c().read(qorGatewayConnectionStateProvider), GatewayConnectionState::connected,
                                      waitMs);
        }
        QVERIFY(first->c().read(deviceIdProvider) != second->c().read(deviceIdProvider));
        QTest::qWait(200);  // both sessions identified on the service
    }
    void cleanup()
    {
        first.reset();
        second.reset();
        service.reset();
    }

    void aBurstIsSavedOnceAndTakenOver()
    {
        service->control().clearJournal();
        // As stored by another device, with a colour this client cannot draw: saving keeps it.
        const ServerLayout stored = decodeLayout(QJsonDocument::fromJson(
            R"([{"type":"folder","id":"F","color":"teal","children":["a","b"]},{"type":"server","id":"c"}])").array());
        ServerLayout last;
        {
            FakeClock clock;
            ServerLayoutSaver saver(first->c());
            for (int i = 0; i < 5; ++i) {
                last = renameFolder(stored, "F", QStringLiteral("Birds %1").arg(i));
                saver.save(last);
                clock.advance(std::chrono::milliseconds(100));
            }
            QCOMPARE(countRequests(*service, layoutPath, "PUT"), 0);
            clock.advance(std::chrono::milliseconds(300));
            QTRY_COMPARE_WITH_TIMEOUT(countRequests(*service, layoutPath, "PUT"), 1, waitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!saver.isPending(), waitMs);
        }
        const devservice::JournalEntry put = requestsWhere(*service, [](const devservice::JournalEntry& e) {
            return e.path == layoutPath;
        }).first();
        const QJsonObject body = QJsonDocument::fromJson(put.body).object();
        QCOMPARE(body.value("origin_device_id").toString(), first->c().read(deviceIdProvider));
        QCOMPARE(body.value("layout").toArray(), encodeLayout(last));
        // Written as it was sent: the items' keys in their fixed order, the colour as stored.
        QCOMPARE(put.body, QStringLiteral(R"({"layout":[{"type":"folder","id":"F","name":"Birds 4","color":"teal",)"
                                          R"("collapsed":false,"children":["a","b"]},{"type":"server","id":"c"}],)"
                                          R"("origin_device_id":"%1"})")
                               .arg(first->c().read(deviceIdProvider))
                               .toUtf8());

        // The other device takes it over; the saving device keeps it as its stored layout.
        QTRY_COMPARE_WITH_TIMEOUT(storedLayout(second->c()), encodeLayout(last), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(storedLayout(first->c()), encodeLayout(last), waitMs);
        QCOMPARE(countRequests(*service, layoutPath, "PUT"), 1);
    }

    void settingsEvents()
    {
        const QJsonArray mine = encodeLayout({ServerItem{"x"}});
        const QJsonArray theirs = encodeLayout({ServerItem{"y"}});
        // Without an origin it is applied everywhere.
        pushSettings({{"server_layout", mine}});
        QTRY_COMPARE_WITH_TIMEOUT(storedLayout(first->c()), mine, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(storedLayout(second->c()), mine, waitMs);
        // An echo of the first device's own save changes only the second.
        pushSettings({{"server_layout", theirs}, {"origin_device_id", first->c().read(deviceIdProvider)}});
        QTRY_COMPARE_WITH_TIMEOUT(storedLayout(second->c()), theirs, waitMs);
        QCOMPARE(storedLayout(first->c()), mine);
        // An event without a layout wipes nothing; the next full one still arrives.
        pushSettings({{"origin_device_id", "elsewhere"}});
        pushSettings({{"server_layout", QJsonArray()}, {"origin_device_id", second->c().read(deviceIdProvider)}});
        QTRY_COMPARE_WITH_TIMEOUT(storedLayout(first->c()), QJsonArray(), waitMs);
        QCOMPARE(storedLayout(second->c()), theirs);
    }
};

QTEST_GUILESS_MAIN(ServerLayoutSyncTest)
#include "ServerLayoutSyncTest.moc"
