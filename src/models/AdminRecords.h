#pragma once

// The operators' console's shared records: the dashboard figures, storage per server and per
// cluster, stored direct-message attachments, the audit log, the health of registered servers, a
// user's sessions as an operator sees them, and the nodes, clusters and rate-limit blocks of their
// panels. Every reader is strict: a required key must be there with its JSON type, numbers for
// integers are truncated, and a time that is not ISO-8601 fails (the node heartbeat excepted).

#include "models/AccountRecords.h"
#include "models/DateTime.h"
#include "models/Record.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The five headline figures; "users" and "community_servers" must be objects. No writer.
class AdminMetrics {
public:
    qint64 userCount = 0;
    qint64 serverCount = 0;
    qint64 totalStorageBytes = 0;
    qint64 activeUsers24h = 0;
    qint64 messagesSent24h = 0;

    bool operator==(const AdminMetrics&) const = default;
    friend size_t qHash(const AdminMetrics& m, size_t seed = 0)
    {
        return qHashMulti(seed, m.userCount, m.serverCount, m.totalStorageBytes, m.activeUsers24h, m.messagesSent24h);
    }
    static AdminMetrics fromJson(const QJsonObject& o);
};

#define CH_STORAGE_STATS_FIELDS(F)                                                              \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, serverName, "server_name", required)                                             \
    F(qint64, totalBytes, "total_size_bytes", required)                                         \
    F(qint64, attachmentCount, "attachment_count", required)

// The attachment storage of one community server.
class StorageStats {
    CH_RECORD(StorageStats, CH_STORAGE_STATS_FIELDS)
};

#define CH_CS_CLUSTER_STORAGE_FIELDS(F)                                                         \
    F(QString, clusterId, "cluster_id", required)                                               \
    F(QString, clusterName, "cluster_name", required)                                           \
    F(bool, reachable, "reachable", required)                                                   \
    F(QList<StorageStats>, servers, "servers", required)

// The storage of one community-server cluster, server by server.
class CsClusterStorage {
    CH_RECORD(CsClusterStorage, CH_CS_CLUSTER_STORAGE_FIELDS)
};

#define CH_ADMIN_ATTACHMENT_FIELDS(F)                                                           \
    F(QString, id, "attachment_id", required)                                                   \
    F(QString, filename, "filename", required)                                                  \
    F(qint64, sizeBytes, "size_bytes", required)                                                \
    F(QString, contentType, "content_type", required)                                           \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(std::optional<QString>, channelId, "dm_channel_id", nullable)                             \
    F(std::optional<QString>, userId, "uploader_id", nullable)                                  \
    F(std::optional<QString>, uploaderHandle, "uploader_handle", nullable)                      \
    F(std::optional<QString>, status, "status", nullable)

// One stored direct-message attachment as the storage overview lists it.
class AdminAttachment {
    CH_RECORD(AdminAttachment, CH_ADMIN_ATTACHMENT_FIELDS)
};

#define CH_AUDIT_LOG_ENTRY_FIELDS(F)                                                            \
    F(QString, logId, "log_id", required)                                                       \
    F(QString, adminUserId, "admin_user_id", required)                                          \
    F(std::optional<QString>, adminHandle, "admin_handle", nullable)                            \
    F(QString, action, "action", required)                                                      \
    F(QString, targetType, "target_type", required)                                             \
    F(std::optional<QString>, targetId, "target_id", nullable)                                  \
    F(std::optional<QJsonObject>, details, "details", nullable)                                 \
    F(std::optional<QString>, ipAddress, "ip_address", nullable)                                \
    F(DateTime, createdAt, "created_at", required)

// One action of an operator. `details` compares by keys and values, whatever their order.
class AuditLogEntry {
    CH_RECORD(AuditLogEntry, CH_AUDIT_LOG_ENTRY_FIELDS)
};

#define CH_AUDIT_LOG_PAGE_FIELDS(F)                                                             \
    F(qint64, total, "total", required)                                                         \
    F(QList<AuditLogEntry>, entries, "entries", required)

// One page of the audit log; `total` counts every entry on the service, not the page.
class AuditLogPage {
    CH_RECORD(AuditLogPage, CH_AUDIT_LOG_PAGE_FIELDS)
};

#define CH_SERVER_HEALTH_FIELDS(F)                                                              \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, name, "name", required)                                                          \
    F(QString, csUrl, "cs_url", required)                                                       \
    F(QString, healthStatus, "health_status", required)                                         \
    F(std::optional<DateTime>, lastPingAt, "last_ping_at", nullable)                            \
    F(bool, isActive, "is_active", required)                                                    \
    F(DateTime, registeredAt, "registered_at", required)                                        \
    F(std::optional<qint64>, pingMs, "ping_ms", nullable)

// The health of one registered community server; live status events copy it with a new status.
class ServerHealth {
    CH_RECORD(ServerHealth, CH_SERVER_HEALTH_FIELDS)
    CH_RECORD_COPY(ServerHealth, CH_SERVER_HEALTH_FIELDS)
};

#define CH_USER_SESSIONS_PAGE_FIELDS(F)                                                         \
    F(QString, userId, "user_id", required)                                                     \
    F(QList<ActiveSession>, sessions, "sessions", required)

// One account's signed-in sessions as an operator sees them.
class UserSessionsPage {
    CH_RECORD(UserSessionsPage, CH_USER_SESSIONS_PAGE_FIELDS)
};

// One community-server node. An unreadable heartbeat time gives none rather than failing.
struct CsNode {
    QString nodeId;
    QString serverName;
    QString status = QStringLiteral("unknown");
    std::optional<QString> clusterId;
    std::optional<QString> clusterName;
    std::optional<QString> ingressUrl;
    std::optional<DateTime> lastHeartbeatAt;
    bool hasActiveKey = false;

    static CsNode fromJson(const QJsonObject& o);
};

// One community-server cluster.
struct Cluster {
    QString clusterId;
    QString name;
    std::optional<QString> region;
    QString ingressUrl;
    QString status = QStringLiteral("unknown");
    qint64 nodeCount = 0;
    qint64 guildCount = 0;

    static Cluster fromJson(const QJsonObject& o);
};

// One active rate-limit block; every key is required. A block is cleared by its address.
struct RateLimitEntry {
    QString key;
    QString ip;
    QString category;  // "login", "password_reset", "password_reset_email" or another name
    qint64 attempts = 0;
    qint64 ttlSeconds = 0;

    static RateLimitEntry fromJson(const QJsonObject& o);
};

} // namespace ch
