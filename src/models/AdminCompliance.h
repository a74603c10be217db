#pragma once

// The operators' compliance answers: the retention registry of deleted content with its holds,
// users' data export and erasure requests, and everything one user wrote. A missing required key,
// a value of another JSON type or a date that is not ISO-8601 fails the whole reply.

#include "models/AdminHistory.h"
#include "models/DateTime.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace ch {

struct RetentionEntry {
    QString entryId;
    QString source = QStringLiteral("qor");
    std::optional<QString> clusterId;
    std::optional<QString> clusterName;
    QString entityType;
    QString entityId;
    std::optional<QString> serverId;
    std::optional<QString> serverName;
    std::optional<QString> channelId;
    std::optional<QString> authorUserId;
    std::optional<QString> authorHandle;
    QString deletedBy;
    std::optional<QString> deletedByHandle;
    QString deletedReason;
    std::optional<QStringList> objectKeys;
    DateTime holdUntil;
    std::optional<DateTime> purgedAt;
    DateTime createdAt;

    // Under a legal or CSAM preservation hold.
    bool isLegalHold() const;
    // A hold that ends exactly at `now` has expired; a purged entry never is.
    bool isExpired(const QDateTime& now) const;
    static RetentionEntry fromJson(const QJsonObject& o);
};

struct RetentionListResponse {
    QList<RetentionEntry> entries;
    QStringList unreachableClusters;

    static RetentionListResponse fromJson(const QJsonObject& o);
};

// A data request as operators see it.
struct AdminDataRequest {
    QString requestId;
    QString userId;
    std::optional<QString> userHandle;
    QString kind;    // "export" or "erasure"
    QString status;  // "pending", "approved", "running", "completed", "failed", "rejected"
    DateTime requestedAt;
    std::optional<QString> reviewNote;
    QStringList pendingClusters;

    bool isPending() const { return status == QLatin1String("pending"); }
    static AdminDataRequest fromJson(const QJsonObject& o);
};

struct UserContentMessage {
    std::optional<QString> content;
    DateTime createdAt;
    std::optional<DateTime> editedAt;
    std::optional<DateTime> deletedAt;
    QList<InspectorAttachmentChip> attachments;

    static UserContentMessage fromJson(const QJsonObject& o);
};

// One direct-message conversation (no server name) or one server channel.
struct UserContentGroup {
    std::optional<QString> serverName;
    QString channelName;
    bool channelDeleted = false;
    QList<UserContentMessage> messages;
};

struct UserContent {
    QString userId;
    std::optional<QString> handle;
    QList<UserContentGroup> dmGroups;
    QList<std::pair<QString, QList<UserContentGroup>>> clusters;  // by cluster key
    QStringList unreachableClusters;
    qint64 totalMessages = 0;

    static UserContent fromJson(const QJsonObject& o);
};

struct UserContentSummary {
    bool available = false;
    std::optional<QString> summary;

    static UserContentSummary fromJson(const QJsonObject& o);
};

} // namespace ch
