#pragma once

#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ch {

// Reading a picked image file and cutting the square the user framed (the `ImageFiles`
// singleton of CorvidHall.Widgets).
class ImageFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qint64 maxFileBytes = 20LL * 1024 * 1024;
    static constexpr int maxSide = 12000;
    static constexpr int croppedSide = 512;

    using QObject::QObject;

    // { bytes } of an image file, or { error } with a text for the user: not readable, larger
    // than 20 MB, or not an image (also one whose header claims more than 12000 px a side).
    Q_INVOKABLE QVariantMap readImage(const QUrl& file) const;
    // The square `source` (in the image's pixels) of the image in `bytes`, scaled to 512 × 512
    // and encoded as JPEG (quality 85); empty when the bytes are no image.
    Q_INVOKABLE QByteArray cropSquare(const QByteArray& bytes, const QRectF& source) const;
};

} // namespace ch
