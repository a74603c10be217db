#pragma once

#include <QQuickAsyncImageProvider>
#include <QString>

class QQmlEngine;

namespace ch {

// Previews of the images waiting in the pending tray, served to QML as
// "image://pendingthumbs/<local id>": each is decoded from the picked file at 128 × 128 (cropped
// to fill) on a worker thread, and the newest previews are kept in a cache of bounded size.
class PendingThumbnails final : public QQuickAsyncImageProvider {
public:
    static constexpr int side = 128;
    // Previews kept decoded (64 kB each).
    static constexpr int cachedPreviews = 64;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The address of the entry's preview, drawn from the file at `path`.
    static QString urlFor(const QString& localId, const QString& path);
    static void installOn(QQmlEngine* engine);
    // The preview decoded from the file (null when it is no image); runs on the calling thread.
    static QImage decode(const QString& path);
};

} // namespace ch
