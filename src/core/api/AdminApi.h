#pragma once

#include "models/AdminStorage.h"
#include "models/Server.h"
#include "models/User.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The admin area of the REST client: the operators' console on the global service. The service
// refuses everyone who is not an administrator.
//
// Users, servers and the storage and preview answers come as records. The console's other records
// (AdminMetrics, ServerLogPage, RetentionEntry, …) are read by the console from the answer
// objects handed out here; this area applies the answer's shape rules (a required object, a list
// under a required key, a null answer read as {} or as an empty list) and fails with a DataError
// where they are broken. Each such operation names the record its object holds.
class AdminApi {
public:
    virtual ~AdminApi() = default;

    // ---- users and sessions
    virtual QCoro::Task<QJsonObject> getMetrics() = 0;  // AdminMetrics
    // "search" is sent whenever given, also empty.
    virtual QCoro::Task<QList<User>> listUsers(std::optional<QString> search) = 0;
    virtual QCoro::Task<QJsonObject> getUserSessions(QString userId) = 0;  // UserSessionsPage
    virtual QCoro::Task<void> revokeUserSession(QString userId, QString sessionId) = 0;
    virtual QCoro::Task<void> revokeAllUserSessions(QString userId) = 0;
    virtual QCoro::Task<void> banUser(QString userId, std::optional<QString> reason) = 0;
    virtual QCoro::Task<void> unbanUser(QString userId) = 0;
    virtual QCoro::Task<void> makeAdmin(QString userId) = 0;
    virtual QCoro::Task<void> removeAdmin(QString userId) = 0;
    // A reversible soft delete: the account is deactivated and its data stays.
    virtual QCoro::Task<void> deleteUser(QString userId) = 0;
    // The permanent erasure of the account and its personal data.
    virtual QCoro::Task<void> eraseUser(QString userId) = 0;

    // ---- servers
    virtual QCoro::Task<QList<Server>> listServers() = 0;
    virtual QCoro::Task<QList<QJsonObject>> getServersHealth() = 0;  // ServerHealth
    // null clears the slug; gives the slug now in force, as the service stored it.
    virtual QCoro::Task<std::optional<QString>> setVanitySlug(QString serverId, std::optional<QString> slug,
                                                              bool overrideReserved) = 0;
    virtual QCoro::Task<QJsonObject> getServerStructure(QString serverId) = 0;  // ServerStructure
    virtual QCoro::Task<void> toggleServer(QString serverId, bool isActive) = 0;
    // The reason travels in the body of the DELETE; without one there is no body.
    virtual QCoro::Task<void> deleteServer(QString serverId, std::optional<QString> reason) = 0;

    // ---- storage ("uploader" is sent only when not empty)
    virtual QCoro::Task<QList<QJsonObject>> listStorage(QString uploader) = 0;            // StorageStats
    virtual QCoro::Task<QList<QJsonObject>> getCsStorageOverview(QString uploader) = 0;   // CsClusterStorage
    virtual QCoro::Task<QList<QJsonObject>> listAttachments() = 0;                        // Attachment
    virtual QCoro::Task<QList<QJsonObject>> getStorageUsers() = 0;                        // StorageUser
    virtual QCoro::Task<QJsonObject> getStorageOrphans() = 0;                             // StorageOrphans
    virtual QCoro::Task<QList<StorageChannel>> getStorageChannels(QString clusterId, QString serverId) = 0;
    // The scan and the two clean-ups wait up to 120 s for their answer.
    virtual QCoro::Task<OrphanPurgeResult> purgeStorageOrphans() = 0;
    virtual QCoro::Task<LeakScanResult> getLeakedObjects() = 0;
    virtual QCoro::Task<LeakPurgeResult> purgeLeakedObjects() = 0;

    // ---- fleet, nodes and clusters
    virtual QCoro::Task<QJsonObject> getFleet() = 0;  // FleetResponse
    // window: "1h", "24h" or "7d".
    virtual QCoro::Task<QJsonObject> getNodeMetrics(QString nodeId, QString window) = 0;  // NodeMetricsResponse
    virtual QCoro::Task<QJsonObject> getNodeSelfTest(QString nodeId) = 0;                 // SelfTestResponse
    virtual QCoro::Task<QList<QJsonObject>> listClusters() = 0;                           // Cluster
    virtual QCoro::Task<QList<QJsonObject>> listNodes() = 0;                              // CsNode
    // The new node's id, "" when the answer has none.
    virtual QCoro::Task<QString> createNode(QString clusterId, QString serverName) = 0;
    // Renaming sends only "server_name", moving only "cluster_id".
    virtual QCoro::Task<void> updateNode(QString nodeId, std::optional<QString> clusterId,
                                         std::optional<QString> serverName) = 0;
    // The node's Ed25519 public key as SubjectPublicKeyInfo PEM text.
    virtual QCoro::Task<void> enrollNodeKey(QString nodeId, QString publicKeyPem) = 0;
    // "region" is sent only when given and not empty; the new cluster's id, "" when none came.
    virtual QCoro::Task<QString> createCluster(QString ingressUrl, QString name, std::optional<QString> region) = 0;
    virtual QCoro::Task<void> updateCluster(QString clusterId, QString ingressUrl, QString name) = 0;
    virtual QCoro::Task<void> deleteCluster(QString clusterId) = 0;

    // ---- logs and diagnostics
    // Each filter is sent only when not empty.
    virtual QCoro::Task<QJsonObject> listServerLogs(QString level, QString q, QString serverId, QString service,
                                                    std::optional<QString> cursor = {}) = 0;  // ServerLogPage
    virtual QCoro::Task<QJsonObject> getAuditLog(int offset) = 0;  // AuditLogPage, 50 entries a page
    virtual QCoro::Task<QList<QJsonObject>> getRateLimits() = 0;   // RateLimitEntry
    // The console passes the blocked IP address.
    virtual QCoro::Task<void> clearRateLimit(QString key) = 0;
    virtual QCoro::Task<QJsonObject> getBatteryStats() = 0;  // BatteryStatsPage
    // sort: "last_seen" or "count".
    virtual QCoro::Task<QJsonObject> listClientErrorGroups(std::optional<QString> build,
                                                           std::optional<QString> platform,
                                                           std::optional<bool> resolved,
                                                           QString sort) = 0;  // ClientErrorGroupPage
    virtual QCoro::Task<QJsonObject> getClientErrorGroup(QString fingerprint) = 0;  // ClientErrorGroupDetail
    // Resolving sends true with the operator's notes, reopening false.
    virtual QCoro::Task<QJsonObject> resolveClientErrorGroup(QString fingerprint, bool resolved = true,
                                                             std::optional<QString> notes = {}) = 0;  // ClientErrorResolveResult

    // ---- moderation
    virtual QCoro::Task<QJsonObject> listReports(std::optional<QString> category, std::optional<QString> cursor,
                                                 std::optional<QString> status) = 0;  // AdminReportPage
    virtual QCoro::Task<QJsonObject> getReport(QString reportId) = 0;                 // AdminReportDetail
    virtual QCoro::Task<QJsonObject> inspectReport(QString reportId) = 0;             // ReportInspector
    // The authorities the report went to, each a map of string keys.
    virtual QCoro::Task<QList<QJsonObject>> escalateReport(QString reportId, QString authority) = 0;
    virtual QCoro::Task<void> actionReport(QString reportId, std::optional<QString> actionNotes, QString status) = 0;
    // A signed, short-lived address of a reported attachment: keep it out of log lines.
    virtual QCoro::Task<AttachmentPreview> reportPreviewUrl(QString reportId, QString attachmentId) = 0;
    // direction: "before" or "after"; 20 messages a page.
    virtual QCoro::Task<QJsonObject> getReportContext(QString reportId, std::optional<QString> cursor,
                                                      std::optional<QString> direction) = 0;  // ReportContextPage
    // 50 entries a page, paged by offset.
    virtual QCoro::Task<QJsonObject> listRetention(std::optional<QString> author, std::optional<QString> entityType,
                                                   std::optional<QString> holdStatus, bool includePurged,
                                                   int offset) = 0;  // RetentionListResponse
    virtual QCoro::Task<QJsonObject> finalizeRetention(QString entryId, std::optional<QString> clusterId,
                                                       bool legalCleared, bool override) = 0;  // RetentionEntry
    virtual QCoro::Task<QList<QJsonObject>> listDataRequests(std::optional<QString> kind,
                                                             std::optional<QString> status) = 0;  // AdminDataRequest
    virtual QCoro::Task<void> approveDataRequest(QString requestId) = 0;
    // "note" is always sent, null without a note.
    virtual QCoro::Task<void> rejectDataRequest(QString requestId, std::optional<QString> note) = 0;
    // direction: "before" or "after"; anchorId: the message the page is centred on. 50 a page.
    virtual QCoro::Task<QJsonObject> getChannelHistory(std::optional<QString> anchorId, QString channelId,
                                                       std::optional<QString> cursor, std::optional<QString> direction,
                                                       QString serverId) = 0;  // ChannelHistoryPage
    virtual QCoro::Task<QJsonObject> getDmHistory(std::optional<QString> anchorId, std::optional<QString> cursor,
                                                  std::optional<QString> direction,
                                                  QString dmChannelId) = 0;  // ChannelHistoryPage
    // user: a handle or a user id.
    virtual QCoro::Task<QJsonObject> getUserContent(QString user) = 0;        // UserContent
    virtual QCoro::Task<QJsonObject> summarizeUserContent(QString user) = 0;  // UserContentSummary
};

} // namespace ch
