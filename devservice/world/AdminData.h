#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace ch::devservice {

class World;

struct ClusterRecord {
    QString clusterId;
    QString name;
    QString region;
    QString ingressUrl;
};

struct NodeRecord {
    QString nodeId;
    QString serverName;
    QString clusterId;
    QString publicKeyPem;  // empty: no key enrolled
    QDateTime lastHeartbeatAt;
};

struct AuditEntry {
    QString logId;
    QString adminUserId;
    QString action;
    QString targetType;
    QString targetId;
    QJsonObject details;
    QDateTime createdAt;
};

// One client error report as it arrived, with the fingerprint it is grouped by.
struct ClientErrorReport {
    QString fingerprint;
    QString userId;
    QJsonObject event;
    QDateTime receivedAt;
};

struct ClientErrorGroupState {
    std::optional<QDateTime> resolvedAt;
    QString notes;
};

struct BatteryReport {
    QString userId;
    QJsonObject report;
    QDateTime receivedAt;
};

// One active block of the service's attempt limits; it lapses at `expiresAt`.
struct RateLimitBlock {
    QString key;
    QString ip;
    QString category;  // "login", "password_reset" or "password_reset_email"
    int attempts = 0;
    QDateTime expiresAt;
};

// What only operators see: clusters and nodes, the audit log, account and server states, and the
// diagnostics that clients upload.
class AdminData {
public:
    // Seeds one cluster with a node for every community server of the world.
    explicit AdminData(World& world);

    QList<ClusterRecord>& clusters() { return m_clusters; }
    ClusterRecord* cluster(const QString& clusterId);
    QList<NodeRecord>& nodes() { return m_nodes; }
    NodeRecord* node(const QString& nodeId);

    QList<AuditEntry>& audit() { return m_audit; }
    void record(const QString& adminUserId, const QString& action, const QString& targetType, const QString& targetId,
                const QJsonObject& details = {});

    QSet<QString>& bannedUsers() { return m_banned; }
    QHash<QString, QString>& banReasons() { return m_banReasons; }
    QSet<QString>& deactivatedUsers() { return m_deactivated; }
    QSet<QString>& inactiveServers() { return m_inactiveServers; }
    QHash<QString, QString>& vanitySlugs() { return m_vanity; }  // server id -> slug

    QList<ClientErrorReport>& clientErrors() { return m_clientErrors; }
    // Reports of the same kind, text and top frame are one group.
    static QString fingerprintOf(const QJsonObject& event);
    QHash<QString, ClientErrorGroupState>& errorGroups() { return m_errorGroups; }
    QList<BatteryReport>& batteryReports() { return m_battery; }
    QHash<QString, QList<QJsonObject>>& escalations() { return m_escalations; }  // report id -> authorities
    // The blocks still in force (lapsed ones are dropped on the way).
    QList<RateLimitBlock>& rateLimits();

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_clusters, m_nodes, m_audit, m_banned, m_banReasons, m_deactivated, m_inactiveServers, m_vanity,
                     m_clientErrors, m_errorGroups, m_battery, m_escalations);
    }

private:
    QList<ClusterRecord> m_clusters;
    QList<NodeRecord> m_nodes;
    QList<AuditEntry> m_audit;
    QSet<QString> m_banned;
    QHash<QString, QString> m_banReasons;
    QSet<QString> m_deactivated;
    QSet<QString> m_inactiveServers;
    QHash<QString, QString> m_vanity;
    QList<ClientErrorReport> m_clientErrors;
    QHash<QString, ClientErrorGroupState> m_errorGroups;
    QList<BatteryReport> m_battery;
    QHash<QString, QList<QJsonObject>> m_escalations;
    QList<RateLimitBlock> m_rateLimits;  // not kept across restarts: blocks lapse anyway
};

}  // namespace ch::devservice
