/*
 * Keeps soundboard clips on disk under the hash of their bytes and downloads those that are
 * missing. putPath() normalises the hash, looks for the file, checks the address, fetches, and
 * hands the bytes to a worker that verifies and writes them; precache() takes a sorted list
 * through the same path within two budgets. No index is kept: the presence of a file is the record
 * of a clip. The coroutines use the object after suspending, so it has to stay alive until they
 * end.
 */
#include "features/soundboard/SoundboardCache.h"

#include "core/api/MediaFetch.h"
#include "features/soundboard/SoundboardLog.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace ch {
namespace {

// Clips are short; anything larger than this is no soundboard clip.
constexpr qint64 kMaxClipBytes = 64 * 1024 * 1024;

// The address without its query, fragment and user part: clip addresses are signed.
QString loggable(const QString& url)
{
    return QUrl(url).toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

void stampAccess(const QString& path)
{
    // ReadWrite gives the handle the right to change file times without truncating the clip. It
    // would create a missing file, so the caller checks for existence first. If opening fails, the
    // old stamp stays.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileAccessTime);
}

// On a worker: checks the bytes against the hash and writes them atomically; an empty result is
// success, else the failure's text.
QString verifyAndWrite(const QByteArray& bytes, const QString& hash, const QString& url, const QString& path)
{
    // Checked before the directory or a file is created, so bytes that do not match leave nothing
    // behind.
    if (std::optional<QString> failure = SoundboardCache::mismatch(bytes, hash, url))
        return *failure;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Soundboard cache: cannot create ") + QFileInfo(path).absolutePath();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit() renames into place. A short write stops
    // the chain before commit(), and the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Soundboard cache: cannot write ") + path + QStringLiteral(": ") + file.errorString();
    return {};
}

} // namespace

SoundboardCache::SoundboardCache(QString directory, Fetcher fetcher)
    : directory_(std::move(directory)), fetcher_(std::move(fetcher))
{
}

QString SoundboardCache::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/soundboard_cache");
}

SoundboardCache::Fetcher SoundboardCache::defaultFetcher()
{
    // Captures nothing on purpose to note: a coroutine's captures live in the lambda object, which
    // may be gone after a suspension, whereas the url parameter is kept in the coroutine frame.
    return [](QUrl url) -> QCoro::Task<QByteArray> {
        MediaFetch::Options options;
        options.maxBytes = kMaxClipBytes;
        const HttpResponse response = co_await MediaFetch::instance().fetch(url, AnswerKind::File, options);
        co_return response.rawBody;
    };
}

std::optional<QString> SoundboardCache::normalHash(const QString& contentHash)
{
    if (contentHash.size() != 64)
        return std::nullopt;
    // Lower case makes "AB..." and "ab..." one file, and allowing hex digits alone keeps
    // separators and dots out of the file name.
    const QString lower = contentHash.toLower();
    const bool hex = std::all_of(lower.cbegin(), lower.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
    return hex ? std::optional<QString>(lower) : std::nullopt;
}

std::optional<QString> SoundboardCache::mismatch(const QByteArray& bytes, const QString& normalHash, const QString& url)
{
    // toHex() gives lower case, so an upper-case hash would count as a mismatch here; callers pass
    // the result of normalHash().
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (digest == normalHash.toLatin1())
        return std::nullopt;
    return QStringLiteral("Soundboard cache: hash mismatch for ") + loggable(url) + QStringLiteral("\n  expected: ")
           + normalHash + QStringLiteral("\n  got:      ") + QString::fromLatin1(digest);
}

QString SoundboardCache::fileFor(const QString& normalHash) const
{
    return directory_ + u'/' + normalHash + QStringLiteral(".wav");
}

std::optional<QString> SoundboardCache::get(const QString& contentHash) const
{
    const std::optional<QString> hash = normalHash(contentHash);
    if (!hash)
        return std::nullopt;
    const QString path = fileFor(*hash);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // The file is not hashed again, since verifyAndWrite() puts it in place only after the check.
    stampAccess(path);
    return path;
}

QCoro::Task<QString> SoundboardCache::putPath(QString contentHash, QString url)
{
    const std::optional<QString> hash = normalHash(contentHash);
    if (!hash)
        throw SoundboardCacheError(QStringLiteral("Soundboard cache: not a SHA-256 content hash"));
    // A hit returns before the address is looked at, so a cached clip is found even with an empty
    // url.
    if (std::optional<QString> cached = get(*hash))
        co_return *cached;
    const QUrl address(url);
    if (!MediaFetch::isFetchableUrl(address))
        throw SoundboardCacheError(QStringLiteral("Soundboard cache: not an http or https address"));
    const QByteArray bytes = co_await fetcher_(address);
    const QString path = fileFor(*hash);
    // The arguments are copied for the worker, which therefore touches nothing of this object.
    const QString failure = co_await QtConcurrent::run(verifyAndWrite, bytes, *hash, url, path);
    if (!failure.isEmpty())
        throw SoundboardCacheError(failure);
    co_return path;
}

QCoro::Task<SoundboardCache::PrecacheResult> SoundboardCache::precache(QList<PrecacheItem> items)
{
    // Stable, so equal counts keep the caller's order: plays of 5, 9, 5 become 9, the first 5, the
    // second 5.
    std::stable_sort(items.begin(), items.end(),
                     [](const PrecacheItem& a, const PrecacheItem& b) { return a.playCount > b.playCount; });
    PrecacheResult result;
    for (const PrecacheItem& item : items) {
        // The last download may overshoot: with 24 MiB fetched, a 3 MiB clip is still taken, and
        // the next round stops at 27.
        if (result.counted >= kPrecacheMaxClips || result.downloadedBytes >= kPrecacheMaxBytes)
            break;
        // A clip already on disk uses up one of the 30 places but none of the byte budget.
        if (get(item.contentHash)) {
            ++result.counted;
            continue;
        }
        try {
            const QString path = co_await putPath(item.contentHash, item.url);
            result.downloadedBytes += QFileInfo(path).size();
            ++result.counted;
        } catch (const std::exception& e) {
            qCWarning(lcSoundboardCache).noquote()
                << "Soundboard pre-cache: failed to download" << item.contentHash << ":" << e.what();
        }
    }
    qCInfo(lcSoundboardCache).noquote()
        << QStringLiteral("Soundboard pre-cache complete: %1 sounds, %2 MB downloaded.")
               .arg(result.counted)
               .arg(double(result.downloadedBytes) / 1024 / 1024, 0, 'f', 1);
    co_return result;
}

} // namespace ch
