#pragma once

#include "models/ConversationRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace ch {

// The attachment area of the REST client: the three upload steps (slot, direct upload to the
// storage address, confirmation) and the short-lived download addresses of attachments. Channel
// attachments go to the selected community server, direct-message attachments to the global
// service. Unlike the other areas its failures arrive as the HTTP layer's TransportFailure, with
// the answer and its status when one came; a malformed answer fails with a data error.
class AttachmentApi {
public:
    virtual ~AttachmentApi() = default;

    // "kind" is sent only when it is not "file" (the voice recorder sends "voice").
    virtual QCoro::Task<InitUploadResult> initUpload(QString channelId, QString filename, QString contentType,
                                                     qint64 sizeBytes, std::optional<qint64> clientDurationMs = std::nullopt,
                                                     QString kind = QStringLiteral("file")) = 0;
    virtual QCoro::Task<InitUploadResult> initDmUpload(QString dmChannelId, QString filename, QString contentType,
                                                       qint64 sizeBytes, std::optional<qint64> clientDurationMs = std::nullopt,
                                                       QString kind = QStringLiteral("file")) = 0;
    // Puts the bytes to the slot's address. `onProgress` gets the sent fraction (0 to 1) whenever
    // the total is known.
    virtual QCoro::Task<void> putPresigned(QString uploadUrl, QByteArray bytes, QString contentType,
                                           std::function<void(double)> onProgress = {}) = 0;
    // The same with the bytes streamed from a file, never held whole in memory.
    virtual QCoro::Task<void> putPresignedFile(QString uploadUrl, QString filePath, QString contentType,
                                               std::function<void(double)> onProgress = {}) = 0;
    // The attachment's status after the upload ("processing", "ready", …).
    virtual QCoro::Task<QString> confirmUpload(QString attachmentId) = 0;
    virtual QCoro::Task<QString> confirmDmUpload(QString attachmentId) = 0;
    // A download address, from a process-wide cache for 50 s after it was fetched; lookups of one
    // attachment that overlap share one request.
    virtual QCoro::Task<QString> downloadUrl(QString attachmentId) = 0;
    virtual QCoro::Task<QString> dmDownloadUrl(QString attachmentId) = 0;
};

} // namespace ch
