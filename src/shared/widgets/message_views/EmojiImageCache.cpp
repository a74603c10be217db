/*
 * Hands out emoji pictures by source and size and fetches the ones it does not hold. A key moves
 * from `waiting_` to either `images_` or `failed_`: image records the request and queues it to the
 * GUI thread, and the finished handler stores the result and repaints the items that waited.
 */
#include "shared/widgets/message_views/EmojiImageCache.h"

#include "shared/widgets/message_views/MessageViews.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace ch {

EmojiImageCache& EmojiImageCache::instance()
{
    static EmojiImageCache cache;
    return cache;
}

QString EmojiImageCache::keyOf(const QString& source, int px)
{
    return QString::number(px) + QLatin1Char('@') + source;
}

EmojiImageCache::Entry EmojiImageCache::image(QQmlEngine* engine, const QString& source, int px, QQuickItem* requester)
{
    // Clamped before the key is made, so requests for 4 and 8 pixels share one entry.
    px = std::clamp(px, 8, 256);
    const QString key = keyOf(source, px);
    if (const QImage* image = images_.object(key))
        return {State::Ready, *image};
    if (failed_.contains(key))
        return {State::Failed, {}};
    auto waiting = waiting_.find(key);
    if (waiting != waiting_.end()) {
        if (!waiting->contains(requester))
            waiting->append(requester);
        // A default Entry means Loading.
        return {};
    }
    static const QString prefix = QStringLiteral("image://rarity/");
    MessageViews::installImageProviders(engine);
    auto* provider = engine && source.startsWith(prefix)
        ? dynamic_cast<QQuickAsyncImageProvider*>(engine->imageProvider(QStringLiteral("rarity")))
        : nullptr;
    if (!provider) {
        // Keys are not taken out of `failed_` again, so a failed picture is not asked for a second
        // time.
        failed_.insert(key);
        return {State::Failed, {}};
    }
    waiting_.insert(key, {requester});
    // Painting may run on the render thread: the request goes out from the GUI thread, whose
    // loop also takes the answer.
    QPointer<QQmlEngine> owner(engine);
    QMetaObject::invokeMethod(qApp, [this, owner, provider, source, key, px] {
        // The provider belongs to the engine and must not be used once that is gone. The key is
        // dropped without being marked as failed, so a later call can ask again.
        if (!owner) {
            waiting_.remove(key);
            return;
        }
        QQuickImageResponse* response = provider->requestImageResponse(source.mid(prefix.size()), QSize(px, px));
        QObject::connect(response, &QQuickImageResponse::finished, qApp, [this, key, response, px] {
            QImage image;
            if (QQuickTextureFactory* factory = response->textureFactory()) {
                image = factory->image();
                delete factory;
            }
            response->deleteLater();
            if (image.isNull()) {
                failed_.insert(key);
            } else {
                // Shrinks only, and keeps the proportions: 128 by 64 at 32 pixels becomes 32 by
                // 16.
                if (image.width() > px || image.height() > px)
                    image = image.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                // The cache owns the new image and may delete it to make room, which is why image
                // returns a copy. A picture of 64 by 64 costs 16384 bytes, so 2048 of them fit.
                images_.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
            }
            for (const QPointer<QQuickItem>& item : waiting_.take(key))
                if (item)
                    item->update();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return {};
}

void EmojiImageCache::forget(QQuickItem* requester)
{
    // The keys stay even when their lists become empty: the request is still on its way and its
    // answer still fills the cache.
    for (auto& list : waiting_)
        list.removeAll(requester);
}

} // namespace ch
