// The fleet panel and its node detail: grouping, the row and detail texts, the datastore card's
// thresholds as tables, and against the local service the detail following reloads (and closing
// when its node is gone), the window chips' requests, a stale window answer never replacing a
// newer one, a failed window showing no other window's points, and the configuration masked.
#include "support/RequestJournal.h"
#include "support/SignedInClients.h"

#include "features/admin/FleetModel.h"
#include "features/admin/FleetRules.h"
#include "features/admin/MetricChart.h"
#include "features/admin/NodeDetailModel.h"

#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/AdminDemo.h"
#include "devservice/world/FleetDemo.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using namespace ch;
using namespace ch::test;

namespace {
// Upper limit for the waits on the local service; a wait ends as soon as its condition is true.
constexpr int waitMs = 10000;

// Text that doesn't parse becomes an empty object instead of an error here, so a typing mistake in
// a test's JSON shows up as missing fields.
FleetNode node(const char* json)
{
    return FleetNode::fromJson(QJsonDocument::fromJson(json).object());
}

// Reduces each group to heading and size, such as "B:2", keeping the order of the groups so that a
// comparison checks that too.
QStringList summary(const QList<FleetGroup>& groups)
{
    QStringList out;
    for (const FleetGroup& g : groups)
        out.append(g.heading + QLatin1Char(':') + QString::number(g.nodes.size()));
    return out;
}

// Flattens a card line to "kind label=value ! color", leaving out the parts that are absent. A bar
// at 80 of 100 becomes "bar Connections=80 / 100 #ffb74d"; a metric with a warning ends in " !".
// The expected lists in datastoreLines_data() depend on this exact form.
QStringList kinds(const QVariantList& lines)
{
    QStringList out;
    for (const QVariant& l : lines) {
        const QVariantMap m = l.toMap();
        QString text = m.value("kind").toString() + QLatin1Char(' ') + m.value("label").toString();
        if (!m.value("value").toString().isEmpty())
            text += QLatin1Char('=') + m.value("value").toString();
        if (m.value("warn").toBool())
            text += QStringLiteral(" !");
        if (m.contains("color"))
            text += QLatin1Char(' ') + m.value("color").toString();
        out.append(text);
    }
    return out;
}
} // namespace

// The table tests call FleetRules directly and need no service. The others call signIn() first,
// then change the service's data or script its answers and watch how FleetModel or NodeDetailModel
// reacts.
class FleetTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;

    // Called by the tests that need the service rather than from init(), which spares the table
    // tests a sign-in. The journal is cleared last, so requests made while signing in are not
    // counted.
    void signIn()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedAdminDemo(service->world());
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
        service->control().clearJournal();
    }
    // Lists the window asked for in each metrics request for this node, in journal order. The path
    // must carry the real id; the ":nodeId" form is used only to match faults and scripted
    // answers.
    QStringList windows(const QString& nodeId)
    {
        QStringList out;
        const QString path = QStringLiteral("/api/v1/admin/fleet/%1/metrics").arg(nodeId);
        for (const auto& e : requestsWhere(*service, [&](const devservice::JournalEntry& e) { return e.path == path; }))
            out.append(QUrlQuery(e.query).queryItemValue(QStringLiteral("window")));
        return out;
    }

private slots:
    // Harmless after a table test, where signedIn is still empty.
    void cleanup() { signedIn.reset(); }

    void groupsFollowTheFirstNodeAndTheLastNamesThem_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("groups");
        const QString qor = R"({"node_id":"%1","type":"qor"})";
        const QString cs = R"({"node_id":"%1"})";
        // Both %2 places are filled by the same argument, so a cluster's id and name are equal in
        // these rows.
        const QString in = R"({"node_id":"%1","cluster_id":"%2","cluster_name":"%2"})";
        QTest::newRow("two qor") << QStringList{qor.arg("a"), qor.arg("b")} << QStringList{"QOR:2"};
        // Neither node has a cluster, so they share one group, and its heading comes from the last
        // node. Swapping the two, as in the next row, changes the heading to QOR but not the size.
        QTest::newRow("qor then cs") << QStringList{qor.arg("a"), cs.arg("b")} << QStringList{"Unclustered:2"};
        QTest::newRow("cs then qor") << QStringList{cs.arg("a"), qor.arg("b")} << QStringList{"QOR:2"};
        // B stays first because its first node came first, although another B node follows A.
        QTest::newRow("B A B") << QStringList{in.arg("1", "B"), in.arg("2", "A"), in.arg("3", "B")} << QStringList{"B:2", "A:1"};
    }
    void groupsFollowTheFirstNodeAndTheLastNamesThem()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, groups);
        QList<FleetNode> list;
        for (const QString& n : nodes)
            list.append(node(n.toUtf8()));
        QCOMPARE(summary(FleetRules::groups(list)), groups);
    }

    void nodeDefaultsAndFaults()
    {
        const FleetNode bare = node(R"({"node_id":"n1","latest":{"ping_ms":12.9}})");
        QCOMPARE(bare.type, QStringLiteral("cs"));
        QCOMPARE(FleetRules::statusLabel(bare.status), QStringLiteral("Down"));
        // Status is matched by exact case: "UP" is not recognised and reads as Down, the same as a
        // missing status.
        QCOMPARE(FleetRules::statusLabel(QStringLiteral("UP")), QStringLiteral("Down"));
        QCOMPARE(FleetRules::typeColor(bare.type), QStringLiteral("#00b0f4"));
        // Fractions are cut off, not rounded: 12.9 becomes 12.
        QCOMPARE(bare.latest->pingMs, std::optional<qint64>(12));
        QCOMPARE(bare.errorCount24h, 0);
        // A field may be missing, but one that is present with the wrong type or an unreadable
        // time makes the whole node fail. The same goes for a list entry that is not an object.
        QVERIFY_THROWS_EXCEPTION(DataError, node(R"({"node_id":"n1","latest":"x"})"));
        QVERIFY_THROWS_EXCEPTION(DataError, node(R"({"node_id":"n1","last_heartbeat":"soon"})"));
        QVERIFY_THROWS_EXCEPTION(DataError, FleetResponse::fromJson(QJsonDocument::fromJson(R"({"nodes":[1]})").object()));
        QVERIFY(FleetResponse::fromJson(QJsonObject()).nodes.isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // The FleetRules calls run while the table is being built; texts() only compares the
        // finished strings.
        QTest::newRow("pct none") << FleetRules::percent(std::nullopt) << "—";
        QTest::newRow("pct 12.4") << FleetRules::percent(12.4) << "12%";
        // No errors gives an empty text instead of "0".
        QTest::newRow("errors 0") << FleetRules::errorBadge(0) << "";
        QTest::newRow("errors 99") << FleetRules::errorBadge(99) << "99";
        QTest::newRow("errors 100") << FleetRules::errorBadge(100) << "99+";
        // 90061 s is 1 day, 1 hour, 1 minute and 1 second, and only the two largest units are
        // shown. Below a minute the text is "0m", which differs from the dash for an unknown
        // uptime.
        QTest::newRow("uptime 90061") << FleetRules::uptime(90061) << "1d 1h";
        QTest::newRow("uptime 3660") << FleetRules::uptime(3660) << "1h 1m";
        QTest::newRow("uptime 59") << FleetRules::uptime(59) << "0m";
        QTest::newRow("uptime none") << FleetRules::uptime(std::nullopt) << "—";
        QTest::newRow("1023 B") << FleetRules::bytes(1023) << "1023 B";
        QTest::newRow("1.5 KB") << FleetRules::bytes(1536) << "1.5 KB";
        // TB is the largest unit, so 2^50 bytes stays at 1024.0 TB instead of moving up a step.
        QTest::newRow("2^50") << FleetRules::bytes(qint64(1) << 50) << "1024.0 TB";
        QTest::newRow("green below") << FleetRules::saturationColor(0.79, 0.8) << "#00e676";
        // The second argument is where amber begins, and the limit itself counts as amber. Red
        // starts at 0.95, also inclusive.
        QTest::newRow("amber at") << FleetRules::saturationColor(0.8, 0.8) << "#ffb74d";
        QTest::newRow("red at 0.95") << FleetRules::saturationColor(0.95, 0.8) << "#ed4245";
        QTest::newRow("secret masked") << FleetRules::configValue("jwt_secret", QJsonValue("abc")) << "••••••";
        // Masking goes by the key, whatever its case. The value is hidden completely, so not even
        // its length shows.
        QTest::newRow("dsn masked") << FleetRules::configValue("DATABASE_DSN", QJsonValue("postgres://u:p@h")) << "••••••";
        QTest::newRow("plain kept") << FleetRules::configValue("region", QJsonValue("eu")) << "eu";
        // A flag says nothing confidential, so it stays readable under a key that mentions a
        // token.
        QTest::newRow("flag kept") << FleetRules::configValue("token_rotation", QJsonValue(true)) << "true";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void datastoreLines_data()
    {
        QTest::addColumn<QByteArray>("snapshot");
        QTest::addColumn<QStringList>("lines");
        // Only a real boolean true hides the rest of the snapshot. The text "true" in the next row
        // is ignored, and with nothing else to show the card has no lines.
        QTest::newRow("unavailable wins") << QByteArray(R"({"unavailable":true,"postgres":{"deadlocks":1}})")
                                          << QStringList{"note Datastore health unavailable for this node."};
        QTest::newRow("unavailable as text does not") << QByteArray(R"({"unavailable":"true"})") << QStringList{};
        QTest::newRow("79 of 100 green") << QByteArray(R"({"postgres":{"connections":79,"max_connections":100}})")
                                         << QStringList{"heading PostgreSQL", "bar Connections=79 / 100 #00e676"};
        QTest::newRow("80 of 100 amber") << QByteArray(R"({"postgres":{"connections":80,"max_connections":100}})")
                                         << QStringList{"heading PostgreSQL", "bar Connections=80 / 100 #ffb74d"};
        QTest::newRow("95 of 100 red") << QByteArray(R"({"postgres":{"connections":95,"max_connections":100}})")
                                       << QStringList{"heading PostgreSQL", "bar Connections=95 / 100 #ed4245"};
        // A ratio to a maximum of 0 can't be formed, so the bar is left out while the section
        // heading stays.
        QTest::newRow("max 0 no bar") << QByteArray(R"({"postgres":{"connections":5,"max_connections":0}})")
                                      << QStringList{"heading PostgreSQL"};
        // 0.9 carries no warning and 0.899 does, so the warning starts below 0.9. The deadlock
        // count given as text is skipped without spoiling the rest of the section.
        QTest::newRow("hit ratio") << QByteArray(R"({"postgres":{"cache_hit_ratio":0.9,"deadlocks":"x"},"redis":{"hit_rate":0.899}})")
                                   << QStringList{"heading PostgreSQL", "metric Cache hit ratio=90.0%", "heading Redis",
                                                  "metric Hit rate=89.9% !"};
        QTest::newRow("redis memory without max") << QByteArray(R"({"redis":{"used_memory_bytes":1536}})")
                                                  << QStringList{"heading Redis", "metric Memory=1.5 KB"};
        // 1536 of 2048 bytes is 0.75, under the amber limit. Without a maximum, as in the row
        // above, the same figure becomes a plain metric.
        QTest::newRow("redis memory bar") << QByteArray(R"({"redis":{"used_memory_bytes":1536,"max_memory_bytes":2048}})")
                                          << QStringList{"heading Redis", "bar Memory=1.5 KB / 2.0 KB #00e676"};
        // The label names three averages, but only the values that are present are joined.
        QTest::newRow("host one value") << QByteArray(R"({"host":{"loadavg_1m":0.5}})")
                                        << QStringList{"heading Host", "metric Load average (1m/5m/15m)=0.50"};
        // Entries may be objects with a query or bare strings. An object without a query is shown
        // as its JSON and still takes one of the five places, so q6 and q7 are cut.
        QTest::newRow("five of seven queries")
            << QByteArray(R"({"postgres":{"top_queries":[{"query":"q1"},"q2",{"x":1},"q4","q5","q6","q7"]}})")
            << QStringList{"heading PostgreSQL", "subheading Top queries", "query q1", "query q2", R"(query {"x":1})",
                           "query q4", "query q5"};
    }
    void datastoreLines()
    {
        QFETCH(QByteArray, snapshot);
        QFETCH(QStringList, lines);
        QCOMPARE(kinds(FleetRules::datastoreLines(QJsonDocument::fromJson(snapshot).object())), lines);
        // No snapshot at all is a different case from an empty one: it gives a note, where an
        // empty object gives no lines.
        QCOMPARE(kinds(FleetRules::datastoreLines(std::nullopt)), QStringList{"note No datastore snapshot."});
    }

    void theDetailFollowsReloadsAndClosesWhenItsNodeGoes()
    {
        signIn();
        FleetModel fleet;
        fleet.setContainer(&raven->c());
        fleet.componentComplete();
        QVERIFY(QTest::qWaitFor([&] { return fleet.count() > 0 && !fleet.loading(); }, waitMs));
        // A reference to the service's own list. Edits below change what the service will answer,
        // and the client sees them only after the next reload.
        auto& nodes = service->world().part<devservice::AdminData>().nodes();
        QCOMPARE(fleet.count(), int(nodes.size()) + 1);
        QCOMPARE(fleet.headingOf(QStringLiteral("__none__")), QStringLiteral("UNCLUSTERED"));
        // Copied, because the node is removed from the list further down while the id is still
        // needed.
        const QString id = nodes.last().nodeId;
        fleet.openDetail(id);
        QCOMPARE(fleet.selected().value(QStringLiteral("nodeId")).toString(), id);

        nodes.last().serverName = QStringLiteral("Renamed Nest");
        fleet.reload();
        QVERIFY(QTest::qWaitFor([&] { return !fleet.loading(); }, waitMs));
        QCOMPARE(fleet.selectedId(), id);
        // The new name shows up in the host text, which proves that the open detail was refreshed
        // from the reload and is not a copy taken when it was opened.
        QVERIFY(fleet.selected().value(QStringLiteral("host")).toString().contains(QLatin1String("renamed-nest")));

        // A failed reload keeps the list and the open detail.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/fleet"), answerJson(R"({"message":"down"})", 503));
        fleet.reload();
        QVERIFY(QTest::qWaitFor([&] { return !fleet.loading() && !fleet.error().isEmpty(); }, waitMs));
        // Were the selection dropped on an error, a short outage would close the panel the
        // operator is reading.
        QCOMPARE(fleet.selectedId(), id);

        nodes.removeLast();
        fleet.reload();
        // The scripted 503 has been used up, so this reload succeeds and must also clear the
        // earlier error.
        QVERIFY(QTest::qWaitFor([&] { return !fleet.loading() && fleet.error().isEmpty(); }, waitMs));
        QVERIFY(fleet.selectedId().isEmpty());
        QVERIFY(fleet.selected().isEmpty());
    }

    void windowChipsAskOnceAndOnlyTheNewestAnswerLands()
    {
        signIn();
        const QString id = service->world().part<devservice::AdminData>().nodes().first().nodeId;
        NodeDetailModel detail;
        detail.setContainer(&raven->c());
        // The node id has to be in place before componentComplete(), which starts the first loads.
        detail.setProperty("nodeId", id);
        detail.componentComplete();
        QVERIFY(QTest::qWaitFor([&] { return detail.hasPoints() && detail.hasSelfTest(); }, waitMs));
        QCOMPARE(windows(id), QStringList{"24h"});
        // 24 hours at one point every five minutes: 24 x 12 = 288.
        QCOMPARE(detail.points().size(), 288);
        detail.setWindow(QStringLiteral("24h"));
        // Choosing the window already shown must send nothing. The pause gives a wrongly sent
        // request time to reach the journal before the count is checked.
        QTest::qWait(30);
        QCOMPARE(windows(id).size(), 1);

        // The 1h answer is held up; 7d, asked after it, must be what stays.
        service->control().injectFault(devservice::Fault{"GET", QStringLiteral("/api/v1/admin/fleet/:nodeId/metrics"), {}, 1, 500, false, {}});
        detail.setWindow(QStringLiteral("1h"));
        // Lets the 1h request reach the service first, so that the fault is spent on it and not on
        // the 7d request.
        QTest::qWait(30);
        detail.setWindow(QStringLiteral("7d"));
        QVERIFY(QTest::qWaitFor([&] { return !detail.metricsLoading(); }, waitMs));
        // Loading already ended with the 7d answer. This pause outlasts the hold on the 1h answer,
        // so a late overwrite would have happened before the points are counted.
        QTest::qWait(700);
        QCOMPARE(windows(id), (QStringList{"24h", "1h", "7d"}));
        // Seven days at one point an hour: 7 x 24 = 168.
        QCOMPARE(detail.points().size(), 168);

        // A window whose load fails shows no points of another window.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/fleet/:nodeId/metrics"), answerJson("{}", 500));
        detail.setWindow(QStringLiteral("1h"));
        QVERIFY(QTest::qWaitFor([&] { return !detail.metricsLoading(); }, waitMs));
        QVERIFY(!detail.hasPoints());
    }

    void seriesLeaveOutOnlyTheirOwnGaps()
    {
        signIn();
        // The points have gaps on purpose: cpu is in all three, ram in two and ping in one. The
        // 10:02 point is missing altogether.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/fleet/:nodeId/metrics"), answerJson(R"({"points":[
            {"ts":"2024-05-01T10:00:00Z","cpu_percent":10,"ram_percent":0,"ping_ms":5.7},
            {"ts":"2024-05-01T10:01:00Z","cpu_percent":20.4,"ram_percent":0},
            {"ts":"2024-05-01T10:03:00Z","cpu_percent":30}]})"));
        NodeDetailModel detail;
        detail.setContainer(&raven->c());
        detail.setProperty("nodeId", QString::fromLatin1(devservice::fleet::qorNodeId));
        detail.loadMetrics();
        QVERIFY(QTest::qWaitFor([&] { return detail.hasPoints(); }, waitMs));
        QCOMPARE(detail.series(QStringLiteral("cpu")).size(), 3);
        // The two points without a ping are left out of this series rather than drawn as zero, and
        // they don't shorten the cpu series.
        QCOMPARE(detail.series(QStringLiteral("ping")).size(), 1);
        QCOMPARE(detail.series(QStringLiteral("ping")).first().y(), 5.0);
        // The x axis is time in milliseconds, not an index: 10:01 to 10:03 is 120000, so a missing
        // minute stays visible as a wider step.
        QCOMPARE(detail.series(QStringLiteral("cpu"))[2].x() - detail.series(QStringLiteral("cpu"))[1].x(), 120000.0);
        QCOMPARE(detail.lastText(QStringLiteral("cpu")), QStringLiteral("30 %"));
        QCOMPARE(detail.lastText(QStringLiteral("disk")), QStringLiteral("—"));
        // A series of zeros still draws inside its area.
        const QPainterPath zeros = MetricChart::curve(detail.series(QStringLiteral("ram")), QRectF(0, 0, 100, 90));
        // QRectF counts a rectangle of zero height as not valid, so a flat line needs the second
        // condition.
        QVERIFY(zeros.boundingRect().isValid() || zeros.boundingRect().height() == 0);
        QVERIFY(qIsFinite(zeros.boundingRect().bottom()));
        QCOMPARE(zeros.boundingRect().bottom(), 90.0);
    }

    void aFailedSelfTestKeepsTheEarlierSnapshot()
    {
        signIn();
        const QString id = service->world().part<devservice::AdminData>().nodes().first().nodeId;
        NodeDetailModel detail;
        detail.setContainer(&raven->c());
        detail.setProperty("nodeId", id);
        detail.loadSelfTest();
        QVERIFY(QTest::qWaitFor([&] { return detail.hasSelfTest() && !detail.selfTestLoading(); }, waitMs));
        const QVariantList lines = detail.datastore();
        QVERIFY(kinds(lines).contains(QStringLiteral("heading PostgreSQL")));
        // An empty object is not a usable self-test and must be reported as an error, even though
        // it is well-formed JSON.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/fleet/:nodeId/self-test"), answerJson("{}"));
        detail.loadSelfTest();
        QVERIFY(QTest::qWaitFor([&] { return !detail.selfTestLoading() && !detail.selfTestError().isEmpty(); }, waitMs));
        // Compares the complete list with the copy taken before, so a partly cleared card fails as
        // well.
        QCOMPARE(detail.datastore(), lines);
    }
};

QTEST_MAIN(FleetTabTest)
#include "FleetTabTest.moc"
