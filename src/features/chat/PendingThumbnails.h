#pragma once

#include <QByteArray>
#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

namespace ch {

// Previews of the images waiting in the pending tray, decoded once at 128 × 128 (cropped to
// fill) from the bytes the upload keeps, served to QML as "image://pendingthumbs/<local id>".
class PendingThumbnails final : public QQuickImageProvider {
public:
    PendingThumbnails();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The address of the entry's preview ("" when the bytes are no image).
    static QString urlFor(const QString& localId, const QByteArray& bytes);
    static void installOn(QQmlEngine* engine);
};

} // namespace ch
