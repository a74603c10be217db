/*
 * Shows a mesh drawn into an image and lets mouse, wheel and touch turn and zoom it. Setters and
 * gestures change a copy of inputs_ and hand it to apply, which stores it, signals a moved view
 * and asks for a repaint if the picture would differ. paint keeps the last frame with the painter
 * that drew it and draws anew only when size, pixel ratio or inputs no longer match. A gesture
 * must call beginScale before updateScale, which computes zoom from the value stored there.
 */
#include "shared/widgets/model_3d/CpuModel3dView.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace ch {

CpuModel3dView::CpuModel3dView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Holds because paint covers the whole item with an image that has no alpha channel.
    setOpaquePainting(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void CpuModel3dView::apply(const Model3dFrameInputs& next)
{
    // Both comparisons need the old inputs_, so they precede the assignment; the signal follows
    // it, so handlers read the new values.
    const bool viewMoved = next.yaw != inputs_.yaw || next.pitch != inputs_.pitch || next.zoom != inputs_.zoom
        || next.wireframe != inputs_.wireframe;
    const bool repaint = Model3dPainter(next).shouldRepaint(Model3dPainter(inputs_));
    inputs_ = next;
    if (viewMoved)
        emit viewChanged();
    if (repaint)
        update();
}

void CpuModel3dView::setMesh(const QVariant& mesh)
{
    // A variant that cannot be converted yields a default-constructed MeshPtr, which then replaces
    // the current mesh.
    setMesh(mesh.value<MeshPtr>());
}

void CpuModel3dView::setMesh(MeshPtr mesh)
{
    if (mesh == inputs_.mesh)
        return;
    auto next = inputs_;
    next.mesh = std::move(mesh);
    apply(next);
    emit meshChanged();
}

void CpuModel3dView::setBackground(const QColor& c)
{
    auto next = inputs_;
    next.background = c.rgba();
    // Compared after reduction to 8 bits per channel, so colours differing only below that
    // precision cause no signal.
    if (next.background != inputs_.background) {
        apply(next);
        emit colorsChanged();
    }
}

void CpuModel3dView::setBaseColor(const QColor& c)
{
    auto next = inputs_;
    next.baseColor = c.rgba();
    if (next.baseColor != inputs_.baseColor) {
        apply(next);
        emit colorsChanged();
    }
}

void CpuModel3dView::setWireColor(const QColor& c)
{
    auto next = inputs_;
    next.wireColor = c.rgba();
    if (next.wireColor != inputs_.wireColor) {
        apply(next);
        emit colorsChanged();
    }
}

void CpuModel3dView::setWireframe(bool on)
{
    auto next = inputs_;
    next.wireframe = on;
    // Needs no check of its own: apply compares the inputs and stays silent when nothing changed.
    apply(next);
}

void CpuModel3dView::markInteracted()
{
    // Signals once at most; resetView does not clear the flag.
    if (!interacted_) {
        interacted_ = true;
        emit interactedChanged();
    }
}

void CpuModel3dView::beginScale()
{
    zoomAtScaleStart_ = inputs_.zoom;
}

void CpuModel3dView::updateScale(double dx, double dy, double scale)
{
    markInteracted();
    auto next = inputs_;
    // A drag of 100 pixels adds 1.0 to yaw, which has no limit. Pitch does: from -0.35, dragging
    // down 200 pixels would give -2.35 and stops at -1.5.
    next.yaw += dx * 0.01;
    next.pitch = std::clamp(next.pitch - dy * 0.01, -1.5, 1.5);
    // The scale is relative to the start of the gesture, not to the last step: from zoom 2, scales
    // of 1.5 and then 1.6 give 3 and then 3.2, without compounding.
    next.zoom = std::clamp(zoomAtScaleStart_ * scale, 0.2, 6.0);
    apply(next);
}

void CpuModel3dView::scrollBy(double dy)
{
    markInteracted();
    auto next = inputs_;
    next.zoom = std::clamp(next.zoom - dy * 0.0015, 0.2, 6.0);
    apply(next);
}

void CpuModel3dView::toggleWireframe()
{
    setWireframe(!inputs_.wireframe);
}

void CpuModel3dView::resetView()
{
    auto next = inputs_;
    next.yaw = kStartYaw;
    next.pitch = kStartPitch;
    next.zoom = 1.0;
    apply(next);
}

void CpuModel3dView::paint(QPainter* painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Sized in device pixels to stay sharp: 200 x 100 at a ratio of 1.5 makes a 300 x 150 frame.
    const QSize size(std::max(0, int(std::lround(width() * dpr))), std::max(0, int(std::lround(height() * dpr))));
    if (size.isEmpty())
        return;
    Model3dPainter next(inputs_);
    if (frame_.size() != size || frame_.devicePixelRatio() != dpr || !framePainter_ || next.shouldRepaint(*framePainter_)) {
        if (frame_.size() != size)
            frame_ = QImage(size, QImage::Format_RGB32);
        // Set on each redraw, since a newly made QImage starts with a ratio of 1.
        frame_.setDevicePixelRatio(dpr);
        next.paint(frame_);
        framePainter_ = next;
        ++renderedFrames_;
        emit renderedFramesChanged();
    }
    painter->drawImage(QRectF(0, 0, width(), height()), frame_);
}

void CpuModel3dView::mousePressEvent(QMouseEvent* event)
{
    lastPoint_ = event->position();
    beginScale();
    event->accept();
}

void CpuModel3dView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF delta = event->position() - lastPoint_;
    lastPoint_ = event->position();
    updateScale(delta.x(), delta.y(), 1.0);
    event->accept();
}

void CpuModel3dView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CpuModel3dView::mouseDoubleClickEvent(QMouseEvent* event)
{
    resetView();
    event->accept();
}

// Signs are flipped so that turning up zooms in: one notch gives -100, and scrollBy adds 0.15 to
// the zoom.
void CpuModel3dView::wheelEvent(QWheelEvent* event)
{
    // Touchpads report pixels; a wheel notch (120 eighths of a degree) counts as 100 pixels.
    const double dy = !event->pixelDelta().isNull() ? -event->pixelDelta().y() : -event->angleDelta().y() * 100.0 / 120.0;
    // A purely sideways scroll ends here and does not count as an interaction.
    if (dy != 0)
        scrollBy(dy);
    event->accept();
}

void CpuModel3dView::touchEvent(QTouchEvent* event)
{
    const auto& points = event->points();
    QPointF focal;
    for (const auto& p : points)
        focal += p.position();
    if (!points.isEmpty())
        focal /= double(points.size());
    const double distance = points.size() >= 2 ? QLineF(points[0].position(), points[1].position()).length() : 0.0;
    // A change in finger count moves the mean point by itself: a second finger 100 pixels from the
    // first shifts it by 50, which would turn the model if taken as a drag.
    const bool restart = int(points.size()) != touchPoints_ || event->type() == QEvent::TouchBegin;
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
        touchPoints_ = 0;
        event->accept();
        return;
    }
    if (restart) {
        // A pointer joined or left: the gesture starts again from here.
        touchPoints_ = int(points.size());
        lastPoint_ = focal;
        pinchStartDistance_ = distance;
        beginScale();
        event->accept();
        return;
    }
    const QPointF delta = focal - lastPoint_;
    lastPoint_ = focal;
    // Fingers 100 pixels apart at the start and 150 now give 1.5; the check on the start distance
    // avoids dividing by zero.
    const double scale = (points.size() >= 2 && pinchStartDistance_ > 0) ? distance / pinchStartDistance_ : 1.0;
    updateScale(delta.x(), delta.y(), scale);
    event->accept();
}

} // namespace ch
