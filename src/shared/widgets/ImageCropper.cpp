/*
 * Holds one decoded image that crops are cut from. Setting bytes clears the old image, goes back
 * to Decoding and starts a worker; its finished signal stores the result and moves the status to
 * Ready or Failed. Cropping is synchronous: cropRect() finds the square for the given zoom and
 * pan, and crop() scales and encodes it.
 */
#include "shared/widgets/ImageCropper.h"

#include "shared/widgets/ImageCropMath.h"
#include "shared/widgets/ShapedImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace ch {

ImageCropper::ImageCropper(QObject* parent) : QObject(parent) {}

ImageCropper::~ImageCropper()
{
    if (watcher_) {
        // The worker only reads its own copy of the bytes; let it end on its own.
        watcher_->disconnect(this);
        watcher_->waitForFinished();
    }
}

void ImageCropper::setBytes(const QByteArray& bytes)
{
    // The watcher check lets a first call with empty bytes through; it ends in Failed, because
    // decode() gives a null image for them.
    if (bytes == bytes_ && watcher_)
        return;
    bytes_ = bytes;
    emit bytesChanged();
    image_ = QImage();
    status_ = Status::Decoding;
    emit statusChanged();
    // Deleting the watcher drops the earlier decode's result but does not stop its worker, which
    // goes on with its own copy of the bytes.
    delete watcher_;
    watcher_ = new QFutureWatcher<QImage>(this);
    connect(watcher_, &QFutureWatcher<QImage>::finished, this, [this, watcher = watcher_] {
        if (watcher != watcher_)
            return;
        image_ = watcher->result();
        status_ = image_.isNull() ? Status::Failed : Status::Ready;
        emit statusChanged();
    });
    watcher_->setFuture(QtConcurrent::run([bytes] { return ShapedImage::decode(bytes, maxDecodeSide); }));
}

QRect ImageCropper::cropRect(double zoom, QPointF pan, double viewScale, double maskSide) const
{
    return imagecrop::cropSquare(image_.size(), zoom, pan, viewScale, maskSide);
}

QByteArray ImageCropper::crop(QRect square, int side, bool png) const
{
    return cropImage(image_, square, side, png);
}

double ImageCropper::wheelZoom(double zoom, double scrollY) const
{
    return imagecrop::wheelZoom(zoom, scrollY);
}

QByteArray ImageCropper::cropImage(const QImage& image, QRect square, int side, bool png)
{
    // Only the part within the image is cut: from 100 × 100, a 40 × 40 square at (80, 80) leaves
    // 20 × 20, which is then stretched to `side`.
    const QRect inside = square.intersected(image.rect());
    if (image.isNull() || inside.isEmpty() || side < 1)
        return {};
    QImage out = image.copy(inside).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!png) {
        // JPEG has no transparency: what was transparent turns white rather than black.
        QImage flat(out.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, out);
        painter.end();
        out = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png)
        writer.setQuality(85);
    if (!writer.write(out))
        return {};
    return bytes;
}

} // namespace ch
