#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>

namespace ch {

// A clip that could not be stored: a download failure, bytes that do not match their hash, a hash
// that is no SHA-256, an address that is not http or https, or a write that failed.
class SoundboardCacheError : public std::runtime_error {
public:
    explicit SoundboardCacheError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Downloaded soundboard clips, one file per content hash ("<hash>.wav" whatever the clip is). A
// clip is written only after its SHA-256 matched, and atomically, so a file in the cache is always
// a whole, checked clip. Hashing and writing run on a worker thread.
class SoundboardCache {
public:
    // URL in, bytes out; throws on failure.
    using Fetcher = std::function<QCoro::Task<QByteArray>(QUrl)>;

    struct PrecacheItem {
        QString contentHash;
        qint64 playCount = 0;
        QString url;
    };
    struct PrecacheResult {
        int counted = 0;
        qint64 downloadedBytes = 0;
    };

    static constexpr int kPrecacheMaxClips = 30;
    static constexpr qint64 kPrecacheMaxBytes = 25 * 1024 * 1024;

    SoundboardCache(QString directory, Fetcher fetcher);

    // The application data directory + "/soundboard_cache".
    static QString defaultDirectory();
    // Through the one media fetch path (no token, http and https only, a size limit).
    static Fetcher defaultFetcher();

    // The content hash as the file name uses it (lower case), or none when it is not 64 hex digits.
    static std::optional<QString> normalHash(const QString& contentHash);
    // The failure text when `bytes` do not hash to `normalHash` (lower-case hex SHA-256); the
    // text names the address without its query, which may be signed.
    static std::optional<QString> mismatch(const QByteArray& bytes, const QString& normalHash, const QString& url);

    // The cached clip's path (its access time stamped), or none.
    std::optional<QString> get(const QString& contentHash) const;
    // The cached clip's path; downloads, checks and stores it first when it is missing.
    QCoro::Task<QString> putPath(QString contentHash, QString url);
    // The most played clips first, one at a time, until 30 clips are cached or 25 MiB were
    // downloaded (both tested before each item); a failed download is logged and skipped.
    QCoro::Task<PrecacheResult> precache(QList<PrecacheItem> items);

    const QString& directory() const { return directory_; }

private:
    QString fileFor(const QString& normalHash) const;

    QString directory_;
    Fetcher fetcher_;
};

} // namespace ch
