/*
 * Serves preview images to QML by id, decoding them off the calling thread. urlFor() must first
 * record which file an id stands for; the engine then asks for that id, and a ThumbnailResponse
 * looks in the cache, decodes on a miss and signals when done. The path table and the cache sit in
 * one process-wide store, which the static functions and the pool threads share under its mutex.
 */
#include "features/chat/PendingThumbnails.h"

#include <QCache>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QQmlEngine>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace ch {

namespace {

// Both containers are touched from several threads, so hold `lock` for every access, lookups
// included: QCache::object() also reorders its entries.
struct Store {
    QMutex lock;
    QHash<QString, QString> paths;  // local id -> picked file
    QCache<QString, QImage> images{PendingThumbnails::cachedPreviews};
};
Store& store()
{
    static Store s;
    return s;
}

// Decodes on the global thread pool; a response the engine drops before then takes its watcher
// with it, and the decoded preview only lands in the cache.
class ThumbnailResponse final : public QQuickImageResponse {
public:
    explicit ThumbnailResponse(const QString& id)
    {
        // The image is stored before finished() goes out, because the engine calls
        // textureFactory() in answer to that signal.
        connect(&watcher_, &QFutureWatcher<QImage>::finished, this, [this] {
            image_ = watcher_.result();
            emit finished();
        });
        watcher_.setFuture(QtConcurrent::run([id] {
            QString path;
            {
                // The lock covers only the lookups, so a slow decode holds up no other request.
                // Two requests for one id may therefore both decode; the later insert replaces the
                // earlier image.
                QMutexLocker locker(&store().lock);
                if (const QImage* cached = store().images.object(id))
                    return *cached;
                path = store().paths.value(id);
            }
            const QImage image = path.isEmpty() ? QImage() : PendingThumbnails::decode(path);
            QMutexLocker locker(&store().lock);
            // The cache owns the copy and may evict it at once, so the local image is what gets
            // returned. Null results are cached too.
            store().images.insert(id, new QImage(image));
            return image;
        }));
    }

    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(image_); }

private:
    QFutureWatcher<QImage> watcher_;
    QImage image_;
};

} // namespace

QImage PendingThumbnails::decode(const QString& path)
{
    QImageReader reader(path);
    // Large photos are decoded small where the format allows it.
    const QSize full = reader.size();
    // A 4000 × 3000 photo is read at 170 × 128: the shorter side fits and the longer one
    // overhangs. The crop below then starts at x = (170 - 128) / 2 = 21.
    if (full.isValid())
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    const QImage filled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side, side);
}

QQuickImageResponse* PendingThumbnails::requestImageResponse(const QString& id, const QSize&)
{
    return new ThumbnailResponse(id);
}

QString PendingThumbnails::urlFor(const QString& localId, const QString& path)
{
    QMutexLocker locker(&store().lock);
    store().paths.insert(localId, path);
    return QStringLiteral("image://pendingthumbs/") + localId;
}

void PendingThumbnails::installOn(QQmlEngine* engine)
{
    // The engine takes ownership of the provider, and the check makes a second call for the same
    // engine do nothing.
    if (engine && !engine->imageProvider(QStringLiteral("pendingthumbs")))
        engine->addImageProvider(QStringLiteral("pendingthumbs"), new PendingThumbnails);
}

} // namespace ch
