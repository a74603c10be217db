/*
 * Turns JSON objects into the dashboard figures, nodes, clusters and rate-limit entries of the
 * operators' console. Each fromJson wraps its object in a FieldReader labelled with the record's
 * name and fills a fresh record key by key. The accessor picked for a key decides whether its
 * absence is an error, a fallback value or an empty optional.
 */
#include "models/AdminRecords.h"

#include "models/FieldReader.h"

namespace ch {

namespace {
// A nested object that must be there.
QJsonObject objectAt(const detail::FieldReader& in, const QString& key)
{
    const std::optional<QJsonObject> o = in.objectOrNone(key);
    // The dereference below needs a value, so this relies on fail() not returning.
    if (!o)
        in.fail(key, QStringLiteral("required key is missing"));
    return *o;
}
} // namespace

AdminMetrics AdminMetrics::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("AdminMetrics"), o);
    const QJsonObject users = objectAt(in, QStringLiteral("users"));
    const QJsonObject servers = objectAt(in, QStringLiteral("community_servers"));
    // Both nested objects have a "total" key, so each gets its own reader, labelled with its path
    // to keep their failures apart.
    const detail::FieldReader inUsers(QStringLiteral("AdminMetrics.users"), users);
    const detail::FieldReader inServers(QStringLiteral("AdminMetrics.community_servers"), servers);
    AdminMetrics m;
    m.userCount = inUsers.whole(QStringLiteral("total"));
    m.serverCount = inServers.whole(QStringLiteral("total"));
    m.totalStorageBytes = in.whole(QStringLiteral("total_storage_bytes"));
    m.activeUsers24h = inUsers.whole(QStringLiteral("active_today"));
    m.messagesSent24h = in.whole(QStringLiteral("messages_sent_24h"));
    return m;
}

CsNode CsNode::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("CsNode"), o);
    CsNode n;
    n.nodeId = in.text(QStringLiteral("node_id"));
    n.serverName = in.textOr(QStringLiteral("server_name"), QString());
    // The fallback repeats the member's initializer in the header; change both together.
    n.status = in.textOr(QStringLiteral("status"), QStringLiteral("unknown"));
    n.clusterId = in.textOrNone(QStringLiteral("cluster_id"));
    n.clusterName = in.textOrNone(QStringLiteral("cluster_name"));
    n.ingressUrl = in.textOrNone(QStringLiteral("ingress_url"));
    n.lastHeartbeatAt = in.lenientDate(QStringLiteral("last_heartbeat_at"));
    // An absent key reads as false, so callers can't tell "no key" from "not reported".
    n.hasActiveKey = in.boolOrNone(QStringLiteral("has_active_key")).value_or(false);
    return n;
}

Cluster Cluster::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("Cluster"), o);
    Cluster c;
    c.clusterId = in.text(QStringLiteral("cluster_id"));
    c.name = in.textOr(QStringLiteral("name"), QString());
    c.region = in.textOrNone(QStringLiteral("region"));
    // Unlike CsNode, which keeps an optional, an absent address becomes an empty string here, so
    // test for emptiness.
    c.ingressUrl = in.textOr(QStringLiteral("ingress_url"), QString());
    c.status = in.textOr(QStringLiteral("status"), QStringLiteral("unknown"));
    // Zero can also mean that the count was not sent.
    c.nodeCount = in.wholeOrNone(QStringLiteral("node_count")).value_or(0);
    c.guildCount = in.wholeOrNone(QStringLiteral("guild_count")).value_or(0);
    return c;
}

RateLimitEntry RateLimitEntry::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("RateLimitEntry"), o);
    RateLimitEntry e;
    e.key = in.text(QStringLiteral("key"));
    e.ip = in.text(QStringLiteral("ip"));
    e.category = in.text(QStringLiteral("category"));
    e.attempts = in.whole(QStringLiteral("attempts"));
    e.ttlSeconds = in.whole(QStringLiteral("ttl_seconds"));
    return e;
}

} // namespace ch
