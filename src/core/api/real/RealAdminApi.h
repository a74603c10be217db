/*
 * Declares the admin part of the REST API as a set of coroutines that run through one guarded HTTP
 * client. RealApiClient::admin() builds the object with a wrapper over the global client, so calls
 * that name a server, cluster or node also start from that client. Methods whose result has a
 * fixed shape return a typed value, and many others hand back plain QJsonObject data that the
 * caller must read by key. No method sets up state for another; the client is the single field.
 */
#pragma once

#include "core/api/AdminApi.h"
#include "core/api/GuardedHttpClient.h"

namespace ch {

// Strings and optionals are taken by value because these are coroutines: a parameter held by value
// is kept in the coroutine frame and stays valid after the caller's temporaries are gone. The
// object itself isn't kept alive that way, so it must outlive a suspended call that still uses its
// client.
class RealAdminApi final : public AdminApi {
public:
    // Takes the wrapper by value, so a caller can pass a fresh one, as RealApiClient does with
    // guardedGlobal().
    explicit RealAdminApi(GuardedHttpClient global);

    QCoro::Task<QJsonObject> getMetrics() override;
    // No search value and an empty search string are different inputs here; the optional keeps
    // them apart.
    QCoro::Task<QList<User>> listUsers(std::optional<QString> search) override;
    QCoro::Task<QJsonObject> getUserSessions(QString userId) override;
    QCoro::Task<void> revokeUserSession(QString userId, QString sessionId) override;
    QCoro::Task<void> revokeAllUserSessions(QString userId) override;
    QCoro::Task<void> banUser(QString userId, std::optional<QString> reason) override;
    QCoro::Task<void> unbanUser(QString userId) override;
    QCoro::Task<void> makeAdmin(QString userId) override;
    QCoro::Task<void> removeAdmin(QString userId) override;
    QCoro::Task<void> deleteUser(QString userId) override;
    QCoro::Task<void> eraseUser(QString userId) override;

    QCoro::Task<QList<Server>> listServers() override;
    QCoro::Task<QList<QJsonObject>> getServersHealth() override;
    // Optional on both sides: the caller may pass no slug, and the awaited result may hold none,
    // so test it before reading it.
    QCoro::Task<std::optional<QString>> setVanitySlug(QString serverId, std::optional<QString> slug,
                                                      bool overrideReserved) override;
    QCoro::Task<QJsonObject> getServerStructure(QString serverId) override;
    QCoro::Task<void> toggleServer(QString serverId, bool isActive) override;
    QCoro::Task<void> deleteServer(QString serverId, std::optional<QString> reason) override;

    QCoro::Task<QList<QJsonObject>> listStorage(QString uploader) override;
    QCoro::Task<QList<QJsonObject>> getCsStorageOverview(QString uploader) override;
    QCoro::Task<QList<QJsonObject>> listAttachments() override;
    QCoro::Task<QList<QJsonObject>> getStorageUsers() override;
    QCoro::Task<QJsonObject> getStorageOrphans() override;
    QCoro::Task<QList<StorageChannel>> getStorageChannels(QString clusterId, QString serverId) override;
    QCoro::Task<OrphanPurgeResult> purgeStorageOrphans() override;
    QCoro::Task<LeakScanResult> getLeakedObjects() override;
    QCoro::Task<LeakPurgeResult> purgeLeakedObjects() override;

    QCoro::Task<QJsonObject> getFleet() override;
    QCoro::Task<QJsonObject> getNodeMetrics(QString nodeId, QString window) override;
    QCoro::Task<QJsonObject> getNodeSelfTest(QString nodeId) override;
    QCoro::Task<QList<QJsonObject>> listClusters() override;
    QCoro::Task<QList<QJsonObject>> listNodes() override;
    QCoro::Task<QString> createNode(QString clusterId, QString serverName) override;
    // Both new values are optional and have the same type, so swapping clusterId and serverName
    // still compiles.
    QCoro::Task<void> updateNode(QString nodeId, std::optional<QString> clusterId,
                                 std::optional<QString> serverName) override;
    QCoro::Task<void> enrollNodeKey(QString nodeId, QString publicKeyPem) override;
    QCoro::Task<QString> createCluster(QString ingressUrl, QString name, std::optional<QString> region) override;
    // The URL comes before the name, as in createCluster, and both are plain strings, so the
    // compiler won't catch a swap. Unlike createCluster, this takes no region.
    QCoro::Task<void> updateCluster(QString clusterId, QString ingressUrl, QString name) override;
    QCoro::Task<void> deleteCluster(QString clusterId) override;

    // The four filters are required strings in the order level, q, serverId, service. Paging goes
    // by an optional string cursor, whereas getAuditLog takes a numeric offset.
    QCoro::Task<QJsonObject> listServerLogs(QString level, QString q, QString serverId, QString service,
                                            std::optional<QString> cursor) override;
    QCoro::Task<QJsonObject> getAuditLog(int offset) override;
    QCoro::Task<QList<QJsonObject>> getRateLimits() override;
    QCoro::Task<void> clearRateLimit(QString key) override;
    QCoro::Task<QJsonObject> getBatteryStats() override;
    // The resolved filter has three states: true, false and not given. Testing it as a plain
    // condition asks whether it is given, not whether it is true.
    QCoro::Task<QJsonObject> listClientErrorGroups(std::optional<QString> build, std::optional<QString> platform,
                                                   std::optional<bool> resolved, QString sort) override;
    QCoro::Task<QJsonObject> getClientErrorGroup(QString fingerprint) override;
    QCoro::Task<QJsonObject> resolveClientErrorGroup(QString fingerprint, bool resolved,
                                                     std::optional<QString> notes) override;

    QCoro::Task<QJsonObject> listReports(std::optional<QString> category, std::optional<QString> cursor,
                                         std::optional<QString> status) override;
    QCoro::Task<QJsonObject> getReport(QString reportId) override;
    QCoro::Task<QJsonObject> inspectReport(QString reportId) override;
    QCoro::Task<QList<QJsonObject>> escalateReport(QString reportId, QString authority) override;
    // The optional notes stand before the required status. A plain QString converts to an optional
    // one, so two plain strings in the wrong order compile.
    QCoro::Task<void> actionReport(QString reportId, std::optional<QString> actionNotes, QString status) override;
    QCoro::Task<AttachmentPreview> reportPreviewUrl(QString reportId, QString attachmentId) override;
    QCoro::Task<QJsonObject> getReportContext(QString reportId, std::optional<QString> cursor,
                                              std::optional<QString> direction) override;
    QCoro::Task<QJsonObject> listRetention(std::optional<QString> author, std::optional<QString> entityType,
                                           std::optional<QString> holdStatus, bool includePurged,
                                           int offset) override;
    // The word override is special only after a declarator, so it is a legal parameter name here.
    // The two flags are adjacent bools; keep legalCleared first.
    QCoro::Task<QJsonObject> finalizeRetention(QString entryId, std::optional<QString> clusterId, bool legalCleared,
                                               bool override) override;
    QCoro::Task<QList<QJsonObject>> listDataRequests(std::optional<QString> kind,
                                                     std::optional<QString> status) override;
    QCoro::Task<void> approveDataRequest(QString requestId) override;
    QCoro::Task<void> rejectDataRequest(QString requestId, std::optional<QString> note) override;
    // The parameters don't run from the outer id to the inner one: the optional anchor comes first
    // and the server id last. getDmHistory has the same paging inputs but needs no server id.
    QCoro::Task<QJsonObject> getChannelHistory(std::optional<QString> anchorId, QString channelId,
                                               std::optional<QString> cursor, std::optional<QString> direction,
                                               QString serverId) override;
    QCoro::Task<QJsonObject> getDmHistory(std::optional<QString> anchorId, std::optional<QString> cursor,
                                          std::optional<QString> direction, QString dmChannelId) override;
    QCoro::Task<QJsonObject> getUserContent(QString user) override;
    QCoro::Task<QJsonObject> summarizeUserContent(QString user) override;

private:
    // Held by value, so this object has its own wrapper and doesn't depend on the one kept by
    // RealApiClient.
    GuardedHttpClient global_;
};

} // namespace ch
