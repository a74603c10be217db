#pragma once

#include "models/Record.h"

namespace ch {

#define CH_MESSAGE_ATTACHMENT_FIELDS(F)                                                         \
    F(QString, attachmentId, "attachment_id", required)                                         \
    F(QString, filename, "filename", required)                                                  \
    F(QString, contentType, "content_type", required)                                           \
    F(qint64, sizeBytes, "size_bytes", required)                                                \
    F(QString, status, "status", required)                                                      \
    F(std::optional<QString>, thumbnailKey, "thumbnail_key", nullable)                          \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(QString, kind, "kind", orValue(QStringLiteral("file")))                                   \
    F(std::optional<qint64>, durationMs, "duration_ms", nullable)                               \
    F(std::optional<QList<qint64>>, waveformPeaks, "waveform_peaks", nullable)

// A file the service stores for a message or forum item. status is the service's own text:
// "scanning"/"pending" while the malware scan runs, "rejected_malware"/"blocked", "rejected_type",
// "failed"; anything else is available. Voice messages have kind "voice", a length and peaks.
class MessageAttachment {
    CH_RECORD(MessageAttachment, CH_MESSAGE_ATTACHMENT_FIELDS)
    CH_RECORD_COPY(MessageAttachment, CH_MESSAGE_ATTACHMENT_FIELDS)
};

// The list with the attachment of this id changed as given (the service's update of a scan or a
// voice message's analysis); none when no attachment has the id.
std::optional<QList<MessageAttachment>> withAttachmentChanged(const QList<MessageAttachment>& attachments,
                                                              const QString& attachmentId,
                                                              const MessageAttachment::Changes& changes);

#define CH_MESSAGE_EMBED_FIELDS(F)                                                              \
    F(QString, embedId, "embed_id", required)                                                   \
    F(QString, url, "url", required)                                                            \
    F(std::optional<QString>, title, "title", nullable)                                         \
    F(std::optional<QString>, description, "description", nullable)                             \
    F(std::optional<QString>, imageKey, "image_key", nullable)                                  \
    F(std::optional<QString>, siteName, "site_name", nullable)                                  \
    F(QString, status, "status", orValue(QStringLiteral("pending")))

// A link preview the service builds for a URL in a message; shown once status is "available".
class MessageEmbed {
    CH_RECORD(MessageEmbed, CH_MESSAGE_EMBED_FIELDS)
};

// Where one upload of the composer stands.
CH_ENUM(PendingStatus, picking, uploading, scanning, available, rejected, blocked);

#define CH_PENDING_ATTACHMENT_FIELDS(F)                                                         \
    F(QString, localId, "", orEmpty)                                                            \
    F(std::optional<QString>, attachmentId, "", nullable)                                       \
    F(QString, filename, "", orEmpty)                                                           \
    F(QString, contentType, "", orEmpty)                                                        \
    F(qint64, sizeBytes, "", orValue(qint64(0)))                                                \
    F(std::optional<QByteArray>, localBytes, "", nullable)                                      \
    F(PendingStatus, status, "", orValue(PendingStatus::uploading))                             \
    F(double, uploadProgress, "", orValue(0.0))                                                 \
    F(std::optional<QString>, errorMessage, "", nullable)

// The client's own record of one file being attached: uploaded, then scanned by the service.
// localBytes is kept only for images, to draw a preview; copies share it.
class PendingAttachment {
    CH_VALUE_RECORD(PendingAttachment, CH_PENDING_ATTACHMENT_FIELDS)
    CH_RECORD_COPY(PendingAttachment, CH_PENDING_ATTACHMENT_FIELDS)

    PendingAttachment() = default;
    // A new upload: status uploading, no progress, no service id yet.
    PendingAttachment(QString localId, QString filename, QString contentType, qint64 sizeBytes,
                      std::optional<QByteArray> localBytes = std::nullopt);

    // rejected or blocked.
    bool isFailed() const noexcept;
    // uploading or picking, or scanning before the service gave an id.
    bool isBusy() const noexcept;
    // Has the service's id and is available or still scanning.
    bool isSendable() const noexcept;
};

} // namespace ch
