/*
 * Makes up the readings, metric history, self-test and log of a fleet without measuring anything.
 * A node's id is hashed into stable figures, while its rank, its place in the list with the global
 * instance at 0, decides which node looks degraded or down. The log deals its entries out over the
 * node list, and the self-test counts ranks the same way, so that the degraded node fails there
 * too. Seeding adds clusters and nodes to the shared admin data, where the order of the nodes
 * fixes their ranks.
 */
#include "devservice/world/FleetDemo.h"

#include "devservice/World.h"
#include "devservice/world/AdminData.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtMath>

namespace ch::devservice {
namespace fleet {
namespace {

QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// A stable number in [0, 1) for a node and a salt.
double unit(const QString& nodeId, int salt)
{
    // The salt is appended to the id before hashing, so one node gets unrelated numbers for
    // different salts; changing a salt changes that reading for every node.
    const QByteArray h = QCryptographicHash::hash((nodeId + QString::number(salt)).toUtf8(), QCryptographicHash::Sha1);
    // The first four hash bytes form a 32-bit number, high byte first. Going through quint8 keeps
    // a byte of 0x80 or more from being sign-extended over the upper bits.
    const quint32 v = (quint32(quint8(h[0])) << 24) | (quint32(quint8(h[1])) << 16) | (quint32(quint8(h[2])) << 8)
                      | quint32(quint8(h[3]));
    // Divided by 2^32, so even the largest value, 4294967295, stays below 1 and scaled results do
    // not reach their upper limit.
    return double(v) / 4294967296.0;
}

// One node's readings, built by figuresOf. Only status and errors24h depend on the rank; the rest
// comes from the id alone.
struct Figures {
    QString status;
    double cpu;
    double ram;
    double disk;
    int pingMs;
    int errors24h;
    qint64 uptimeSecs;
    int users;
};

Figures figuresOf(const QString& nodeId, int rank)
{
    Figures f;
    // The third node limps and the fifth is gone, so that every status shows.
    f.status = rank == 2 ? QStringLiteral("degraded") : rank == 4 ? QStringLiteral("down") : QStringLiteral("up");
    // Each reading is a base plus a span times unit: cpu runs from 8 to just under 78 and is 43
    // when unit gives 0.5; ping runs from 4 to 93 ms.
    f.cpu = 8 + 70 * unit(nodeId, 1);
    f.ram = 20 + 60 * unit(nodeId, 2);
    f.disk = 30 + 50 * unit(nodeId, 3);
    f.pingMs = 4 + int(90 * unit(nodeId, 4));
    f.errors24h = rank == 2 ? 137 : int(8 * unit(nodeId, 5));
    f.uptimeSecs = qint64(3600 * 24 * 9 * unit(nodeId, 6)) + 59;
    f.users = int(240 * unit(nodeId, 7));
    return f;
}

QJsonObject nodeJson(const QString& nodeId, const QString& type, const QString& clusterId, const QString& clusterName,
                     const QString& host, int rank, const QDateTime& heartbeat)
{
    const Figures f = figuresOf(nodeId, rank);
    QJsonObject latest{{QStringLiteral("cpu_percent"), f.cpu}, {QStringLiteral("ram_percent"), f.ram},
                       {QStringLiteral("disk_percent"), f.disk}, {QStringLiteral("ping_ms"), f.pingMs}};
    // Absent values go out as JSON null, not as empty strings or missing keys: the cluster of a
    // clusterless node, and the latest readings of a node that is down. That node's uptime, user
    // count and errors are still filled in.
    return QJsonObject{
        {QStringLiteral("node_id"), nodeId},
        {QStringLiteral("type"), type},
        {QStringLiteral("cluster_id"), clusterId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(clusterId)},
        {QStringLiteral("cluster_name"), clusterName.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(clusterName)},
        {QStringLiteral("hostname"), host},
        {QStringLiteral("public_url"), QStringLiteral("http://127.0.0.1")},
        {QStringLiteral("status"), f.status},
        {QStringLiteral("version"), type == QLatin1String("qor") ? QStringLiteral("qor 2.14.1") : QStringLiteral("cs 1.9.3")},
        {QStringLiteral("uptime_secs"), f.uptimeSecs},
        {QStringLiteral("connected_users"), f.users},
        {QStringLiteral("last_heartbeat"), iso(heartbeat)},
        {QStringLiteral("latest"), f.status == QLatin1String("down") ? QJsonValue(QJsonValue::Null) : QJsonValue(latest)},
        {QStringLiteral("error_count_24h"), f.errors24h},
    };
}

QString hostOf(const NodeRecord& n, int rank)
{
    // Runs of other characters become one hyphen and the name is cut to 20 characters: Stray Nest
    // at rank 3 becomes cs-4-stray-nest in front of the domain. The rank keeps two nodes of the
    // same name apart.
    QString name = n.serverName.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return QStringLiteral("cs-%1-%2.corvidhall.test").arg(rank + 1).arg(name.left(20));
}

}  // namespace

QJsonArray nodes(World& world, const QDateTime& now)
{
    AdminData& admin = world.part<AdminData>();
    QJsonArray out;
    out.append(nodeJson(QString::fromLatin1(qorNodeId), QStringLiteral("qor"), QString(), QString(),
                        QStringLiteral("qor-1.corvidhall.test"), 0, now.addSecs(-4)));
    // Rank 0 belongs to the global instance above, so community nodes start at 1. Ranks follow
    // list order: a node inserted at the front moves the degraded and down states to other nodes.
    int rank = 1;
    for (const NodeRecord& n : admin.nodes()) {
        const ClusterRecord* cluster = admin.cluster(n.clusterId);
        out.append(nodeJson(n.nodeId, QStringLiteral("cs"), cluster ? n.clusterId : QString(),
                            cluster ? cluster->name : QString(), hostOf(n, rank), rank, n.lastHeartbeatAt));
        ++rank;
    }
    return out;
}

bool knows(World& world, const QString& nodeId)
{
    return nodeId == QLatin1String(qorNodeId) || world.part<AdminData>().node(nodeId);
}

QJsonArray metricPoints(const QString& nodeId, const QString& window, const QDateTime& now)
{
    // Count times step fills the window: 60 x 60 s is an hour, 288 x 300 s a day and 168 x 3600 s
    // a week. Any other window text gets the week.
    const int count = window == QLatin1String("1h") ? 60 : window == QLatin1String("24h") ? 288 : 168;
    const qint64 step = window == QLatin1String("1h") ? 60 : window == QLatin1String("24h") ? 300 : 3600;
    // Rank 0 will do for any node, because the cpu, ram, disk and ping read below do not depend on
    // it; the curves therefore build on the same readings that the list shows.
    const Figures f = figuresOf(nodeId, 0);
    const double phase = 6.28 * unit(nodeId, 9);
    QJsonArray out;
    // Counts down so that the points run from oldest to newest, with the last one, i = 0, at now
    // itself.
    for (int i = count - 1; i >= 0; --i) {
        const double t = double(i) / count;
        const double wave = qSin(phase + t * 12.0);
        QJsonObject p{{QStringLiteral("ts"), iso(now.addSecs(-step * i))},
                      {QStringLiteral("cpu_percent"), qBound(0.0, f.cpu + 14 * wave, 100.0)},
                      {QStringLiteral("ram_percent"), qBound(0.0, f.ram + 5 * qSin(phase + t * 3), 100.0)},
                      {QStringLiteral("disk_percent"), qBound(0.0, f.disk + 3 * (1 - t), 100.0)},
                      {QStringLiteral("ping_ms"), qMax(1, int(f.pingMs + 10 * qCos(phase + t * 20)))}};
        // A gap in the ping series: the samples of a lost probe carry no ping.
        if (i % 17 == 5)
            p.remove(QStringLiteral("ping_ms"));
        // The point itself stays: over an hour, i = 5, 22, 39 and 56 are sent without the ping
        // key, not with a zero.
        out.append(p);
    }
    return out;
}

QJsonObject selfTest(World& world, const QString& nodeId, const QDateTime& now)
{
    const bool qor = nodeId == QLatin1String(qorNodeId);
    // Counts up to the node's place, as nodes() does, so the second community node is the degraded
    // one in both. The global instance is not in this list and leaves the loop with the full
    // count, which is why the tests on rank below also ask for !qor.
    int rank = 0;
    for (const NodeRecord& n : world.part<AdminData>().nodes()) {
        ++rank;
        if (n.nodeId == nodeId)
            break;
    }
    const bool limping = !qor && rank == 2;
    // Only the cache check depends on the node, so !limping serves as the overall success too.
    QJsonArray results{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("database")}, {QStringLiteral("passed"), true},
                    {QStringLiteral("duration_ms"), 3.4}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("cache")}, {QStringLiteral("passed"), !limping},
                    {QStringLiteral("duration_ms"), limping ? 2000.0 : 0.8},
                    {QStringLiteral("error"), limping ? QJsonValue(QStringLiteral("timed out after 2000 ms")) : QJsonValue(QJsonValue::Null)}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("object storage")}, {QStringLiteral("passed"), true},
                    {QStringLiteral("duration_ms"), 41.7}},
    };
    QJsonObject datastore;
    // The third community node answers without a snapshot: its datastore holds just the
    // unavailable mark.
    if (rank == 3 && !qor) {
        datastore = QJsonObject{{QStringLiteral("unavailable"), true}};
    } else {
        // The qint64 factors come first so that the products are computed in 64 bits; 3 GiB alone
        // is over the int limit. In top_queries the last entry is a plain string while the others
        // are objects, so a reader meets both forms.
        datastore = QJsonObject{
            {QStringLiteral("postgres"),
             QJsonObject{{QStringLiteral("connections"), limping ? 86 : 23},
                         {QStringLiteral("max_connections"), 100},
                         {QStringLiteral("cache_hit_ratio"), limping ? 0.874 : 0.993},
                         {QStringLiteral("xact_per_sec"), 412.37},
                         {QStringLiteral("deadlocks"), limping ? 2 : 0},
                         {QStringLiteral("longest_query"), QStringLiteral("00:00:04.2")},
                         {QStringLiteral("db_size_bytes"), qint64(3) * 1024 * 1024 * 1024 + 512 * 1024 * 1024},
                         {QStringLiteral("top_queries"),
                          QJsonArray{QJsonObject{{QStringLiteral("query"), QStringLiteral("SELECT * FROM messages WHERE channel_id = $1 ORDER BY id DESC LIMIT 50")}},
                                     QJsonObject{{QStringLiteral("query"), QStringLiteral("UPDATE presence SET last_seen = now() WHERE user_id = $1")}},
                                     QStringLiteral("INSERT INTO audit_log VALUES ($1, $2, $3)")}}}},
            {QStringLiteral("redis"),
             QJsonObject{{QStringLiteral("used_memory_bytes"), qint64(limping ? 1900 : 640) * 1024 * 1024},
                         {QStringLiteral("max_memory_bytes"), qint64(2048) * 1024 * 1024},
                         {QStringLiteral("ops_per_sec"), 1830.4},
                         {QStringLiteral("hit_rate"), 0.962},
                         {QStringLiteral("connected_clients"), 37},
                         {QStringLiteral("evicted_keys"), limping ? 412 : 0}}},
            {QStringLiteral("host"),
             QJsonObject{{QStringLiteral("loadavg_1m"), limping ? 7.42 : 0.61}, {QStringLiteral("loadavg_5m"), 0.73},
                         {QStringLiteral("loadavg_15m"), 0.58}}},
        };
    }
    return QJsonObject{{QStringLiteral("success"), !limping}, {QStringLiteral("results"), results},
                       {QStringLiteral("finished_at"), iso(now)}, {QStringLiteral("datastore"), datastore}};
}

QList<QJsonObject> logEntries(World& world, const QDateTime& now)
{
    // Holds at least the global instance, so the modulo by its size below cannot divide by zero.
    const QJsonArray all = nodes(world, now);
    struct Line {
        const char* level;
        const char* target;
        const char* message;
    };
    static const Line lines[] = {
        {"info", "http", "GET /api/v1/channels 200 in 12 ms"},
        {"warn", "gateway", "slow consumer: 412 frames queued"},
        {"error", "storage", "upload to object storage failed: connection reset"},
        {"event", "presence", "user came online"},
        {"info", "scheduler", "retention sweep finished"},
        {"warn", "db", "query took 2.4 s"},
        {"error", "voice", "media room lost its SFU"},
        {"event", "auth", "session refreshed"},
    };
    QList<QJsonObject> out;
    // Entry 0 is at now and each next one 397 s older, so the 260 entries reach back about 28.5
    // hours. The moduli 8, 11, 3 and 5 differ, so levels, services, fields and targets mix: entry
    // 4 has level info, no target and a latency of 16 ms.
    for (int i = 0; i < 260; ++i) {
        const QJsonObject node = all.at(i % all.size()).toObject();
        const Line& line = lines[i % 8];
        const bool qor = node.value(QStringLiteral("type")).toString() == QLatin1String("qor");
        const QString service = i % 11 == 3 ? QStringLiteral("media") : qor ? QStringLiteral("qor") : QStringLiteral("cs");
        QJsonObject fields;
        if (i % 3 != 0)
            fields = QJsonObject{{QStringLiteral("request_id"), QStringLiteral("req-%1").arg(9000 + i)},
                                 {QStringLiteral("latency_ms"), 12 + i % 40},
                                 {QStringLiteral("peer"), QJsonObject{{QStringLiteral("ip"), QStringLiteral("198.51.100.%1").arg(i % 200)},
                                                                      {QStringLiteral("retries"), i % 4}}}};
        out.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("log-%1").arg(i)},
            {QStringLiteral("ts"), iso(now.addSecs(-qint64(i) * 397))},
            {QStringLiteral("service"), service},
            {QStringLiteral("level"), QString::fromLatin1(line.level)},
            {QStringLiteral("target"), i % 5 == 4 ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(line.target))},
            {QStringLiteral("message"), QString::fromLatin1(line.message)},
            {QStringLiteral("fields"), fields},
            {QStringLiteral("host"), node.value(QStringLiteral("hostname"))},
            {QStringLiteral("cluster_id"), node.value(QStringLiteral("cluster_id"))},
            {QStringLiteral("server_id"), node.value(QStringLiteral("node_id"))},
        });
    }
    return out;
}

}  // namespace fleet

void seedFleetDemo(World& world)
{
    AdminData& admin = world.part<AdminData>();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Kept in a variable because the nodes below refer to its id; the second cluster gets no nodes
    // here.
    const ClusterRecord east{World::newId(), QStringLiteral("Eastern Reach"), QStringLiteral("eu-east"),
                             QStringLiteral("https://east.corvidhall.test")};
    admin.clusters().append(east);
    admin.clusters().append(ClusterRecord{World::newId(), QStringLiteral("Spare Perch"), QString(),
                                          QStringLiteral("https://spare.corvidhall.test")});
    admin.nodes().append(NodeRecord{World::newId(), QStringLiteral("Reach Alpha"), east.clusterId, QString(), now.addSecs(-9)});
    // The old heartbeat does not make this node down: its status comes from its rank, and only
    // last_heartbeat shows the 730 s.
    admin.nodes().append(NodeRecord{World::newId(), QStringLiteral("Reach Beta"), east.clusterId, QString(), now.addSecs(-730)});
    admin.nodes().append(NodeRecord{World::newId(), QStringLiteral("Stray Nest"), QString(), QString(), now.addSecs(-40)});
}

}  // namespace ch::devservice
