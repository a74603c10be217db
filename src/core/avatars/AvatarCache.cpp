/*
 * Keeps avatar images in three tiers: a memory list with a byte budget, one file per key on disk,
 * and the network. The tiers do not call each other: a caller tries memory, disk and download in
 * turn and stores what it gets with remember() and saveToDisk(). Disk writes run on a single
 * worker thread, while the memory list and the table of running downloads are used without locks
 * and so belong to one thread.
 */
#include "core/avatars/AvatarCache.h"

#include "core/api/MediaFetch.h"
#include "core/avatars/AvatarKeys.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFutureSynchronizer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent>

#include <QCoroSignal>

Q_LOGGING_CATEGORY(lcAvatars, "corvidhall.avatars")

namespace ch {

namespace {

constexpr Milliseconds kDownloadStall{15000};

// Runs on the disk worker. Pruning comes after a successful commit, so a failed write leaves the
// older versions in place.
void writeAndPrune(const QString& dir, const QString& key, const QByteArray& bytes, bool pruneOlder)
{
    if (!QDir().mkpath(dir))
        return;
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never meets a
    // half-written image under the key's name.
    QSaveFile file(QDir(dir).filePath(key));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    if (!pruneOlder)
        return;
    // Only files of exactly this id: "u" must not prune "u_1"'s files, nor "srv" every icon.
    const QString id = avatarKeyId(key);
    const QStringList names = QDir(dir).entryList({id + QStringLiteral("_*")}, QDir::Files);
    for (const QString& name : names) {
        if (name != key && avatarKeyId(name) == id && !QFile::remove(QDir(dir).filePath(name)))
            return;
    }
}

} // namespace

struct AvatarCache::InFlight {
    std::optional<QByteArray> result;
};

struct AvatarCache::DiskQueue {
    QThreadPool pool;
    QFutureSynchronizer<void> pending;
    DiskQueue() { pool.setMaxThreadCount(1); }  // one writer: saves and prunes keep their order
};

AvatarCache::AvatarCache(QString directory, qint64 memoryBudget)
    : dir_(std::move(directory)), budget_(memoryBudget), disk_(std::make_unique<DiskQueue>())
{
}

AvatarCache::~AvatarCache()
{
    // Queued writes finish before the pool and the other members are destroyed.
    waitForDisk();
}

QString AvatarCache::defaultDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("avatars"));
}

std::optional<QByteArray> AvatarCache::fromMemory(const QString& key)
{
    const auto it = index_.constFind(key);
    if (it == index_.constEnd())
        return std::nullopt;
    // Splicing moves the node to the front without invalidating its iterator, so the index needs
    // no update.
    lru_.splice(lru_.begin(), lru_, *it);
    return (*it)->second;
}

void AvatarCache::remember(const QString& key, const QByteArray& bytes)
{
    // An existing entry is taken out with its size first; otherwise its bytes would be counted
    // twice and its old list node would stay behind without an index entry.
    if (const auto it = index_.constFind(key); it != index_.constEnd()) {
        memoryBytes_ -= (*it)->second.size();
        lru_.erase(*it);
        index_.remove(key);
    }
    lru_.emplace_front(key, bytes);
    index_.insert(key, lru_.begin());
    memoryBytes_ += bytes.size();
    trim();
}

void AvatarCache::trim()
{
    // The entry just added stays even when it alone is over the budget.
    while (memoryBytes_ > budget_ && lru_.size() > 1) {
        // Size and key are read before the node goes. With a budget of 100 and entries of 60, 30
        // and 40 from front to back, the total of 130 drops to 90 after one removal and the loop
        // ends.
        memoryBytes_ -= lru_.back().second.size();
        index_.remove(lru_.back().first);
        lru_.pop_back();
    }
}

void AvatarCache::forgetPrefix(const QString& prefix)
{
    for (auto it = lru_.begin(); it != lru_.end();) {
        if (it->first.startsWith(prefix)) {
            memoryBytes_ -= it->second.size();
            index_.remove(it->first);
            it = lru_.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<QByteArray> AvatarCache::readFromDisk(const QString& key) const
{
    if (!isSafeAvatarFileName(key))
        return std::nullopt;
    QFile file(QDir(dir_).filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An empty file counts as a miss, as does one that cannot be opened.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

void AvatarCache::saveToDisk(const QString& key, const QByteArray& bytes, bool pruneOlder)
{
    if (!isSafeAvatarFileName(key))
        return;
    // The task gets its own copies of the arguments, so the caller need not keep them alive.
    disk_->pending.addFuture(QtConcurrent::run(&disk_->pool, writeAndPrune, dir_, key, bytes, pruneOlder));
}

void AvatarCache::waitForDisk()
{
    disk_->pending.waitForFinished();
    disk_->pending.clearFutures();
}

bool AvatarCache::looksLikeImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A quick check of format and header, not a full decode: an image damaged further in can still
    // pass.
    return reader.canRead();
}

QCoro::Task<std::optional<QByteArray>> AvatarCache::download(QString key, QString url)
{
    if (const auto it = inFlight_.constFind(key); it != inFlight_.constEnd()) {
        const std::shared_ptr<InFlight> waiting = *it;
        // The signal fires for every key, so each wake-up checks whether this very flight is still
        // listed. Comparing the pointer, not just the key, also ends the wait when a new download
        // of the same key has already begun.
        while (inFlight_.value(key) == waiting)
            co_await qCoro(this, &AvatarCache::downloadFinished);
        co_return waiting->result;
    }
    const auto flight = std::make_shared<InFlight>();
    inFlight_.insert(key, flight);
    flight->result = co_await fetch(url);
    // The result is set and the entry removed before the signal; a waiter that woke with the entry
    // still listed would go back to waiting for a signal already sent.
    inFlight_.remove(key);
    emit downloadFinished(key);
    co_return flight->result;
}

QCoro::Task<std::optional<QByteArray>> AvatarCache::fetch(QString url)
{
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid())
        co_return std::nullopt;
    MediaFetch::Options options;
    options.maxBytes = maxImageBytes;  // a larger body is cut off as it arrives, not buffered whole
    options.stallTimeout = kDownloadStall;
    options.cache = false;  // the tiers here keep the bytes
    QByteArray bytes;
    try {
        HttpResponse answer = co_await MediaFetch::instance().fetch(address, AnswerKind::Image, options);
        bytes = std::move(answer.rawBody);
    } catch (const TransportFailure& failure) {
        // The message may name the address; the status says enough.
        qCDebug(lcAvatars).noquote() << "[avatars] download failed:" << failure.status();
        co_return std::nullopt;
    }
    if (bytes.isEmpty() || !looksLikeImage(bytes))
        co_return std::nullopt;
    co_return bytes;
}

} // namespace ch
