#pragma once

// Answers of the operators' console about storage and reported attachments: one channel's
// stored files, the results of the orphan and leak clean-ups and of the leak scan, and the
// short-lived preview address of a reported attachment.

#include "models/DateTime.h"
#include "models/Record.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

#define CH_STORAGE_CHANNEL_FIELDS(F)                                                            \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, channelName, "channel_name", orValue(QStringLiteral("channel")))                 \
    F(bool, deleted, "deleted", orValue(false))                                                 \
    F(qint64, attachmentCount, "attachment_count", orValue(qint64(0)))                          \
    F(qint64, totalSizeBytes, "total_size_bytes", orValue(qint64(0)))

// The stored attachments of one channel of a community server; channelName is without "#".
class StorageChannel {
    CH_RECORD(StorageChannel, CH_STORAGE_CHANNEL_FIELDS)
};

// What the orphan purge removed. "remaining" must be a number when present; it is not kept.
struct OrphanPurgeResult {
    qint64 purgedCount = 0;
    qint64 freedBytes = 0;

    bool operator==(const OrphanPurgeResult&) const = default;
    static OrphanPurgeResult fromJson(const QJsonObject& o);
};

// What the leak purge removed. "remaining" as above.
struct LeakPurgeResult {
    qint64 deletedCount = 0;
    qint64 deletedBytes = 0;

    bool operator==(const LeakPurgeResult&) const = default;
    static LeakPurgeResult fromJson(const QJsonObject& o);
};

// One stored object that nothing refers to any more.
struct LeakedObject {
    QString objectKey;
    qint64 sizeBytes = 0;
    std::optional<DateTime> lastModified;  // an unreadable date gives none
    std::optional<QString> prefix;

    bool operator==(const LeakedObject&) const = default;
    static LeakedObject fromJson(const QJsonObject& o);
};

// The result of a leak scan. `partial` and `truncated` mean the listing was suppressed.
struct LeakScanResult {
    qint64 scannedObjects = 0;
    qint64 leakedCount = 0;
    qint64 leakedBytes = 0;
    QList<LeakedObject> leaked;
    bool partial = false;
    bool truncated = false;
    QStringList unreachableClusters;
    QStringList excludedPrefixes;

    bool operator==(const LeakScanResult&) const = default;
    static LeakScanResult fromJson(const QJsonObject& o);
};

// The preview address of a reported attachment. A signed address: keep it out of log lines.
// "expires_at" (a date) and "content_type" (a text) are required and not kept.
struct AttachmentPreview {
    QString url;

    bool operator==(const AttachmentPreview&) const = default;
    static AttachmentPreview fromJson(const QJsonObject& o);
};

} // namespace ch
