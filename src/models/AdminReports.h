#pragma once

// The operators' answers about user reports: pages of the queue, one report in full, the typed
// inspection of the reported thing, the messages around a reported message. A missing required
// key, a value of another JSON type or a date that is not ISO-8601 fails the whole reply.

#include "models/AdminHistory.h"
#include "models/DateTime.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ch {

struct AdminReport {
    QString reportId;
    std::optional<QString> reporterUserId;
    std::optional<QString> reporterHandle;
    QString entityType;
    QString entityId;
    QString category;
    QString status;
    qint64 priority = 5;
    std::optional<QString> assignedTo;
    DateTime createdAt;

    // Closed reports offer no actions and no escalation.
    bool isOpenForHandling() const;
    static AdminReport fromJson(const QJsonObject& o);
};

struct AdminReportPage {
    QList<AdminReport> reports;
    std::optional<QString> nextCursor;

    static AdminReportPage fromJson(const QJsonObject& o);
};

struct AdminReportDetail : AdminReport {
    std::optional<QString> detail;
    std::optional<QString> reviewedBy;
    std::optional<QString> actionTaken;
    std::optional<QString> actionNotes;
    std::optional<DateTime> preserveUntil;
    QList<QJsonObject> authorities;  // "authority", "submitted_at", optionally "reference"

    static AdminReportDetail fromJson(const QJsonObject& o);
};

struct InspectorAuthor {
    QString userId;
    std::optional<QString> handle;

    static InspectorAuthor fromJson(const QJsonObject& o);
};

// The top-level keys every typed inspection carries.
struct InspectedReport {
    QString reportId;
    QString entityType;
    std::optional<QString> source;
};

struct UserInspector : InspectedReport {
    QString userId;
    QString handle;
    std::optional<QString> displayName;
    DateTime registeredAt;
    bool isBanned = false;
    qint64 reportsAgainstCount = 0;
    qint64 reportsFiledCount = 0;
    QList<QJsonObject> recentActions;  // "event_type", "created_at"
};

struct GuildInspector : InspectedReport {
    QString serverId;
    QString name;
    std::optional<QString> description;
    DateTime createdAt;
    InspectorAuthor owner;
    qint64 memberCount = 0;
    QList<QJsonObject> reportHistory;  // "report_id", "category", "status"
};

struct MessageInspector : InspectedReport {
    QString messageId;
    QString channelId;
    std::optional<QString> content;
    InspectorAuthor author;
    DateTime createdAt;
    std::optional<DateTime> editedAt;
    bool isDeleted = false;
    QList<InspectorAttachmentChip> attachments;
};

struct AttachmentInspector : InspectedReport {
    QString attachmentId;
    QString filename;
    QString contentType;
    qint64 sizeBytes = 0;
    QString status;  // the scan state
    InspectorAuthor uploader;
    DateTime createdAt;
    bool isPreviewable = false;
};

struct ForumPostInspector : InspectedReport {
    QString postId;
    QString channelId;
    QString threadTitle;
    std::optional<QString> body;
    InspectorAuthor author;
    DateTime createdAt;
    std::optional<DateTime> editedAt;
};

struct ForumCommentInspector : InspectedReport {
    QString commentId;
    QString postId;
    QString channelId;
    QString threadTitle;
    std::optional<QString> content;
    InspectorAuthor author;
    DateTime createdAt;
    std::optional<DateTime> editedAt;
};

// The reported thing is gone or its server did not answer.
struct UnavailableInspector {
    std::optional<QString> reportId;
    std::optional<QString> entityType;
    std::optional<QString> source;
    std::optional<QString> reason;
};

using ReportInspector = std::variant<UserInspector, GuildInspector, MessageInspector, AttachmentInspector,
                                     ForumPostInspector, ForumCommentInspector, UnavailableInspector>;

// "unavailable": true wins; then "inspector"."type" picks the kind; any other type is unavailable.
ReportInspector reportInspectorFromJson(const QJsonObject& o);

struct ReportContextMessage {
    QString messageId;
    std::optional<QString> channelId;
    std::optional<QString> content;
    QString authorUserId;  // empty without an author
    std::optional<QString> authorHandle;
    DateTime createdAt;
    std::optional<DateTime> editedAt;
    bool isDeleted = false;
    QList<InspectorAttachmentChip> attachments;

    static ReportContextMessage fromJson(const QJsonObject& o);
};

struct ReportContextPage {
    std::optional<QString> anchorId;
    QList<ReportContextMessage> messages;
    std::optional<QString> beforeCursor;
    std::optional<QString> afterCursor;

    static ReportContextPage fromJson(const QJsonObject& o);
};

} // namespace ch
