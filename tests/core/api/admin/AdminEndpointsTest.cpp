// The admin area and the diagnostics uploads against the local service: what each operation
// sends, the answer shapes the endpoints enforce, the long waits of the storage clean-up, and the
// service refusing everyone who is not an administrator.

#include "core/api/EndpointTestSupport.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

const QString edKey = QStringLiteral("-----BEGIN PUBLIC KEY-----\n"
                                     "MCowBQYDK2VwAyEAGGgmZwXNlG78vIovFI8WrIqU0lTCm9HY/tJGxbzdc7w=\n"
                                     "-----END PUBLIC KEY-----\n");

const QString a = QStringLiteral("/api/v1/admin/");

const QList<WireCase>& wireCases()
{
    static const QList<WireCase> cases{
        {"getMetrics", OP(admin, getMetrics()), "GET", "global", a + "metrics", "", ""},
        {"listUsers without a search", OP(admin, listUsers(std::nullopt)), "GET", "global", a + "users", "limit=500", ""},
        {"listUsers with an empty search", OP(admin, listUsers(QString())), "GET", "global", a + "users", "limit=500&search=", ""},
        {"listUsers with a search", OP(admin, listUsers(QStringLiteral("a b"))), "GET", "global", a + "users",
         "limit=500&search=a%20b", ""},
        {"getUserSessions", OP(admin, getUserSessions(QStringLiteral("u1"))), "GET", "global", a + "users/u1/sessions", "", ""},
        {"revokeUserSession", OP(admin, revokeUserSession(QStringLiteral("u1"), QStringLiteral("t1"))), "DELETE", "global",
         a + "users/u1/sessions/t1", "", ""},
        {"revokeAllUserSessions", OP(admin, revokeAllUserSessions(QStringLiteral("u1"))), "DELETE", "global",
         a + "users/u1/sessions", "", ""},
        {"banUser without a reason posts {}", OP(admin, banUser(QStringLiteral("u1"), std::nullopt)), "POST", "global",
         a + "users/u1/ban", "", "{}"},
        {"banUser with a reason", OP(admin, banUser(QStringLiteral("u1"), QStringLiteral("spam"))), "POST", "global",
         a + "users/u1/ban", "", "{\"reason\":\"spam\"}"},
        {"unbanUser", OP(admin, unbanUser(QStringLiteral("u1"))), "POST", "global", a + "users/u1/unban", "", ""},
        {"makeAdmin", OP(admin, makeAdmin(QStringLiteral("u1"))), "PATCH", "global", a + "users/u1/admin", "",
         "{\"is_admin\":true}"},
        {"removeAdmin", OP(admin, removeAdmin(QStringLiteral("u1"))), "PATCH", "global", a + "users/u1/admin", "",
         "{\"is_admin\":false}"},
        {"deleteUser", OP(admin, deleteUser(QStringLiteral("u1"))), "DELETE", "global", a + "users/u1", "", ""},
        {"eraseUser", OP(admin, eraseUser(QStringLiteral("u1"))), "DELETE", "global", a + "users/u1/erase", "",
         "{\"confirm\":true}"},

        {"listServers", OP(admin, listServers()), "GET", "global", a + "servers", "", ""},
        {"getServersHealth", OP(admin, getServersHealth()), "GET", "global", a + "servers/health", "", ""},
        {"setVanitySlug to null", OP(admin, setVanitySlug(QStringLiteral("s1"), std::nullopt, false)), "PUT", "global",
         a + "servers/s1/vanity", "", "{\"vanity_slug\":null,\"override_reserved\":false}"},
        {"setVanitySlug", OP(admin, setVanitySlug(QStringLiteral("s1"), QStringLiteral("rooks"), true)), "PUT", "global",
         a + "servers/s1/vanity", "", "{\"vanity_slug\":\"rooks\",\"override_reserved\":true}"},
        {"getServerStructure", OP(admin, getServerStructure(QStringLiteral("s 1"))), "GET", "global", a + "server-structure",
         "server_id=s%201", ""},
        {"toggleServer", OP(admin, toggleServer(QStringLiteral("s1"), false)), "PATCH", "global", a + "servers/s1", "",
         "{\"is_active\":false}"},
        {"deleteServer with a reason in the DELETE body", OP(admin, deleteServer(QStringLiteral("s1"), QStringLiteral("abuse"))),
         "DELETE", "global", a + "servers/s1", "", "{\"reason\":\"abuse\"}"},
        {"deleteServer without a reason has no body", OP(admin, deleteServer(QStringLiteral("s1"), std::nullopt)), "DELETE",
         "global", a + "servers/s1", "", ""},

        {"listStorage with an empty uploader", OP(admin, listStorage(QString())), "GET", "global", a + "storage/overview", "", ""},
        {"listStorage with an uploader", OP(admin, listStorage(QStringLiteral("u1"))), "GET", "global", a + "storage/overview",
         "uploader=u1", ""},
        {"getCsStorageOverview with an empty uploader", OP(admin, getCsStorageOverview(QString())), "GET", "global",
         a + "storage/cs-overview", "", ""},
        {"listAttachments", OP(admin, listAttachments()), "GET", "global", a + "storage/attachments", "", ""},
        {"getStorageUsers", OP(admin, getStorageUsers()), "GET", "global", a + "storage/users", "", ""},
        {"getStorageOrphans", OP(admin, getStorageOrphans()), "GET", "global", a + "storage/orphans", "", ""},
        {"getStorageChannels", OP(admin, getStorageChannels(QStringLiteral("k1"), QStringLiteral("s1"))), "GET", "global",
         a + "storage/channels", "cluster_id=k1&server_id=s1", ""},
        {"purgeStorageOrphans", OP(admin, purgeStorageOrphans()), "POST", "global", a + "storage/orphans/purge", "", ""},
        {"getLeakedObjects", OP(admin, getLeakedObjects()), "GET", "global", a + "storage/leaked-objects", "", ""},
        {"purgeLeakedObjects", OP(admin, purgeLeakedObjects()), "POST", "global", a + "storage/leaked-objects/purge", "", ""},

        {"getFleet", OP(admin, getFleet()), "GET", "global", a + "fleet", "", ""},
        {"getNodeMetrics", OP(admin, getNodeMetrics(QStringLiteral("n1"), QStringLiteral("24h"))), "GET", "global",
         a + "fleet/n1/metrics", "window=24h", ""},
        {"getNodeSelfTest", OP(admin, getNodeSelfTest(QStringLiteral("n1"))), "GET", "global", a + "fleet/n1/self-test", "", ""},
        {"listClusters", OP(admin, listClusters()), "GET", "global", a + "clusters", "", ""},
        {"listNodes", OP(admin, listNodes()), "GET", "global", a + "nodes", "", ""},
        {"createNode", OP(admin, createNode(QStringLiteral("k1"), QStringLiteral("Node A"))), "POST", "global", a + "nodes", "",
         "{\"server_name\":\"Node A\",\"cluster_id\":\"k1\"}"},
        {"updateNode renaming", OP(admin, updateNode(QStringLiteral("n1"), std::nullopt, QStringLiteral("B"))), "PATCH",
         "global", a + "nodes/n1", "", "{\"server_name\":\"B\"}"},
        {"updateNode moving", OP(admin, updateNode(QStringLiteral("n1"), QStringLiteral("k2"), std::nullopt)), "PATCH",
         "global", a + "nodes/n1", "", "{\"cluster_id\":\"k2\"}"},
        {"updateNode with neither", OP(admin, updateNode(QStringLiteral("n1"), std::nullopt, std::nullopt)), "PATCH", "global",
         a + "nodes/n1", "", "{}"},
        {"enrollNodeKey", OP(admin, enrollNodeKey(QStringLiteral("n1"), QStringLiteral("PEM"))), "POST", "global",
         a + "nodes/n1/keys", "", "{\"public_key_pem\":\"PEM\"}"},
        {"createCluster with an empty region", OP(admin, createCluster(QStringLiteral("https://x"), QStringLiteral("EU"), QString())),
         "POST", "global", a + "clusters", "", "{\"name\":\"EU\",\"ingress_url\":\"https://x\"}"},
        {"createCluster with a region",
         OP(admin, createCluster(QStringLiteral("https://x"), QStringLiteral("EU"), QStringLiteral("eu-1"))), "POST", "global",
         a + "clusters", "", "{\"name\":\"EU\",\"region\":\"eu-1\",\"ingress_url\":\"https://x\"}"},
        {"updateCluster sends both", OP(admin, updateCluster(QStringLiteral("k1"), QStringLiteral("https://y"), QStringLiteral("EU"))),
         "PATCH", "global", a + "clusters/k1", "", "{\"name\":\"EU\",\"ingress_url\":\"https://y\"}"},
        {"deleteCluster", OP(admin, deleteCluster(QStringLiteral("k1"))), "DELETE", "global", a + "clusters/k1", "", ""},

        {"listServerLogs with every filter empty", OP(admin, listServerLogs({}, {}, {}, {}, std::nullopt)), "GET", "global",
         a + "logs", "limit=100", ""},
        {"listServerLogs in order",
         OP(admin, listServerLogs(QStringLiteral("warn"), QStringLiteral("boot"), QStringLiteral("s1"), QStringLiteral("gw"),
                                  QStringLiteral("c2"))),
         "GET", "global", a + "logs", "limit=100&level=warn&service=gw&server_id=s1&q=boot&cursor=c2", ""},
        {"getAuditLog", OP(admin, getAuditLog(100)), "GET", "global", a + "audit-log", "limit=50&offset=100", ""},
        {"getRateLimits", OP(admin, getRateLimits()), "GET", "global", a + "rate-limits", "", ""},
        {"clearRateLimit keeps its key in one segment", OP(admin, clearRateLimit(QStringLiteral("login:10.0.0.1/32"))),
         "DELETE", "global", a + "rate-limits/login%3A10.0.0.1%2F32", "", ""},
        {"getBatteryStats", OP(admin, getBatteryStats()), "GET", "global", a + "battery-stats", "", ""},
        {"listClientErrorGroups with sort only", OP(admin, listClientErrorGroups({}, {}, {}, QStringLiteral("count"))), "GET",
         "global", a + "client-errors", "sort=count&limit=50", ""},
        {"listClientErrorGroups with every filter",
         OP(admin, listClientErrorGroups(QStringLiteral("659"), QStringLiteral("windows"), false, QStringLiteral("last_seen"))),
         "GET", "global", a + "client-errors", "sort=last_seen&limit=50&resolved=false&build=659&platform=windows", ""},
        {"getClientErrorGroup with a fingerprint of free text",
         OP(admin, getClientErrorGroup(QStringLiteral("TypeError") + QChar(0) + QStringLiteral("a/b?"))), "GET", "global",
         a + "client-errors/TypeError%00a%2Fb%3F", "", ""},
        {"resolveClientErrorGroup", OP(admin, resolveClientErrorGroup(QStringLiteral("f1"), true, QStringLiteral("fixed"))),
         "POST", "global", a + "client-errors/f1/resolve", "", "{\"resolved\":true,\"notes\":\"fixed\"}"},
        {"reopen a client error group", OP(admin, resolveClientErrorGroup(QStringLiteral("f1"), false, std::nullopt)), "POST",
         "global", a + "client-errors/f1/resolve", "", "{\"resolved\":false}"},

        {"listReports", OP(admin, listReports(QStringLiteral("spam"), QStringLiteral("c3"), QStringLiteral("open"))), "GET",
         "global", a + "reports", "limit=50&status=open&category=spam&cursor=c3", ""},
        {"listReports without filters", OP(admin, listReports({}, {}, {})), "GET", "global", a + "reports", "limit=50", ""},
        {"getReport", OP(admin, getReport(QStringLiteral("r1"))), "GET", "global", a + "reports/r1", "", ""},
        {"inspectReport", OP(admin, inspectReport(QStringLiteral("r1"))), "GET", "global", a + "reports/r1/inspect", "", ""},
        {"escalateReport", OP(admin, escalateReport(QStringLiteral("r1"), QStringLiteral("ncmec"))), "POST", "global",
         a + "reports/r1/escalate", "", "{\"authority\":\"ncmec\"}"},
        {"actionReport", OP(admin, actionReport(QStringLiteral("r1"), QStringLiteral("done"), QStringLiteral("actioned"))),
         "PATCH", "global", a + "reports/r1", "", "{\"status\":\"actioned\",\"action_notes\":\"done\"}"},
        {"actionReport without notes", OP(admin, actionReport(QStringLiteral("r1"), std::nullopt, QStringLiteral("dismissed"))),
         "PATCH", "global", a + "reports/r1", "", "{\"status\":\"dismissed\"}"},
        {"reportPreviewUrl", OP(admin, reportPreviewUrl(QStringLiteral("r1"), QStringLiteral("f9"))), "POST", "global",
         a + "reports/r1/preview-url", "", "{\"attachment_id\":\"f9\"}"},
        {"getReportContext without cursor and direction", OP(admin, getReportContext(QStringLiteral("r1"), {}, {})), "GET",
         "global", a + "reports/r1/context", "limit=20", ""},
        {"getReportContext", OP(admin, getReportContext(QStringLiteral("r1"), QStringLiteral("c"), QStringLiteral("before"))),
         "GET", "global", a + "reports/r1/context", "limit=20&cursor=c&direction=before", ""},
        {"listRetention", OP(admin, listRetention({}, {}, {}, false, 0)), "GET", "global", a + "retention",
         "include_purged=false&limit=50&offset=0", ""},
        {"listRetention with every filter",
         OP(admin, listRetention(QStringLiteral("u1"), QStringLiteral("message"), QStringLiteral("held"), true, 50)), "GET",
         "global", a + "retention", "include_purged=true&limit=50&offset=50&entity_type=message&author=u1&hold_status=held", ""},
        {"finalizeRetention sends flags as query and no body",
         OP(admin, finalizeRetention(QStringLiteral("e1"), std::nullopt, true, false)), "POST", "global",
         a + "retention/e1/finalize", "override=false&legal_cleared=true", ""},
        {"finalizeRetention with a cluster",
         OP(admin, finalizeRetention(QStringLiteral("e1"), QStringLiteral("k1"), false, true)), "POST", "global",
         a + "retention/e1/finalize", "override=true&legal_cleared=false&cluster_id=k1", ""},
        {"listDataRequests", OP(admin, listDataRequests(QStringLiteral("export"), QStringLiteral("pending"))), "GET", "global",
         a + "data-requests", "kind=export&status=pending", ""},
        {"approveDataRequest", OP(admin, approveDataRequest(QStringLiteral("d1"))), "POST", "global",
         a + "data-requests/d1/approve", "", ""},
        {"rejectDataRequest without a note", OP(admin, rejectDataRequest(QStringLiteral("d1"), std::nullopt)), "POST", "global",
         a + "data-requests/d1/reject", "", "{\"note\":null}"},
        {"getChannelHistory",
         OP(admin, getChannelHistory(QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("x"), QStringLiteral("after"),
                                     QStringLiteral("s1"))),
         "GET", "global", a + "channel-history", "server_id=s1&channel_id=c1&limit=50&anchor_id=m1&direction=after&cursor=x", ""},
        {"getDmHistory", OP(admin, getDmHistory({}, {}, {}, QStringLiteral("d1"))), "GET", "global", a + "dm-history",
         "dm_channel_id=d1&limit=50", ""},
        {"getUserContent", OP(admin, getUserContent(QStringLiteral("@rook"))), "GET", "global", a + "user-content",
         "user=%40rook", ""},
        {"summarizeUserContent", OP(admin, summarizeUserContent(QStringLiteral("rook"))), "POST", "global",
         a + "user-content/summarize", "", "{\"user\":\"rook\"}"},
    };
    return cases;
}

// Remembers the receive time-out of every request its client sends.
class TimeoutProbe final : public Interceptor {
public:
    QList<std::optional<Milliseconds>> seen;
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override
    {
        seen.append(request.receiveTimeout);
        co_return std::move(request);
    }
};

} // namespace

class AdminEndpointsTest : public EndpointTest {
    Q_OBJECT

public:
    AdminEndpointsTest() : EndpointTest(wireCases) {}

protected:
    void prepare() override
    {
        client->user->isAdmin = true;
    }

private slots:
    void onlyAdministratorsAreAnswered_data() { addRows(wireCases()); }
    void onlyAdministratorsAreAnswered()
    {
        QFETCH(int, row);
        client->user->isAdmin = false;
        const auto outcome = runToEnd(wireCases().at(row).run(*client->api));
        QCOMPARE(httpStatus(outcome), 403);
    }

    void longWaits_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("receiveMs");  // 0: the client's default
        QTest::newRow("purgeStorageOrphans") << "purgeStorageOrphans" << 120000;
        QTest::newRow("getLeakedObjects") << "getLeakedObjects" << 120000;
        QTest::newRow("purgeLeakedObjects") << "purgeLeakedObjects" << 120000;
        QTest::newRow("getStorageOrphans keeps the default") << "getStorageOrphans" << 0;
    }
    void longWaits()
    {
        QFETCH(QString, operation);
        QFETCH(int, receiveMs);
        auto probe = std::make_shared<TimeoutProbe>();
        client->api->globalClient()->addInterceptor(probe);
        auto admin = client->api->admin();
        if (operation == QLatin1String("purgeStorageOrphans"))
            QVERIFY(runToEnd(admin->purgeStorageOrphans()).ok());
        else if (operation == QLatin1String("getLeakedObjects"))
            QVERIFY(runToEnd(admin->getLeakedObjects()).ok());
        else if (operation == QLatin1String("purgeLeakedObjects"))
            QVERIFY(runToEnd(admin->purgeLeakedObjects()).ok());
        else
            QVERIFY(runToEnd(admin->getStorageOrphans()).ok());
        QCOMPARE(probe->seen.size(), 1);
        QCOMPARE(probe->seen.first().value_or(Milliseconds(0)), Milliseconds(receiveMs));
    }

    void answerShapes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // "data" for a data error, else a summary
        QTest::newRow("listServers {} fails") << "listServers" << QByteArray("{}") << "data";
        QTest::newRow("listServers null fails") << "listServers" << QByteArray("null") << "data";
        QTest::newRow("listUsers without the list fails") << "listUsers" << QByteArray("{\"items\":[]}") << "data";
        QTest::newRow("listUsers reads users")
            << "listUsers" << QByteArray("{\"users\":[{\"user_id\":\"u\",\"global_handle\":\"h\",\"display_name\":\"D\"}]}") << "1";
        QTest::newRow("health: empty body is empty") << "health" << QByteArray() << "0";
        QTest::newRow("health: an array") << "health" << QByteArray("[{\"server_id\":\"s\"},{}]") << "2";
        QTest::newRow("health: element not an object fails") << "health" << QByteArray("[1]") << "data";
        QTest::newRow("health: an object fails") << "health" << QByteArray("{}") << "data";
        QTest::newRow("metrics: null fails") << "metrics" << QByteArray("null") << "data";
        QTest::newRow("report: null reads as {}") << "report" << QByteArray("null") << "0";
        QTest::newRow("inspect: null fails") << "inspect" << QByteArray("null") << "data";
        QTest::newRow("storage users: null body is empty") << "storageUsers" << QByteArray("null") << "0";
        QTest::newRow("storage users: no list is empty") << "storageUsers" << QByteArray("{}") << "0";
        QTest::newRow("storage overview: the list is required") << "storage" << QByteArray("{}") << "data";
        QTest::newRow("rate limits: the list is required") << "rateLimits" << QByteArray("{}") << "data";
        QTest::newRow("rate limits: a bad element fails") << "rateLimits" << QByteArray("{\"entries\":[\"x\"]}") << "data";
        QTest::newRow("clusters: null body is empty") << "clusters" << QByteArray() << "0";
        QTest::newRow("clusters: a bad element fails") << "clusters" << QByteArray("{\"clusters\":[null]}") << "data";
        QTest::newRow("createNode: empty body gives \"\"") << "createNode" << QByteArray() << "";
        QTest::newRow("createNode: the id") << "createNode" << QByteArray("{\"node_id\":\"n7\"}") << "n7";
        QTest::newRow("createCluster: no id gives \"\"") << "createCluster" << QByteArray("{}") << "";
        QTest::newRow("vanity: the slug in force") << "vanity" << QByteArray("{\"vanity_slug\":\"rook\"}") << "rook";
        QTest::newRow("vanity: null slug") << "vanity" << QByteArray("{\"vanity_slug\":null}") << "null";
        QTest::newRow("vanity: null body") << "vanity" << QByteArray() << "null";
        QTest::newRow("escalate: empty list") << "escalate" << QByteArray("{\"authorities\":[]}") << "0";
        QTest::newRow("escalate: no body") << "escalate" << QByteArray() << "0";
        QTest::newRow("data requests: empty body") << "dataRequests" << QByteArray() << "0";
        QTest::newRow("finalize: null fails") << "finalize" << QByteArray("null") << "data";
        QTest::newRow("orphan purge: null reads as {}") << "purge" << QByteArray("null") << "0,0";
        QTest::newRow("orphan purge: counts truncated") << "purge" << QByteArray("{\"purged_count\":3.9,\"freed_bytes\":10}") << "3,10";
        QTest::newRow("orphan purge: remaining of another type fails") << "purge" << QByteArray("{\"remaining\":\"x\"}") << "data";
        QTest::newRow("leak purge: empty body") << "leakPurge" << QByteArray() << "0,0";
        QTest::newRow("leak scan: empty body") << "leakScan" << QByteArray() << "0,0,false,0";
        QTest::newRow("leak scan: an unreadable date gives none")
            << "leakScan"
            << QByteArray("{\"leaked_count\":1,\"leaked\":[{\"object_key\":\"k\",\"last_modified\":\"soon\"}],\"truncated\":true,"
                          "\"unreachable_clusters\":[\"eu\"]}")
            << "1,1,true,1";
        QTest::newRow("leak scan: a bad cluster name fails") << "leakScan" << QByteArray("{\"unreachable_clusters\":[1]}") << "data";
        QTest::newRow("storage channels: null body") << "storageChannels" << QByteArray("null") << "0";
        QTest::newRow("storage channels: defaults")
            << "storageChannels" << QByteArray("{\"channels\":[{\"channel_id\":\"c\"}]}") << "channel,0";
        QTest::newRow("storage channels: an id is required")
            << "storageChannels" << QByteArray("{\"channels\":[{\"channel_name\":\"x\"}]}") << "data";
        QTest::newRow("preview: the address") << "preview"
                                              << QByteArray("{\"url\":\"https://s/x?sig=1\",\"expires_at\":\"2026-01-01T00:00:00Z\","
                                                            "\"content_type\":\"image/png\"}")
                                              << "https://s/x?sig=1";
        QTest::newRow("preview: an unreadable expiry fails")
            << "preview" << QByteArray("{\"url\":\"u\",\"expires_at\":\"later\",\"content_type\":\"image/png\"}") << "data";
        QTest::newRow("preview: no body fails") << "preview" << QByteArray() << "data";
    }
    void answerShapes()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        auto admin = client->api->admin();
        const auto check = [&](const auto& outcome, auto summary) { checkAnswer(outcome, expected, summary); };
        const auto count = [](const auto& list) { return QString::number(list.size()); };
        const auto script = [&](const QByteArray& method, const QString& path) {
            scriptAnswer(*service, method, a + path, answerJson(answer));
        };
        if (operation == QLatin1String("listServers")) {
            script("GET", QStringLiteral("servers"));
            check(runToEnd(admin->listServers()), count);
        } else if (operation == QLatin1String("listUsers")) {
            script("GET", QStringLiteral("users"));
            check(runToEnd(admin->listUsers(std::nullopt)), count);
        } else if (operation == QLatin1String("health")) {
            script("GET", QStringLiteral("servers/health"));
            check(runToEnd(admin->getServersHealth()), count);
        } else if (operation == QLatin1String("metrics")) {
            script("GET", QStringLiteral("metrics"));
            check(runToEnd(admin->getMetrics()), count);
        } else if (operation == QLatin1String("report")) {
            script("GET", QStringLiteral("reports/r"));
            check(runToEnd(admin->getReport(QStringLiteral("r"))), count);
        } else if (operation == QLatin1String("inspect")) {
            script("GET", QStringLiteral("reports/r/inspect"));
            check(runToEnd(admin->inspectReport(QStringLiteral("r"))), count);
        } else if (operation == QLatin1String("storageUsers")) {
            script("GET", QStringLiteral("storage/users"));
            check(runToEnd(admin->getStorageUsers()), count);
        } else if (operation == QLatin1String("storage")) {
            script("GET", QStringLiteral("storage/overview"));
            check(runToEnd(admin->listStorage(QString())), count);
        } else if (operation == QLatin1String("rateLimits")) {
            script("GET", QStringLiteral("rate-limits"));
            check(runToEnd(admin->getRateLimits()), count);
        } else if (operation == QLatin1String("clusters")) {
            script("GET", QStringLiteral("clusters"));
            check(runToEnd(admin->listClusters()), count);
        } else if (operation == QLatin1String("createNode")) {
            script("POST", QStringLiteral("nodes"));
            check(runToEnd(admin->createNode(QStringLiteral("k"), QStringLiteral("n"))), [](const QString& s) { return s; });
        } else if (operation == QLatin1String("createCluster")) {
            script("POST", QStringLiteral("clusters"));
            check(runToEnd(admin->createCluster(QStringLiteral("https://x"), QStringLiteral("n"), {})),
                  [](const QString& s) { return s; });
        } else if (operation == QLatin1String("vanity")) {
            script("PUT", QStringLiteral("servers/s/vanity"));
            check(runToEnd(admin->setVanitySlug(QStringLiteral("s"), QStringLiteral("x"), false)),
                  [](const std::optional<QString>& s) { return s.value_or(QStringLiteral("null")); });
        } else if (operation == QLatin1String("escalate")) {
            script("POST", QStringLiteral("reports/r/escalate"));
            check(runToEnd(admin->escalateReport(QStringLiteral("r"), QStringLiteral("x"))), count);
        } else if (operation == QLatin1String("dataRequests")) {
            script("GET", QStringLiteral("data-requests"));
            check(runToEnd(admin->listDataRequests({}, {})), count);
        } else if (operation == QLatin1String("finalize")) {
            script("POST", QStringLiteral("retention/e/finalize"));
            check(runToEnd(admin->finalizeRetention(QStringLiteral("e"), {}, false, false)), count);
        } else if (operation == QLatin1String("purge")) {
            script("POST", QStringLiteral("storage/orphans/purge"));
            check(runToEnd(admin->purgeStorageOrphans()), [](const OrphanPurgeResult& r) {
                return QStringLiteral("%1,%2").arg(r.purgedCount).arg(r.freedBytes);
            });
        } else if (operation == QLatin1String("leakPurge")) {
            script("POST", QStringLiteral("storage/leaked-objects/purge"));
            check(runToEnd(admin->purgeLeakedObjects()), [](const LeakPurgeResult& r) {
                return QStringLiteral("%1,%2").arg(r.deletedCount).arg(r.deletedBytes);
            });
        } else if (operation == QLatin1String("leakScan")) {
            script("GET", QStringLiteral("storage/leaked-objects"));
            check(runToEnd(admin->getLeakedObjects()), [](const LeakScanResult& r) {
                const bool undated = !r.leaked.isEmpty() && !r.leaked.first().lastModified;
                return QStringLiteral("%1,%2,%3,%4")
                    .arg(r.leakedCount)
                    .arg(r.leaked.size())
                    .arg(r.truncated && undated ? "true" : "false")
                    .arg(r.unreachableClusters.size());
            });
        } else if (operation == QLatin1String("storageChannels")) {
            script("GET", QStringLiteral("storage/channels"));
            check(runToEnd(admin->getStorageChannels(QStringLiteral("k"), QStringLiteral("s"))),
                  [](const QList<StorageChannel>& l) {
                      return l.isEmpty() ? QStringLiteral("0")
                                         : l.first().channelName() + u',' + QString::number(l.first().attachmentCount());
                  });
        } else {
            script("POST", QStringLiteral("reports/r/preview-url"));
            check(runToEnd(admin->reportPreviewUrl(QStringLiteral("r"), QStringLiteral("f"))),
                  [](const AttachmentPreview& p) { return p.url; });
        }
    }

    // Operators' changes on the service, with the refusals a real service makes.
    void consoleOnTheService()
    {
        auto admin = client->api->admin();
        devservice::User& rook = service->world().addUser(QStringLiteral("rook@corvidhall.test"), QStringLiteral("pw-rook-1"),
                                                          QStringLiteral("rook"), QStringLiteral("Rook"));
        const auto users = runToEnd(admin->listUsers(QStringLiteral("roo")));
        QVERIFY(users.ok());
        QCOMPARE(users.value->size(), 1);
        QCOMPARE(users.value->first().userId(), rook.userId);

        QCOMPARE(httpStatus(runToEnd(admin->banUser(client->user->userId, std::nullopt))), 409);
        QVERIFY(runToEnd(admin->banUser(rook.userId, QStringLiteral("spam"))).ok());
        QVERIFY(runToEnd(admin->makeAdmin(rook.userId)).ok());
        QVERIFY(rook.isAdmin);
        QCOMPARE(httpStatus(runToEnd(admin->removeAdmin(client->user->userId))), 409);

        const auto audit = runToEnd(admin->getAuditLog(0));
        QVERIFY(audit.ok());
        QCOMPARE(audit.value->value(QStringLiteral("total")).toInt(), 2);
        QCOMPARE(audit.value->value(QStringLiteral("entries")).toArray().first().toObject().value(QStringLiteral("action")).toString(),
                 QStringLiteral("grant_admin"));

        const QString serverId = service->world().servers().front().serverId;
        const auto reserved = runToEnd(admin->setVanitySlug(serverId, QStringLiteral("Admin"), false));
        QCOMPARE(httpStatus(reserved), 409);
        QCOMPARE(reserved.errorAs<ApiError>()->as<ApiHttpError>()->code, std::optional<QString>(QStringLiteral("slug_reserved")));
        const auto forced = runToEnd(admin->setVanitySlug(serverId, QStringLiteral("Admin"), true));
        QVERIFY(forced.ok());
        QCOMPARE(*forced.value, std::optional<QString>(QStringLiteral("admin")));  // as the service stored it
        const auto cleared = runToEnd(admin->setVanitySlug(serverId, std::nullopt, false));
        QVERIFY(cleared.ok() && !cleared.value->has_value());

        const auto clusters = runToEnd(admin->listClusters());
        QVERIFY(clusters.ok() && !clusters.value->isEmpty());
        const QString clusterId = clusters.value->first().value(QStringLiteral("cluster_id")).toString();
        QCOMPARE(httpStatus(runToEnd(admin->deleteCluster(clusterId))), 409);
        const auto node = runToEnd(admin->createNode(clusterId, QStringLiteral("Spare")));
        QVERIFY(node.ok() && !node.value->isEmpty());
        QCOMPARE(httpStatus(runToEnd(admin->enrollNodeKey(*node.value, QStringLiteral("not a key")))), 422);
        QVERIFY(runToEnd(admin->enrollNodeKey(*node.value, edKey)).ok());
        const auto nodes = runToEnd(admin->listNodes());
        QVERIFY(std::any_of(nodes.value->cbegin(), nodes.value->cend(), [&](const QJsonObject& n) {
            return n.value(QStringLiteral("node_id")).toString() == *node.value && n.value(QStringLiteral("has_active_key")).toBool();
        }));
        const auto made = runToEnd(admin->createCluster(QStringLiteral("https://eu.example"), QStringLiteral("EU"), QString()));
        QVERIFY(made.ok() && !made.value->isEmpty());
        QCOMPARE(httpStatus(runToEnd(admin->updateCluster(*made.value, QStringLiteral("file:///etc"), QStringLiteral("EU")))),
                 422);
        QVERIFY(runToEnd(admin->deleteCluster(*made.value)).ok());
    }

    // A report filed by a user reaches the operators' queue and can be escalated and actioned.
    void reportsReachTheQueue()
    {
        const auto filed = runToEnd(client->api->reports()->submitReport(
            {QStringLiteral("user"), client->user->userId, QStringLiteral("harassment"), QStringLiteral("rude"), {}, {}}));
        QVERIFY(filed.ok());
        auto admin = client->api->admin();
        const auto queue = runToEnd(admin->listReports(std::nullopt, std::nullopt, QStringLiteral("pending")));
        QVERIFY(queue.ok());
        const QJsonArray reports = queue.value->value(QStringLiteral("reports")).toArray();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().toObject().value(QStringLiteral("report_id")).toString(), *filed.value);
        const auto authorities = runToEnd(admin->escalateReport(*filed.value, QStringLiteral("bka")));
        QVERIFY(authorities.ok());
        QCOMPARE(authorities.value->size(), 1);
        QVERIFY(runToEnd(admin->actionReport(*filed.value, QStringLiteral("warned"), QStringLiteral("resolved"))).ok());
        const auto detail = runToEnd(admin->getReport(*filed.value));
        QCOMPARE(detail.value->value(QStringLiteral("status")).toString(), QStringLiteral("resolved"));
        QCOMPARE(detail.value->value(QStringLiteral("action_notes")).toString(), QStringLiteral("warned"));
        QCOMPARE(httpStatus(runToEnd(admin->actionReport(*filed.value, {}, QStringLiteral("bogus")))), 422);
        const auto inspected = runToEnd(admin->inspectReport(*filed.value));
        QCOMPARE(inspected.value->value(QStringLiteral("inspector")).toObject().value(QStringLiteral("type")).toString(),
                 QStringLiteral("user"));
    }

    void clientErrorUploads_data()
    {
        QTest::addColumn<int>("reports");
        QTest::addColumn<QByteArray>("answer");  // "" the service itself
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("accepted");
        QTest::newRow("none sends nothing") << 0 << QByteArray() << 0 << 0;
        QTest::newRow("the service accepts them") << 3 << QByteArray() << 0 << 3;
        QTest::newRow("204 gives 0") << 2 << QByteArray() << 204 << 0;
        QTest::newRow("the answer's count") << 5 << QByteArray("{\"accepted\":3}") << 200 << 3;
        QTest::newRow("no count gives the number sent") << 5 << QByteArray("{}") << 200 << 5;
    }
    void clientErrorUploads()
    {
        QFETCH(int, reports);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(int, accepted);
        const QString path = QStringLiteral("/api/v1/diagnostics/client-errors");
        if (status)
            scriptAnswer(*service, "POST", path, status == 204 ? devservice::Reply::empty(204) : answerJson(answer, status));
        QList<ClientError> events;
        for (int i = 0; i < reports; ++i) {
            ClientError e;
            e.ts = QStringLiteral("2026-12-21T10:00:00.000Z");
            e.level = QStringLiteral("error");
            e.errorType = QStringLiteral("TypeError");
            e.message = QStringLiteral("boom %1").arg(i);
            events << e;
        }
        service->control().clearJournal();
        const auto result = runToEnd(client->api->postClientErrors(events));
        QVERIFY(result.ok());
        QCOMPARE(*result.value, accepted);
        QCOMPARE(countRequests(*service, path), reports ? 1 : 0);
        if (!status && reports) {
            const auto groups = runToEnd(client->api->admin()->listClientErrorGroups({}, {}, {}, QStringLiteral("count")));
            QCOMPARE(groups.value->value(QStringLiteral("groups")).toArray().size(), reports);
        }
    }

    void batteryUploads_data()
    {
        QTest::addColumn<QByteArray>("answer");  // "" the service itself
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("accepted");
        QTest::newRow("the service") << QByteArray() << 0 << 1;
        QTest::newRow("204 gives 0") << QByteArray() << 204 << 0;
        QTest::newRow("{} gives 1") << QByteArray("{}") << 200 << 1;
        QTest::newRow("the answer's count") << QByteArray("{\"accepted\":2}") << 200 << 2;
    }
    void batteryUploads()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(int, accepted);
        if (status)
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/diagnostics/battery"),
                         status == 204 ? devservice::Reply::empty(204) : answerJson(answer, status));
        const QJsonObject report{{QStringLiteral("platform"), QStringLiteral("linux")}, {QStringLiteral("drop_pct"), 1.5}};
        const auto result = runToEnd(client->api->postBatteryReport(report));
        QVERIFY(result.ok());
        QCOMPARE(*result.value, accepted);
        if (!status) {
            const auto stats = runToEnd(client->api->admin()->getBatteryStats());
            QCOMPARE(stats.value->value(QStringLiteral("stats")).toArray().first().toObject().value(QStringLiteral("platform")).toString(),
                     QStringLiteral("linux"));
        }
    }

    // The service's health, self-test and configuration answer operators only.
    void serviceDiagnostics_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("health") << "/api/v1/diagnostics/health" << QStringList{"status", "components", "build_info"};
        QTest::newRow("self-test") << "/api/v1/diagnostics/self-test" << QStringList{"success", "results", "finished_at"};
        QTest::newRow("config") << "/api/v1/diagnostics/config" << QStringList{"config"};
    }
    void serviceDiagnostics()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        GuardedHttpClient global(client->api->globalClient());
        const auto answer = runToEnd(global.get(path));
        QVERIFY(answer.ok());
        const QJsonObject body = answer.value->data.toObject();
        for (const QString& key : keys)
            QVERIFY2(body.contains(key), qPrintable(key));
        client->user->isAdmin = false;
        const auto refused = runToEnd(global.get(path));
        QCOMPARE(httpStatus(refused), 403);
    }
};

QTEST_GUILESS_MAIN(AdminEndpointsTest)
#include "AdminEndpointsTest.moc"
