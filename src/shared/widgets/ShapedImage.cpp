/*
 * Decodes image bytes on a worker thread and paints the result clipped to a shape. A change of
 * bytes or decode limit starts a new decode, whose finished signal stores the image, announces it
 * and asks for a repaint; until then the earlier image stays. A generation counter lets only the
 * latest decode deliver. Shape, fill and fit only repaint, since the decoded image does not depend
 * on them.
 */
#include "shared/widgets/ShapedImage.h"

#include "shared/widgets/SuperellipsePath.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

namespace ch {

ShapedImage::ShapedImage(QQuickItem* parent) : PaintedWhileShown(parent)
{
    setAntialiasing(true);
}

ShapedImage::~ShapedImage()
{
    if (watcher_)
        watcher_->disconnect(this);
}

void ShapedImage::setBytes(const QByteArray& bytes)
{
    if (bytes == bytes_)
        return;
    bytes_ = bytes;
    emit bytesChanged();
    startDecode();
}

void ShapedImage::setShape(Shape shape)
{
    if (shape == shape_)
        return;
    shape_ = shape;
    emit shapeChanged();
    update();
}

void ShapedImage::setFillColor(const QColor& color)
{
    if (color == fill_)
        return;
    fill_ = color;
    emit fillColorChanged();
    update();
}

void ShapedImage::setFit(bool fit)
{
    if (fit == fit_)
        return;
    fit_ = fit;
    emit fitChanged();
    // imageRect depends on `fit` and is announced by this signal.
    emit imageChanged();
    update();
}

void ShapedImage::setMaxDecodeSide(int side)
{
    if (side == maxSide_ || side <= 0)
        return;
    maxSide_ = side;
    emit maxDecodeSideChanged();
    startDecode();
}

QImage ShapedImage::decode(const QByteArray& bytes, int maxSide)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(256);  // MB: a forged header cannot make it allocate more
    const QSize full = reader.size();
    // Scaled while reading: 1024 × 512 with maxSide 512 comes out as 512 × 256. The bound is the
    // same for both sides, so it still holds after a quarter turn by the auto-transform.
    if (full.isValid() && (full.width() > maxSide || full.height() > maxSide))
        reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ShapedImage::startDecode()
{
    // Counted up before the empty check, so that clearing the bytes also discards a decode still
    // running.
    const quint64 generation = ++generation_;
    if (bytes_.isEmpty()) {
        if (!image_.isNull()) {
            image_ = QImage();
            emit imageChanged();
            update();
        }
        return;
    }
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (watcher_ == watcher)
            watcher_ = nullptr;
        // Example: bytes A start generation 1, bytes B generation 2; when A finishes, 1 differs
        // from 2 and its image is dropped.
        if (generation != generation_)
            return;
        image_ = watcher->result();
        emit imageChanged();
        update();
    });
    watcher_ = watcher;
    watcher->setFuture(QtConcurrent::run(&ShapedImage::decode, bytes_, maxSide_));
}

QRectF ShapedImage::imageRect() const
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return {};
    const QSizeF box(width(), height());
    // A 200 × 100 image in a 100 × 100 box: fit gives 100 × 50 at (0, 25), cover gives 200 × 100
    // at (-50, 0), whose overhang the clip path cuts off.
    const QSizeF scaled = QSizeF(image_.size()).scaled(box, fit_ ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled);
}

QPainterPath ShapedImage::clipPath() const
{
    QPainterPath path;
    const QRectF box(0, 0, width(), height());
    switch (shape_) {
    case Shape::Rectangle:
        path.addRect(box);
        break;
    case Shape::Circle:
        path.addEllipse(box);
        break;
    case Shape::Superellipse:
        path = superellipsePath(box.size());
        break;
    }
    return path;
}

void ShapedImage::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath path = clipPath();
    if (fill_.alpha() > 0)
        painter->fillPath(path, fill_);
    if (image_.isNull())
        return;
    // The fill is already down, so it shows through transparent parts of the image and wherever a
    // fitted image leaves the shape uncovered.
    painter->setClipPath(path);
    painter->drawImage(imageRect(), image_);
}

void ShapedImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // imageRect follows the size; a mere move leaves it as it was.
    if (newGeometry.size() != oldGeometry.size())
        emit imageChanged();
}

} // namespace ch
