#include "features/chat/PendingThumbnails.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QQmlEngine>

namespace ch {

namespace {
constexpr int kSide = 128;

struct Store {
    QMutex lock;
    QHash<QString, QImage> images;
};
Store& store()
{
    static Store s;
    return s;
}

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Large photos are decoded small where the format allows it.
    const QSize full = reader.size();
    if (full.isValid()) {
        const QSize scaled = full.scaled(kSide, kSide, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(scaled);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    const QImage filled = image.scaled(kSide, kSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return filled.copy((filled.width() - kSide) / 2, (filled.height() - kSide) / 2, kSide, kSide);
}
} // namespace

PendingThumbnails::PendingThumbnails() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage PendingThumbnails::requestImage(const QString& id, QSize* size, const QSize&)
{
    QMutexLocker locker(&store().lock);
    const QImage image = store().images.value(id);
    if (size)
        *size = image.size();
    return image;
}

QString PendingThumbnails::urlFor(const QString& localId, const QByteArray& bytes)
{
    QMutexLocker locker(&store().lock);
    auto found = store().images.constFind(localId);
    if (found == store().images.cend())
        found = store().images.insert(localId, decode(bytes));
    return found->isNull() ? QString() : QStringLiteral("image://pendingthumbs/") + localId;
}

void PendingThumbnails::installOn(QQmlEngine* engine)
{
    if (engine && !engine->imageProvider(QStringLiteral("pendingthumbs")))
        engine->addImageProvider(QStringLiteral("pendingthumbs"), new PendingThumbnails);
}

} // namespace ch
