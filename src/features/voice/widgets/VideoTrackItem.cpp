/*
 * Moves pictures from a media track onto the screen in two steps. On the item's side, setTrack and
 * takeFrame keep the latest picture in frame_ and mark it dirty. The scene graph then calls
 * updatePaintNode, which uploads a dirty picture and works out its rectangles with place.
 * Alongside, watch tells the track whether this item is showing it, driven by track changes,
 * visibility and window changes.
 */
#include "features/voice/widgets/VideoTrackItem.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>

namespace ch {

namespace {

// Larger pictures are scaled down before the upload: past this, some drivers refuse the texture.
constexpr int kMaxTextureSide = 4096;

} // namespace

VideoTrackItem::VideoTrackItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
}

VideoTrackItem::~VideoTrackItem()
{
    watch(false);
}

void VideoTrackItem::setTrack(QObject* track)
{
    auto* media = qobject_cast<media::MediaTrack*>(track);
    if (media == track_.data())
        return;
    // The old track must lose its viewer before track_ changes, since watch acts on whatever
    // track_ holds. An object of another type casts to null and so clears the item.
    watch(false);
    track_ = media;
    framesShown_ = 0;
    const bool had = hasFrame();
    frame_ = QImage();
    if (track_) {
        frameConnection_ = connect(track_.data(), &media::MediaTrack::videoFrameChanged, this, &VideoTrackItem::takeFrame);
        // The track going away (it ended while shown) empties the item.
        connect(track_.data(), &QObject::destroyed, this, [this] {
            // track_ is already null here, so watch would return early. Left true, viewing_ would
            // make watch skip registering with the next track.
            viewing_ = false;
            frame_ = QImage();
            emit hasFrameChanged();
            update();
        });
        watch(isVisible() && window());
        // Shows the track's current picture at once instead of waiting for its next one.
        frame_ = track_->videoFrame();
    }
    if (had != hasFrame())
        emit hasFrameChanged();
    frameDirty_ = true;
    update();
    emit trackChanged();
}

void VideoTrackItem::setCrop(bool on)
{
    if (on == crop_)
        return;
    crop_ = on;
    update();
    emit cropChanged();
}

void VideoTrackItem::setMirror(bool on)
{
    if (on == mirror_)
        return;
    mirror_ = on;
    update();
    emit mirrorChanged();
}

// A track makes pictures only while some item on screen shows it.
void VideoTrackItem::watch(bool on)
{
    // Acting only on a change of viewing_ keeps the adds and removes on a track paired, however
    // often visibility and window events repeat.
    if (on == viewing_ || !track_)
        return;
    viewing_ = on;
    if (on)
        track_->addVideoViewer();
    else
        track_->removeVideoViewer();
}

void VideoTrackItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    // A scene change carries the new window in data, null when the item leaves its window.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        watch(isVisible() && (change == ItemSceneChange ? data.window != nullptr : window() != nullptr));
    QQuickItem::itemChange(change, data);
}

void VideoTrackItem::takeFrame()
{
    if (!track_)
        return;
    const bool had = hasFrame();
    frame_ = track_->videoFrame();
    ++framesShown_;
    frameDirty_ = true;
    if (had != hasFrame())
        emit hasFrameChanged();
    update();
}

// Example: a 1600×900 frame in an 800×800 box. Fitted, the scale is 0.5 and the target is 800×450,
// starting 175 down. Cropped, the scale is 0.889 and the source is the middle 900×900, starting
// 350 in, drawn over the whole box. An empty frame or box returns the plain rectangles, which
// avoids dividing by zero.
void VideoTrackItem::place(QSizeF frame, QSizeF box, bool crop, QRectF* target, QRectF* source)
{
    *source = QRectF(QPointF(0, 0), frame);
    *target = QRectF(QPointF(0, 0), box);
    if (frame.isEmpty() || box.isEmpty())
        return;
    const double scale = crop ? std::max(box.width() / frame.width(), box.height() / frame.height())
                              : std::min(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF scaled = frame * scale;
    if (crop) {
        // The middle of the picture, as much as the box shows.
        const QSizeF shown(box.width() / scale, box.height() / scale);
        *source = QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown);
    } else {
        *target = QRectF(QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled);
    }
}

// Runs during scene graph synchronisation, while the GUI thread is blocked, so it reads the
// members without a lock.
QSGNode* VideoTrackItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (frame_.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, so the picture is uploaded even if an earlier node already
        // had it.
        frameDirty_ = true;
    }
    if (frameDirty_) {
        QImage upload = frame_;
        if (upload.width() > kMaxTextureSide || upload.height() > kMaxTextureSide)
            upload = upload.scaled(kMaxTextureSide, kMaxTextureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        node->setTexture(window()->createTextureFromImage(upload));
        frameDirty_ = false;
    }
    // The source rectangle is in texture pixels, so it comes from the uploaded size, which is
    // smaller than the frame's after scaling down.
    const QSizeF textureSize = node->texture()->textureSize();
    QRectF target;
    QRectF source;
    place(textureSize, size(), crop_, &target, &source);
    node->setRect(target);
    node->setSourceRect(source);
    node->setTextureCoordinatesTransform(mirror_ ? QSGImageNode::MirrorHorizontally : QSGImageNode::NoTransform);
    return node;
}

void VideoTrackItem::releaseResources()
{
    frameDirty_ = true;
}

} // namespace ch
