// The console's records read from the service's answers: required keys and their JSON types,
// defaults for what may be missing, numbers truncated to integers, dates that must be ISO-8601
// (or, for a node's heartbeat, give none), a bad list element failing the whole list, the
// writers' key order, details maps compared by content, and the health copy of a status event.
#include "RecordTestSupport.h"

#include "models/AdminRecords.h"
#include "models/AdminTelemetry.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;
using namespace testing;

namespace {

// The opt() overloads print a missing value as "-", so a row can tell "absent" from 0 or an empty
// text.
QString opt(const std::optional<QString>& v) { return v ? *v : QStringLiteral("-"); }
QString opt(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("-"); }
QString opt(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("-"); }
QString opt(const std::optional<DateTime>& v) { return v ? v->toIsoString() : QStringLiteral("-"); }

// The fields a case looks at, as one line; "fails at <key>" when the reader refuses.
QString readAs(const QString& record, const QByteArray& json)
{
    // Text that does not parse gives an empty object here, which would look like a missing key;
    // readers() rules that out before calling.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    try {
        if (record == u"AdminMetrics") {
            const AdminMetrics m = AdminMetrics::fromJson(o);
            // The order is users, servers, storage, active users, messages. The active count comes
            // from users.active_today in the JSON although it is printed fourth.
            return QStringLiteral("%1 %2 %3 %4 %5").arg(m.userCount).arg(m.serverCount).arg(m.totalStorageBytes)
                .arg(m.activeUsers24h).arg(m.messagesSent24h);
        }
        if (record == u"ServerHealth") {
            const ServerHealth h = ServerHealth::fromJson(o);
            return h.healthStatus() + QLatin1Char(' ') + opt(h.lastPingAt()) + QLatin1Char(' ') + opt(h.pingMs());
        }
        if (record == u"CsNode") {
            const CsNode n = CsNode::fromJson(o);
            // The quotes make an empty server name visible, and the flag prints as 0 or 1.
            return QStringLiteral("'%1' %2 %3 %4 %5").arg(n.serverName, n.status, opt(n.clusterId), opt(n.lastHeartbeatAt))
                .arg(n.hasActiveKey);
        }
        if (record == u"Cluster") {
            const Cluster c = Cluster::fromJson(o);
            return QStringLiteral("'%1' %2 %3 %4").arg(c.name, c.status).arg(c.nodeCount).arg(c.guildCount);
        }
        if (record == u"RateLimitEntry") {
            const RateLimitEntry e = RateLimitEntry::fromJson(o);
            return QStringLiteral("%1 %2 %3 %4").arg(e.ip, e.category).arg(e.attempts).arg(e.ttlSeconds);
        }
        if (record == u"AuditLogEntry") {
            const AuditLogEntry e = AuditLogEntry::fromJson(o);
            // Just the number of top-level keys in details is shown; detailsCompareByContent()
            // looks at the contents.
            return opt(e.adminHandle()) + QLatin1Char(' ') + opt(e.targetId()) + QLatin1Char(' ')
                   + (e.details() ? QString::number(e.details()->size()) : QStringLiteral("-"));
        }
        if (record == u"AuditLogPage") {
            const AuditLogPage p = AuditLogPage::fromJson(o);
            return QStringLiteral("%1 of %2").arg(p.entries().size()).arg(p.total());
        }
        if (record == u"BatteryStatsPage") {
            // One text per row, joined in the order of the list, so a reordered reply would change
            // the result. No rows give an empty string.
            QStringList rows;
            for (const BatteryStatRow& r : BatteryStatsPage::fromJson(o).stats)
                rows << QStringLiteral("%1/%2 %3 %4 %5").arg(r.platform, r.build).arg(r.sampleCount)
                            .arg(opt(r.avgDropPctPerHour), opt(r.avgReconnects));
            return rows.join(QStringLiteral("; "));
        }
        if (record == u"ClientErrorGroupDetail") {
            const ClientErrorGroupDetail d = ClientErrorGroupDetail::fromJson(o);
            return QStringLiteral("%1 %2 %3 %4 events=%5").arg(d.count).arg(d.distinctUsers)
                .arg(opt(d.sampleMessage), opt(d.resolvedAt)).arg(d.events.size());
        }
        if (record == u"ClientErrorGroupPage")
            return QString::number(ClientErrorGroupPage::fromJson(o).groups.size());
        // Nothing of the value is printed: the case only asks whether the reader accepts the
        // object.
        if (record == u"ClientErrorResolveResult") {
            (void)ClientErrorResolveResult::fromJson(o);
            return QStringLiteral("ok");
        }
    } catch (const DataError& e) {
        // For an element of a list the key is a path with its index, such as
        // entries[0].admin_user_id.
        return QStringLiteral("fails at ") + e.key();
    }
    // A misspelt record name in a row ends here and fails the comparison instead of passing
    // unnoticed.
    return QStringLiteral("unknown record");
}

// These fragments are object members without braces, to be completed by obj(). This one leaves out
// total_storage_bytes and messages_sent_24h, so that each row can supply its own values.
const char* const metrics = R"("users":{"total":3,"active_today":2},"community_servers":{"total":4})";
// Lacks the required registered_at, which each use has to add.
const char* const health = R"("server_id":"s1","name":"Rookery","cs_url":"http://cs","health_status":"healthy","is_active":true)";
// Lacks the required target_type; passing the fragment alone is how the row for that failure is
// made.
const char* const entry = R"("log_id":"l1","admin_user_id":"u1","action":"ban_user","created_at":"2026-01-02T03:04:05Z")";
// Complete as it stands: obj(group) is accepted, and a second fragment adds optional keys.
const char* const group = R"("fingerprint":"f1","first_seen":"2026-01-01T00:00:00Z","last_seen":"2026-01-02T00:00:00Z")";

// Puts braces around one or two fragments, with a comma only when the second is not empty, because
// a trailing comma would be invalid JSON. With a as "x":1 and b as "y":2 it gives {"x":1,"y":2}.
QByteArray obj(const char* a, const char* b = "") { return QByteArray("{") + a + (*b ? "," : "") + b + "}"; }

} // namespace

// The table in readers_data() covers reading. The other slots check what one line of text cannot
// show: key order when writing, equality and hashes, and copying.
class AdminRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void readers_data()
    {
        // The column names must match the QFETCH names in readers(). A bare literal streamed into
        // a row is stored as QString, so JSON has to be wrapped in QByteArray to fit its column.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // 1.9e3 is read as 1900, and 12.7 loses its fraction and becomes 12 instead of rounding to
        // 13.
        QTest::newRow("metrics: numbers truncated toward zero") << "AdminMetrics"
            << obj(metrics, R"("total_storage_bytes":1.9e3,"messages_sent_24h":12.7)") << "3 4 1900 2 12";
        QTest::newRow("metrics: no community_servers fails") << "AdminMetrics"
            << QByteArray(R"({"users":{"total":3,"active_today":2},"total_storage_bytes":1,"messages_sent_24h":1})")
            << "fails at community_servers";
        // The error names users itself, not a key inside it, since 3 has no members to look into.
        QTest::newRow("metrics: users not an object fails") << "AdminMetrics"
            << QByteArray(R"({"users":3,"community_servers":{"total":4},"total_storage_bytes":1,"messages_sent_24h":1})")
            << "fails at users";
        // A number in quotes is not converted, even though "10" would parse.
        QTest::newRow("metrics: a text for a count fails") << "AdminMetrics"
            << obj(metrics, R"("total_storage_bytes":"10","messages_sent_24h":1)") << "fails at total_storage_bytes";

        // An explicit null and an absent key both give no value.
        QTest::newRow("health: null ping time and no ping") << "ServerHealth"
            << obj(health, R"("registered_at":"2026-01-01T00:00:00Z","last_ping_at":null)") << "healthy - -";
        QTest::newRow("health: registered_at not a date fails") << "ServerHealth"
            << obj(health, R"("registered_at":"yesterday")") << "fails at registered_at";
        // A ping time may be missing, but one that is present has to be a date. The heartbeat of a
        // node is treated more leniently below.
        QTest::newRow("health: a bad ping time fails") << "ServerHealth"
            << obj(health, R"("registered_at":"2026-01-01T00:00:00Z","last_ping_at":"soon")") << "fails at last_ping_at";
        // Two hours are taken off 00:00:01.5 to reach UTC, which moves the date back to 31
        // December. The half second becomes .500, and 41.9 becomes 41.
        QTest::newRow("health: ping truncated") << "ServerHealth"
            << obj(health, R"("registered_at":"2026-01-01T00:00:00Z","last_ping_at":"2026-01-01T00:00:01.5+02:00","ping_ms":41.9)")
            << "healthy 2025-12-31T22:00:01.500Z 41";

        // Only node_id is required: the name defaults to empty, the status to "unknown", and the
        // key flag to false.
        QTest::newRow("node: only its id") << "CsNode" << QByteArray(R"({"node_id":"n1"})") << "'' unknown - - 0";
        // The bad date is dropped without an error, and the rest is still read, as the final 1
        // shows.
        QTest::newRow("node: unreadable heartbeat gives none") << "CsNode"
            << QByteArray(R"({"node_id":"n1","last_heartbeat_at":"not a date","has_active_key":true})") << "'' unknown - - 1";
        QTest::newRow("node: no id fails") << "CsNode" << QByteArray(R"({"server_name":"x"})") << "fails at node_id";

        // Null counts as missing for node_count, while 2.8 is cut to 2.
        QTest::newRow("cluster: null counts give 0") << "Cluster"
            << QByteArray(R"({"cluster_id":"c1","node_count":null,"guild_count":2.8})") << "'' unknown 0 2";

        // The address is kept as text, so a range is accepted, and a negative time to live passes
        // through unchanged.
        QTest::newRow("rate limit: all keys") << "RateLimitEntry"
            << QByteArray(R"({"key":"k","ip":"10.0.0.0/8","category":"login","attempts":5.5,"ttl_seconds":-3})")
            << "10.0.0.0/8 login 5 -3";
        // The key is required although readAs() does not print it.
        QTest::newRow("rate limit: no key fails") << "RateLimitEntry"
            << QByteArray(R"({"ip":"1.2.3.4","category":"login","attempts":5,"ttl_seconds":3})") << "fails at key";

        QTest::newRow("audit entry: no handle and no target id") << "AuditLogEntry" << obj(entry, R"("target_type":"user")")
            << "- - -";
        QTest::newRow("audit entry: no target type fails") << "AuditLogEntry" << obj(entry) << "fails at target_type";
        // Details may be missing, but an array in their place is an error and not treated as
        // "none".
        QTest::newRow("audit entry: details not an object fails") << "AuditLogEntry"
            << obj(entry, R"("target_type":"user","details":[1])") << "fails at details";
        // The element has a log_id, so the first key found missing is admin_user_id, reported with
        // its place in the list.
        QTest::newRow("audit page: one bad entry fails the page") << "AuditLogPage"
            << QByteArray(R"({"total":9,"entries":[{"log_id":"l1"}]})") << "fails at entries[0].admin_user_id";
        // One entry against a total of 120: the total is taken from the reply and not counted.
        QTest::newRow("audit page: the service's total, not the page size") << "AuditLogPage"
            << (QByteArray(R"({"total":120,"entries":[)") + obj(entry, R"("target_type":"user")") + "]}") << "1 of 120";

        QTest::newRow("battery: no stats") << "BatteryStatsPage" << QByteArray("{}") << "";
        // The first row lacks a build and reconnects, the second everything but its build. Missing
        // texts become "unknown", a missing sample count 0, and missing averages stay absent.
        QTest::newRow("battery: defaults and truncated samples, in reply order") << "BatteryStatsPage"
            << QByteArray(R"({"stats":[{"platform":"ios","sample_count":12.7,"avg_drop_pct_per_hour":2.04},{"build":"7"}]})")
            << "ios/unknown 12 2.04 -; unknown/7 0 - -";
        // The default stands in for a missing platform only, not for one of the wrong type.
        QTest::newRow("battery: a number for the platform fails") << "BatteryStatsPage"
            << QByteArray(R"({"stats":[{"platform":3}]})") << "fails at stats[0].platform";

        QTest::newRow("error group: defaults and no events") << "ClientErrorGroupDetail" << obj(group) << "0 0 - - events=0";
        QTest::newRow("error group: a bad resolved date fails") << "ClientErrorGroupDetail"
            << obj(group, R"("resolved_at":"later")") << "fails at resolved_at";
        QTest::newRow("error group: an event needs its id") << "ClientErrorGroupDetail"
            << obj(group, R"("events":[{"ts":"2026-01-01T00:00:00Z"}])") << "fails at events[0].id";
        // The count is checked even though readAs() prints just the number of groups.
        QTest::newRow("error page: count must be a number") << "ClientErrorGroupPage" << QByteArray(R"({"count":"3"})")
            << "fails at count";
        QTest::newRow("resolve result: needs the fingerprint") << "ClientErrorResolveResult"
            << QByteArray(R"({"resolved_at":null})") << "fails at fingerprint";
    }
    void readers()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Malformed JSON in a row would read as an empty object, and a "fails at" case could then
        // pass for the wrong reason.
        QVERIFY2(!QJsonDocument::fromJson(json).isNull(), json.constData());
        QCOMPARE(readAs(record, json), expected);
    }

    // QJsonObject keeps its keys sorted, so the order checked here has to come from the writers
    // and cannot be left over from the input.
    void writersKeepTheTableOrder()
    {
        const QByteArray e = obj(entry, R"("target_type":"user","details":{"b":1,"a":{"z":[1,2]}})");
        const AuditLogEntry log = AuditLogEntry::fromJson(QJsonDocument::fromJson(e).object());
        // All nine keys are written, including admin_handle, target_id and ip_address, which the
        // input does not have.
        QCOMPARE(keysOf(log.toJson()), (QStringList{"log_id", "admin_user_id", "admin_handle", "action", "target_type",
                                                    "target_id", "details", "ip_address", "created_at"}));
        const ServerHealth h = ServerHealth::fromJson(
            QJsonDocument::fromJson(obj(health, R"("registered_at":"2026-01-01T00:00:00Z")")).object());
        QCOMPARE(keysOf(h.toJson()), (QStringList{"server_id", "name", "cs_url", "health_status", "last_ping_at",
                                                  "is_active", "registered_at", "ping_ms"}));
        // An absent ping time is written as null; the key is not left out.
        QVERIFY(h.toJson()["last_ping_at"].is_null());
        // The keys are given in reverse of the expected order, at both levels.
        const CsClusterStorage cs = CsClusterStorage::fromJson(QJsonDocument::fromJson(
            R"({"servers":[{"attachment_count":2,"total_size_bytes":9,"server_name":"R","server_id":"s"}],)"
            R"("reachable":true,"cluster_name":"C","cluster_id":"c"})").object());
        QCOMPARE(keysOf(cs.toJson()), (QStringList{"cluster_id", "cluster_name", "reachable", "servers"}));
        QCOMPARE(keysOf(cs.toJson()["servers"][0]),
                 (QStringList{"server_id", "server_name", "total_size_bytes", "attachment_count"}));
        const AuditLogPage page = AuditLogPage::fromJson(QJsonDocument::fromJson(R"({"entries":[],"total":0})").object());
        QCOMPARE(keysOf(page.toJson()), (QStringList{"total", "entries"}));
    }

    // The first two texts differ in key order, both in details and in the nested object; the third
    // also swaps the array to [2,1].
    void detailsCompareByContent()
    {
        const QByteArray a = obj(entry, R"("target_type":"user","details":{"reason":"spam","n":{"x":1,"y":[1,2]}})");
        const QByteArray b = obj(entry, R"("target_type":"user","details":{"n":{"y":[1,2],"x":1},"reason":"spam"})");
        const QByteArray c = obj(entry, R"("target_type":"user","details":{"n":{"y":[2,1],"x":1},"reason":"spam"})");
        const auto read = [](const QByteArray& j) { return AuditLogEntry::fromJson(QJsonDocument::fromJson(j).object()); };
        QCOMPARE(read(a), read(b));
        // Equal values must hash alike, or a QHash or QSet could hold the same entry twice.
        QCOMPARE(qHash(read(a)), qHash(read(b)));
        // Key order is ignored, but the order inside an array is part of the content.
        QVERIFY(read(a) != read(c));
    }

    void aStatusCopyChangesOnlyTheNamedFields()
    {
        const ServerHealth h = ServerHealth::fromJson(
            QJsonDocument::fromJson(obj(health, R"("registered_at":"2026-01-01T00:00:00Z","ping_ms":30)")).object());
        // A field left unset in Changes keeps its old value, so the ping of 30 must survive the
        // new status.
        ServerHealth::Changes c;
        c.healthStatus = QStringLiteral("unhealthy");
        const ServerHealth next = h.copyWith(c);
        QCOMPARE(next.healthStatus(), QStringLiteral("unhealthy"));
        QCOMPARE(next.pingMs(), std::optional<qint64>(30));
        // "healthy" is the status in the fragment, so setting it back must give a value equal to
        // the starting one.
        QCOMPARE(next.copyWith(ServerHealth::Changes{.healthStatus = QStringLiteral("healthy")}), h);
    }
};

// No application object is created, which is enough for plain values; a test that needs an event
// loop would need another main macro.
QTEST_APPLESS_MAIN(AdminRecordsTest)
#include "AdminRecordsTest.moc"
