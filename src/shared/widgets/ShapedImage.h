#pragma once

#include <QByteArray>
#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include "shared/widgets/PaintedWhileShown.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// Image bytes drawn in a shape: a rectangle, a circle or the superellipse, over a fill colour.
// The bytes are decoded on a worker thread (at most `maxDecodeSide` px on the longer side, with
// a memory cap), so a large or broken image never stalls the window: bytes that do not decode
// draw only the fill, and `hasImage` stays false so the view can show its fallback.
class ShapedImage : public PaintedWhileShown {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    // Cover (fill the box, cut what lies outside) or fit (all of the image inside the box).
    Q_PROPERTY(bool fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(int maxDecodeSide READ maxDecodeSide WRITE setMaxDecodeSide NOTIFY maxDecodeSideChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    // The decoded image's size (0 × 0 without one).
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageChanged)
    // Where the image is drawn inside the box, in item coordinates.
    Q_PROPERTY(QRectF imageRect READ imageRect NOTIFY imageChanged)
public:
    enum class Shape { Rectangle, Circle, Superellipse };
    Q_ENUM(Shape)

    explicit ShapedImage(QQuickItem* parent = nullptr);
    ~ShapedImage() override;

    QByteArray bytes() const { return bytes_; }
    void setBytes(const QByteArray& bytes);
    Shape shape() const { return shape_; }
    void setShape(Shape shape);
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color);
    bool fit() const { return fit_; }
    void setFit(bool fit);
    int maxDecodeSide() const { return maxSide_; }
    void setMaxDecodeSide(int side);
    bool hasImage() const { return !image_.isNull(); }
    QSize imageSize() const { return image_.size(); }
    QRectF imageRect() const;

    void paint(QPainter* painter) override;

    // The decoding the worker thread runs; a null image for bytes that are no image.
    static QImage decode(const QByteArray& bytes, int maxSide);

signals:
    void bytesChanged();
    void shapeChanged();
    void fillColorChanged();
    void fitChanged();
    void maxDecodeSideChanged();
    void imageChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void startDecode();
    QPainterPath clipPath() const;

    QByteArray bytes_;
    Shape shape_ = Shape::Rectangle;
    QColor fill_ = Qt::transparent;
    bool fit_ = false;
    int maxSide_ = 512;
    QImage image_;
    QFutureWatcher<QImage>* watcher_ = nullptr;
    quint64 generation_ = 0;
};

} // namespace ch
