#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The image of the crop screen: decodes the bytes once on a worker thread, then cuts squares
// out of the decoded image and encodes them (PNG, or JPEG at quality 85 on white).
class ImageCropper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The decoded image's size (0 × 0 until decoded).
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY statusChanged)
public:
    enum class Status { Decoding, Ready, Failed };
    Q_ENUM(Status)
    // Larger images are decoded scaled down to this many pixels on their longer side.
    static constexpr int maxDecodeSide = 4096;

    explicit ImageCropper(QObject* parent = nullptr);
    ~ImageCropper() override;

    QByteArray bytes() const { return bytes_; }
    void setBytes(const QByteArray& bytes);
    Status status() const { return status_; }
    QSize sourceSize() const { return image_.size(); }

    // The square under the mask (see imagecrop::cropSquare) for the decoded image.
    Q_INVOKABLE QRect cropRect(double zoom, QPointF pan, double viewScale, double maskSide) const;
    // That square scaled to `side` × `side` and encoded; empty before decoding or on a failure.
    Q_INVOKABLE QByteArray crop(QRect square, int side, bool png) const;
    Q_INVOKABLE double wheelZoom(double zoom, double scrollY) const;

    // The work behind crop(), for any image.
    static QByteArray cropImage(const QImage& image, QRect square, int side, bool png);

signals:
    void bytesChanged();
    void statusChanged();

private:
    QByteArray bytes_;
    QImage image_;
    Status status_ = Status::Decoding;
    QFutureWatcher<QImage>* watcher_ = nullptr;
};

} // namespace ch
