#pragma once

#include "core/media/MediaObjects.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ch {

// Draws the pictures of one video track in the scene graph: each new frame is uploaded once into
// a texture and drawn fitted inside the item (letter-boxed) or cropped to fill it, mirrored on
// request (the own camera). While the track is absent or has sent no picture, `hasFrame` is false
// and the item draws nothing, so the view can show a placeholder. A track that ends while shown
// leaves the item empty.
class VideoTrackItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* track READ track WRITE setTrack NOTIFY trackChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(bool mirror READ mirror WRITE setMirror NOTIFY mirrorChanged)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY hasFrameChanged)
public:
    explicit VideoTrackItem(QQuickItem* parent = nullptr);
    ~VideoTrackItem() override;

    QObject* track() const { return track_.data(); }
    void setTrack(QObject* track);
    bool crop() const { return crop_; }
    void setCrop(bool on);
    bool mirror() const { return mirror_; }
    void setMirror(bool on);
    bool hasFrame() const { return !frame_.isNull(); }
    QSize frameSize() const { return frame_.size(); }
    // Pictures taken from the track since it was set (for measurements).
    int framesShown() const { return framesShown_; }

    // Where a picture of `frame` goes inside `box`, and which part of it is drawn.
    static void place(QSizeF frame, QSizeF box, bool crop, QRectF* target, QRectF* source);

signals:
    void trackChanged();
    void cropChanged();
    void mirrorChanged();
    void hasFrameChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void releaseResources() override;

private:
    void takeFrame();
    void watch(bool on);

    QPointer<media::MediaTrack> track_;
    QMetaObject::Connection frameConnection_;
    bool viewing_ = false;
    QImage frame_;
    bool frameDirty_ = false;
    bool crop_ = false;
    bool mirror_ = false;
    int framesShown_ = 0;
};

} // namespace ch
