/*
 * Reads the fleet overview, a node's metric history and pages of the central log from JSON. Each
 * fromJson goes through a FieldReader, and the response types wrap lists of the smaller records.
 * Percentages take the extra step through realOrNone, which keeps their fraction, while pings,
 * uptimes and counts are read as whole numbers.
 */
#include "models/AdminFleet.h"

#include "models/FieldReader.h"

namespace ch {

namespace {
// Needs both the reader, for presence and failures, and the raw object, for the value. An absent
// key gives no value rather than 0, so a missing reading cannot pass for an idle node.
std::optional<double> realOrNone(const detail::FieldReader& in, const QJsonObject& o, const QString& key)
{
    if (!in.has(key))
        return std::nullopt;
    // isDouble() is true for every JSON number, so 12 passes like 12.5, but the string "12" fails.
    if (!o.value(key).isDouble())
        in.fail(key, QStringLiteral("expected a number"));
    return o.value(key).toDouble();
}
} // namespace

FleetNodeLatest FleetNodeLatest::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("FleetNodeLatest"), o);
    FleetNodeLatest l;
    l.cpuPercent = realOrNone(in, o, QStringLiteral("cpu_percent"));
    l.ramPercent = realOrNone(in, o, QStringLiteral("ram_percent"));
    l.diskPercent = realOrNone(in, o, QStringLiteral("disk_percent"));
    l.pingMs = in.wholeOrNone(QStringLiteral("ping_ms"));
    return l;
}

FleetNode FleetNode::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("FleetNode"), o);
    FleetNode n;
    n.nodeId = in.text(QStringLiteral("node_id"));
    n.type = in.textOr(QStringLiteral("type"), QStringLiteral("cs"));
    n.clusterId = in.textOrNone(QStringLiteral("cluster_id"));
    n.clusterName = in.textOrNone(QStringLiteral("cluster_name"));
    n.hostname = in.textOrNone(QStringLiteral("hostname"));
    n.publicUrl = in.textOrNone(QStringLiteral("public_url"));
    // A node that reports no status is taken as down, not as up.
    n.status = in.textOr(QStringLiteral("status"), QStringLiteral("down"));
    n.version = in.textOrNone(QStringLiteral("version"));
    n.uptimeSecs = in.wholeOrNone(QStringLiteral("uptime_secs"));
    n.connectedUsers = in.wholeOrNone(QStringLiteral("connected_users"));
    n.lastHeartbeat = in.dateOrNone(QStringLiteral("last_heartbeat"));
    // Unset when the node has no reading at all; a reading that is present may still lack single
    // values.
    n.latest = in.recordOrNone<FleetNodeLatest>(QStringLiteral("latest"));
    // An absent count becomes 0, unlike uptime and connected users, which stay unset.
    n.errorCount24h = in.wholeOrNone(QStringLiteral("error_count_24h")).value_or(0);
    return n;
}

FleetResponse FleetResponse::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("FleetResponse"), o);
    return FleetResponse{in.records<FleetNode>(QStringLiteral("nodes"))};
}

NodeMetricPoint NodeMetricPoint::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("NodeMetricPoint"), o);
    NodeMetricPoint p;
    // Only the time is required. A sample without any reading is kept as a point whose values are
    // all unset.
    p.ts = in.date(QStringLiteral("ts"));
    p.cpuPercent = realOrNone(in, o, QStringLiteral("cpu_percent"));
    p.ramPercent = realOrNone(in, o, QStringLiteral("ram_percent"));
    p.diskPercent = realOrNone(in, o, QStringLiteral("disk_percent"));
    p.pingMs = in.wholeOrNone(QStringLiteral("ping_ms"));
    return p;
}

NodeMetricsResponse NodeMetricsResponse::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("NodeMetricsResponse"), o);
    return NodeMetricsResponse{in.records<NodeMetricPoint>(QStringLiteral("points"))};
}

ServerLogEntry ServerLogEntry::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ServerLogEntry"), o);
    ServerLogEntry e;
    e.id = in.text(QStringLiteral("id"));
    e.ts = in.date(QStringLiteral("ts"));
    e.service = in.textOr(QStringLiteral("service"), QStringLiteral("unknown"));
    // Service and level are not matched against a list, so unknown words reach the caller
    // unchanged.
    e.level = in.textOr(QStringLiteral("level"), QStringLiteral("info"));
    e.target = in.textOrNone(QStringLiteral("target"));
    e.message = in.textOr(QStringLiteral("message"), QString());
    // Absent fields become an empty object, so callers can walk them without a test.
    e.fields = in.objectOrNone(QStringLiteral("fields")).value_or(QJsonObject());
    e.host = in.textOrNone(QStringLiteral("host"));
    e.clusterId = in.textOrNone(QStringLiteral("cluster_id"));
    e.serverId = in.textOrNone(QStringLiteral("server_id"));
    return e;
}

ServerLogPage ServerLogPage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ServerLogPage"), o);
    ServerLogPage p;
    p.logs = in.records<ServerLogEntry>(QStringLiteral("logs"));
    // Read independently of the logs: a page with no lines can still carry a cursor, so the cursor
    // alone tells whether to go on.
    p.nextCursor = in.textOrNone(QStringLiteral("next_cursor"));
    return p;
}

} // namespace ch
