// The console's shared state against the local service, signed in as the demo world's operator:
// each load with what it sends and stores, failures that keep the data, the rate-limit unblock
// of an address with "/" in it, the one-change life of the rate-limit failure, the live health
// patch (also after the gateway client was replaced) and the service refusing a non-operator.
#include "support/RequestJournal.h"
#include "support/SignedInClients.h"

#include "features/admin/AdminNotifier.h"

#include "core/websocket/GatewayProviders.h"
#include "devservice/Gateway.h"
#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/AdminDemo.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
// Upper limit in milliseconds for anything that arrives over the gateway. The waits end as soon as
// their condition holds, so a passing run does not spend this time.
constexpr int waitMs = 10000;
}

// Drives the admin notifier of a real client against a service running in the test and compares
// three things: the client's state, the requests in the service's journal and the service's own
// data. Before each test a new service is seeded and "raven" is signed in; afterwards both are
// dropped. Loads report through the state, so a test runs a load to its end and then reads the
// state. Live status events take the other way, from the service's gateway into the same state.
class AdminNotifierTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // This pointer and the next lead to objects reached through signedIn. They are not deleted
    // here, must not be used after cleanup(), and are set again by init().
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;

    // Reads the provider at each call, so an assertion sees the current state. Tests that compare
    // across a change copy the value first.
    const AdminState& state() { return raven->c().read(adminProvider); }
    AdminNotifier& ops() { return raven->c().read(adminProvider.notifier()); }
    devservice::AdminData& adminData() { return service->world().part<devservice::AdminData>(); }

    // Requires the task itself to end well. A load whose request fails still does: its failure is
    // found in the error fields of the state, which is why the failing loads go through here too.
    template <class T>
    void run(QCoro::Task<T> task)
    {
        QVERIFY(runToEnd(std::move(task)).ok());
    }

    // The client's global gateway connection is bound on the service.
    bool gatewayBound(ClientHarness& h)
    {
        // Events reach only a connection that is already there, so tests wait for one under the
        // global listener and this user's id before they push.
        const QString userId = h.c().read(currentUserIdProvider).value_or(QString());
        return QTest::qWaitFor([&] {
            return !service->service().gateway()
                        .connections(devservice::GatewayTarget{devservice::ListenerInfo::globalId(), userId})
                        .isEmpty();
        }, waitMs);
    }

    // Passes on the gateway's result, which the health test requires to be above zero before it
    // waits for the patch.
    int pushStatus(const QJsonObject& data)
    {
        return service->service().gateway().emitEvent(devservice::GatewayTarget::global(), QStringLiteral("SERVER_STATUS_UPDATE"), data);
    }

private slots:
    // The demo data is in place before the client signs in, and the journal is emptied last, so
    // the requests of the sign-in are not counted by the tests.
    void init()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedAdminDemo(service->world());
        devservice::seedDemoRateLimits(service->world());
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
        signedIn->keep(*raven, adminProvider);
        signedIn->keep(*raven, qorGatewayClientProvider);
        service->control().clearJournal();
    }
    void cleanup() { signedIn.reset(); }

    void metricsAreReadAndKeptThroughAFailure()
    {
        run(ops().loadMetrics());
        QVERIFY(state().metrics);
        // The expected figures are taken from the world, so the demo seed can grow without
        // changing this test.
        QCOMPARE(state().metrics->userCount, qint64(service->world().users().size()));
        QCOMPARE(state().metrics->serverCount, qint64(service->world().servers().size()));
        QVERIFY(!state().isLoading);
        const AdminMetrics before = *state().metrics;

        // Status and JSON are fine here, but the "community_servers" part is missing, so it is the
        // reading of the answer that fails. The error must name the missing key.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/metrics"),
                     answerJson(R"({"users":{"total":1,"active_today":1},"total_storage_bytes":0,"messages_sent_24h":0})"));
        run(ops().loadMetrics());
        QCOMPARE(*state().metrics, before);
        QVERIFY(state().metricsError);
        QVERIFY2(state().metricsError->contains(QLatin1String("community_servers")), qPrintable(*state().metricsError));

        // The scripted answer served one request. This load gets the service's own answer again,
        // and its success clears the error.
        run(ops().loadMetrics());
        QVERIFY(!state().metricsError);
    }

    void auditLogPagesUntilTheTotalAndRefreshStartsOver()
    {
        const qsizetype total = adminData().audit().size();
        // The seed must fill one page of 50 and need exactly one more; otherwise the two loads
        // below would not reach the total.
        QVERIFY(total > 50 && total <= 100);
        run(ops().loadAuditLog());
        QCOMPARE(state().auditLogs.size(), 50);
        QCOMPARE(state().auditLogTotal, total);
        // A further load appends: 50 entries are held, so it asks for offset 50.
        run(ops().loadAuditLog());
        QCOMPARE(state().auditLogs.size(), total);
        QCOMPARE(state().auditLogs.last().logId(), adminData().audit().last().logId);

        // With true the list starts over: the second page is dropped and the offset is 0 again.
        run(ops().loadAuditLog(true));
        QCOMPARE(state().auditLogs.size(), 50);
        const QList<devservice::JournalEntry> pages = requestsWhere(*service, [](const devservice::JournalEntry& e) {
            return e.path == QLatin1String("/api/v1/admin/audit-log");
        });
        QStringList queries;
        for (const devservice::JournalEntry& e : pages)
            queries.append(e.query);
        QCOMPARE(queries, (QStringList{"limit=50&offset=0", "limit=50&offset=50", "limit=50&offset=0"}));
    }

    void aFailedAppendKeepsTheEntriesAndTheTotal()
    {
        run(ops().loadAuditLog(true));
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/audit-log"),
                     answerJson(R"({"message":"boom"})", 500));
        run(ops().loadAuditLog());
        QCOMPARE(state().auditLogs.size(), 50);
        // The flag must fall after a failure too, not just after a page that arrived.
        QVERIFY(!state().isLoadingMoreAudit);
        QVERIFY(state().auditLogsError);
        QVERIFY(state().auditLogsError->startsWith(QLatin1String("ApiHttpError(500)")));
    }

    void unblockingAnAddressRemovesEveryBlockOfItOnly()
    {
        run(ops().loadRateLimits());
        const qsizetype before = state().rateLimits.size();
        // At least three, so that something besides the two blocks removed below is left to be
        // spared.
        QVERIFY(before >= 3);
        service->control().clearJournal();
        // Two blocks of one address, in two categories.
        QVERIFY(runToEnd(ops().clearRateLimit(QStringLiteral("198.51.100.23"))).value.value_or(false));
        // One call removes both entries of the address: of five blocks, three would remain.
        QCOMPARE(state().rateLimits.size(), before - 2);
        for (const RateLimitEntry& e : state().rateLimits)
            QVERIFY(e.ip != QLatin1String("198.51.100.23"));

        // A network range: its "/" stays inside the one path segment, nothing else is touched.
        service->control().clearJournal();
        QVERIFY(runToEnd(ops().clearRateLimit(QStringLiteral("192.0.2.0/24"))).value.value_or(false));
        const auto sent = onlyRequest(*service);
        QVERIFY2(sent, qPrintable(describeJournal(*service)));
        QCOMPARE(sent->method, QByteArray("DELETE"));
        // The "/" has to travel as %2F. Sent as it is, it would end the segment, and "24" would
        // become a further part of the path.
        QCOMPARE(sent->path, QStringLiteral("/api/v1/admin/rate-limits/192.0.2.0%2F24"));
        QCOMPARE(sent->body, QByteArray());
    }

    void aFailedUnblockChangesNothing()
    {
        run(ops().loadRateLimits());
        const qsizetype before = state().rateLimits.size();
        // The task does end with a value, and that value is false; an empty optional would mean
        // that there was no result at all.
        QCOMPARE(runToEnd(ops().clearRateLimit(QStringLiteral("10.9.9.9"))).value, std::optional<bool>(false));
        QCOMPARE(state().rateLimits.size(), before);
    }

    void theRateLimitFailureLastsOneChange()
    {
        // The answer is valid JSON without the expected list, so the load must report a failure
        // and not an empty list of blocks.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/rate-limits"), answerJson("{}"));
        run(ops().loadRateLimits());
        QVERIFY(state().rateLimitsError);
        QVERIFY(state().rateLimits.isEmpty());
        // This load has nothing to do with rate limits, yet the state change it makes is enough to
        // drop their error.
        run(ops().loadMetrics());
        QVERIFY(!state().rateLimitsError);
    }

    void statusEventsPatchTheHealthOfKnownServersOnly()
    {
        // Events patch entries that are already loaded, so the list must be there first.
        run(ops().loadServers());
        QVERIFY(!state().serversHealth.isEmpty());
        QVERIFY(gatewayBound(*raven));
        const ServerHealth first = state().serversHealth.first();

        // The service's answer says "healthy" already: an offline event first, then online again.
        QVERIFY(pushStatus({{"server_id", first.serverId()}, {"status", "offline"}}) > 0);
        // The event travels over a socket, so its effect is awaited and not read at once.
        QTRY_COMPARE_WITH_TIMEOUT(state().serversHealth.first().healthStatus(), QStringLiteral("unhealthy"), waitMs);
        QVERIFY(pushStatus({{"server_id", first.serverId()}, {"status", "online"}, {"ping_ms", 42.9}}) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(state().serversHealth.first().healthStatus(), QStringLiteral("healthy"), waitMs);
        // The fraction of the ping is cut off: 42.9 becomes 42, where rounding would give 43.
        QCOMPARE(state().serversHealth.first().pingMs(), std::optional<qint64>(42));
        QVERIFY(state().serversHealth.first().lastPingAt());
        const std::optional<DateTime> pingedAt = state().serversHealth.first().lastPingAt();

        // Any other status is unhealthy; the last ping time and, without a ping, the ping stay.
        pushStatus({{"server_id", first.serverId()}, {"status", "offline"}});
        QTRY_COMPARE_WITH_TIMEOUT(state().serversHealth.first().healthStatus(), QStringLiteral("unhealthy"), waitMs);
        QCOMPARE(state().serversHealth.first().lastPingAt(), pingedAt);
        QCOMPARE(state().serversHealth.first().pingMs(), std::optional<qint64>(42));

        // A server the list does not know adds nothing and changes nothing.
        const QList<ServerHealth> known = state().serversHealth;
        pushStatus({{"server_id", "no-such-server"}, {"status", "online"}});
        // The event of the known server is sent second as a marker: once its ping of 7 shows, the
        // event of the unknown server before it has been handled as well, and the comparison below
        // means something.
        pushStatus({{"server_id", first.serverId()}, {"status", "online"}, {"ping_ms", 7}});
        QTRY_COMPARE_WITH_TIMEOUT(state().serversHealth.first().pingMs(), std::optional<qint64>(7), waitMs);
        QCOMPARE(state().serversHealth.size(), known.size());
        // Starts at 1 because the first entry was changed by the marker event.
        for (qsizetype i = 1; i < known.size(); ++i)
            QCOMPARE(state().serversHealth[i], known[i]);
    }

    void statusEventsFollowAReplacedGatewayClient()
    {
        run(ops().loadServers());
        const QString serverId = state().serversHealth.first().serverId();
        // Holding the old client keeps its memory in use, so the new one cannot appear at the same
        // address and the comparison below is reliable.
        const std::shared_ptr<QorGatewayClient> old = raven->c().read(qorGatewayClientProvider);
        raven->c().invalidate(qorGatewayClientProvider);
        QVERIFY(raven->c().read(qorGatewayClientProvider) != old);
        QVERIFY(gatewayBound(*raven));
        // Until the new client is the one bound, an event may still go to the old socket.
        QVERIFY(QTest::qWaitFor([&] {
            // The event is pushed again on each poll until one arrives through the new client.
            // Repeating it is harmless, as it sets the same values each time.
            pushStatus({{"server_id", serverId}, {"status", "online"}, {"ping_ms", 99}});
            return state().serversHealth.first().pingMs() == std::optional<qint64>(99);
        }, waitMs));
    }

    void theServiceRefusesAnAccountWithoutAdminRights()
    {
        const qsizetype blocks = adminData().rateLimits().size();
        // A second client on the same service, with a state of its own beside raven's.
        ClientHarness* demo = signedIn->signIn(QStringLiteral("demo"));
        QVERIFY(demo);
        AdminNotifier& theirs = demo->c().read(adminProvider.notifier());
        run(theirs.loadMetrics());
        run(theirs.loadRateLimits());
        const AdminState& s = demo->c().read(adminProvider);
        QVERIFY(!s.metrics);
        QVERIFY(s.metricsError);
        // The error text starts with the HTTP status, which tells a refusal from an answer that
        // could not be read.
        QVERIFY2(s.metricsError->startsWith(QLatin1String("ApiHttpError(403)")), qPrintable(*s.metricsError));
        QVERIFY(s.rateLimitsError);
        QVERIFY(s.rateLimits.isEmpty());
        // The refusal ends nothing else: the unblock sends its request and is refused too.
        QCOMPARE(runToEnd(theirs.clearRateLimit(QStringLiteral("203.0.113.7"))).value, std::optional<bool>(false));
        // Counted in the service's own data, since the refused client has no list to compare.
        QCOMPARE(adminData().rateLimits().size(), blocks);
    }
};

QTEST_GUILESS_MAIN(AdminNotifierTest)
#include "AdminNotifierTest.moc"
