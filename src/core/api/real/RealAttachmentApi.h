#pragma once

#include "core/api/AttachmentApi.h"
#include "core/api/HttpClient.h"

#include <functional>
#include <memory>

namespace ch {

class RealAttachmentApi final : public AttachmentApi {
public:
    // The community-server client and the global client, both with their interceptors but
    // without the guard: failures reach the caller as TransportFailure.
    RealAttachmentApi(std::shared_ptr<HttpClient> cs, std::shared_ptr<HttpClient> global);

    QCoro::Task<InitUploadResult> initUpload(QString channelId, QString filename, QString contentType,
                                             qint64 sizeBytes, std::optional<qint64> clientDurationMs,
                                             QString kind) override;
    QCoro::Task<InitUploadResult> initDmUpload(QString dmChannelId, QString filename, QString contentType,
                                               qint64 sizeBytes, std::optional<qint64> clientDurationMs,
                                               QString kind) override;
    QCoro::Task<void> putPresigned(QString uploadUrl, QByteArray bytes, QString contentType,
                                   std::function<void(double)> onProgress) override;
    QCoro::Task<void> putPresignedFile(QString uploadUrl, QString filePath, QString contentType,
                                       std::function<void(double)> onProgress = {}) override;
    QCoro::Task<QString> confirmUpload(QString attachmentId) override;
    QCoro::Task<QString> confirmDmUpload(QString attachmentId) override;
    QCoro::Task<QString> downloadUrl(QString attachmentId) override;
    QCoro::Task<QString> dmDownloadUrl(QString attachmentId) override;

    // How long a fetched download address is served from the cache.
    static constexpr qint64 urlLifetimeMs = 50'000;
    // Forgets every cached download address (signed addresses of one user must not reach the
    // next one after a sign-out).
    static void clearUrlCache();
    // Entries in the process-wide cache, expired ones included until they are pruned.
    static int cachedUrlCount();

private:
    static QCoro::Task<InitUploadResult> init(std::shared_ptr<HttpClient> client, QString path, QString filename,
                                              QString contentType, qint64 sizeBytes,
                                              std::optional<qint64> clientDurationMs, QString kind);
    static QCoro::Task<QString> confirm(std::shared_ptr<HttpClient> client, QString attachmentId);
    static QCoro::Task<void> put(QString uploadUrl, HttpBody body, qint64 size, QString contentType,
                                 std::function<void(double)> onProgress);
    static QCoro::Task<QString> cachedUrl(QString key, std::shared_ptr<HttpClient> client, QString attachmentId);

    std::shared_ptr<HttpClient> cs_;
    std::shared_ptr<HttpClient> global_;
};

} // namespace ch
