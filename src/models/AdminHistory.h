#pragma once

// What the operators' history inspectors read: an attachment as every inspector lists it, a page
// of a channel's or direct-message channel's full history (deleted messages and earlier texts
// included), and the structure of one community server. A missing required key, a value of
// another JSON type or a date that is not ISO-8601 fails the whole reply; absent lists are empty.

#include "models/DateTime.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// One attachment as the inspectors see it; the addresses are short-lived signed links.
struct InspectorAttachmentChip {
    QString attachmentId;
    QString filename;
    QString contentType;
    QString status;  // the scan state: "available", "pending", "quarantined", "locked", …
    std::optional<QString> previewUrl;
    std::optional<QString> downloadUrl;

    bool isImage() const { return contentType.startsWith(QLatin1String("image/")); }
    bool isVideo() const { return contentType.startsWith(QLatin1String("video/")); }
    bool isAudio() const { return contentType.startsWith(QLatin1String("audio/")); }
    static InspectorAttachmentChip fromJson(const QJsonObject& o);
};

// An earlier text of an edited message, replaced at `editedAt`.
struct MessageVersion {
    QString oldContent;
    DateTime editedAt;

    static MessageVersion fromJson(const QJsonObject& o);
};

struct ChannelHistoryMessage {
    QString messageId;
    std::optional<QString> content;
    QString userId;  // empty without an author
    std::optional<QString> handle;
    DateTime createdAt;
    std::optional<DateTime> editedAt;
    bool isDeleted = false;
    std::optional<DateTime> deletedAt;
    QList<InspectorAttachmentChip> attachments;
    QList<MessageVersion> versions;

    static ChannelHistoryMessage fromJson(const QJsonObject& o);
};

struct InspectorParticipant {
    QString userId;
    std::optional<QString> handle;

    static InspectorParticipant fromJson(const QJsonObject& o);
};

// One page of a history. Only the JSON value true makes a page unavailable; such a page holds
// nothing but its reason ("not_found" has its own text).
struct ChannelHistoryPage {
    bool unavailable = false;
    std::optional<QString> reason;
    QList<ChannelHistoryMessage> messages;
    std::optional<QString> beforeCursor;
    std::optional<QString> afterCursor;
    QList<InspectorParticipant> participants;

    static ChannelHistoryPage fromJson(const QJsonObject& o);
};

struct InspectorCategory {
    QString categoryId;
    QString name;
    std::optional<DateTime> deletedAt;

    static InspectorCategory fromJson(const QJsonObject& o);
};

struct InspectorChannel {
    QString channelId;
    QString name;
    QString type;
    std::optional<QString> categoryId;
    std::optional<DateTime> deletedAt;
    qint64 messageCount = 0;

    bool isBrowsable() const { return type != QLatin1String("voice"); }
    static InspectorChannel fromJson(const QJsonObject& o);
};

// A community server's categories and channels as the global service knows them, deleted ones
// included.
struct ServerStructure {
    bool unavailable = false;
    std::optional<QString> reason;
    std::optional<QString> name;
    std::optional<DateTime> deletedAt;
    QList<InspectorCategory> categories;
    QList<InspectorChannel> channels;

    static ServerStructure fromJson(const QJsonObject& o);
};

} // namespace ch
