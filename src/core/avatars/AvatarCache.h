#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <list>
#include <memory>
#include <optional>

namespace ch {

// The process-wide store behind the avatar providers.
//
// - Memory: key → image bytes, least recently used first out once the entries together pass
//   `memoryBudget` bytes, so a long session among many servers cannot grow without bound.
// - Disk: one file per key, named like the key, in `directory` (the "avatars" directory in the
//   cache directory); written and pruned on a worker thread, never waited for.
// - Network: a plain GET through the client's fetch path (MediaFetch: no bearer token, http and
//   https only, the answer held to `maxImageBytes`); at most one request per key is in flight,
//   later askers wait for it. Failures, empty answers and answers that are
//   not an image give nothing and are not kept, so the next ask tries again.
class AvatarCache : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultMemoryBudget = 48LL * 1024 * 1024;
    // The largest image accepted from the network.
    static constexpr qint64 maxImageBytes = 8LL * 1024 * 1024;

    explicit AvatarCache(QString directory, qint64 memoryBudget = defaultMemoryBudget);
    ~AvatarCache() override;

    static QString defaultDirectory();
    QString directory() const { return dir_; }

    std::optional<QByteArray> fromMemory(const QString& key);
    void remember(const QString& key, const QByteArray& bytes);
    // Removes the memory entries whose key begins with `prefix`; the disk is not touched.
    void forgetPrefix(const QString& prefix);
    qint64 memoryBytes() const { return memoryBytes_; }
    int memoryEntries() const { return int(index_.size()); }

    std::optional<QByteArray> readFromDisk(const QString& key) const;
    // Starts writing the file of `key`; with `pruneOlder`, then deletes the files of the same id
    // with another version (the key just written stays, and nothing of other ids is touched).
    void saveToDisk(const QString& key, const QByteArray& bytes, bool pruneOlder);
    // Waits until every disk write started so far has finished (tests, shutdown).
    void waitForDisk();

    // The bytes at `url`, fetched once however many ask for `key` at the same time.
    QCoro::Task<std::optional<QByteArray>> download(QString key, QString url);

    // Bytes that the views can decode as an image.
    static bool looksLikeImage(const QByteArray& bytes);

signals:
    void downloadFinished(const QString& key);

private:
    struct InFlight;
    QCoro::Task<std::optional<QByteArray>> fetch(QString url);
    void trim();

    QString dir_;
    qint64 budget_;
    qint64 memoryBytes_ = 0;
    // Most recently used at the front.
    std::list<std::pair<QString, QByteArray>> lru_;
    QHash<QString, std::list<std::pair<QString, QByteArray>>::iterator> index_;
    QHash<QString, std::shared_ptr<InFlight>> inFlight_;
    struct DiskQueue;
    std::unique_ptr<DiskQueue> disk_;
};

} // namespace ch
