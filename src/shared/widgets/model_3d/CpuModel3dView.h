#pragma once

#include "shared/widgets/model_3d/Model3dPainter.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The software-drawn model: drag (or one finger) turns it, the wheel and a pinch zoom it, a
// double click resets it. It repaints only when one of the painter's inputs or its size changed.
class CpuModel3dView : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CpuModel3dView)
    // A ch::MeshPtr (as handed out by the loader).
    Q_PROPERTY(QVariant mesh READ mesh WRITE setMesh NOTIFY meshChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor wireColor READ wireColor WRITE setWireColor NOTIFY colorsChanged)
    Q_PROPERTY(double yaw READ yaw NOTIFY viewChanged)
    Q_PROPERTY(double pitch READ pitch NOTIFY viewChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY viewChanged)
    Q_PROPERTY(bool wireframe READ wireframe WRITE setWireframe NOTIFY viewChanged)
    Q_PROPERTY(bool interacted READ interacted NOTIFY interactedChanged)
    Q_PROPERTY(int renderedFrames READ renderedFrames NOTIFY renderedFramesChanged)

public:
    static constexpr double kStartYaw = 0.6;
    static constexpr double kStartPitch = -0.35;

    explicit CpuModel3dView(QQuickItem* parent = nullptr);

    QVariant mesh() const { return QVariant::fromValue(inputs_.mesh); }
    void setMesh(const QVariant& mesh);
    void setMesh(MeshPtr mesh);
    QColor background() const { return QColor::fromRgba(inputs_.background); }
    void setBackground(const QColor& c);
    QColor baseColor() const { return QColor::fromRgba(inputs_.baseColor); }
    void setBaseColor(const QColor& c);
    QColor wireColor() const { return QColor::fromRgba(inputs_.wireColor); }
    void setWireColor(const QColor& c);
    double yaw() const { return inputs_.yaw; }
    double pitch() const { return inputs_.pitch; }
    double zoom() const { return inputs_.zoom; }
    bool wireframe() const { return inputs_.wireframe; }
    void setWireframe(bool on);
    bool interacted() const { return interacted_; }
    int renderedFrames() const { return renderedFrames_; }

    // The gesture handlers: a scale gesture covers a one-pointer drag (scale 1) and a pinch.
    Q_INVOKABLE void beginScale();
    Q_INVOKABLE void updateScale(double dx, double dy, double scale);
    // A wheel turn in logical pixels; positive dy (scrolling down) zooms out.
    Q_INVOKABLE void scrollBy(double dy);
    Q_INVOKABLE void toggleWireframe();
    Q_INVOKABLE void resetView();

    void paint(QPainter* painter) override;

signals:
    void meshChanged();
    void colorsChanged();
    void viewChanged();
    void interactedChanged();
    void renderedFramesChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    void apply(const Model3dFrameInputs& next);
    void markInteracted();

    Model3dFrameInputs inputs_;
    double zoomAtScaleStart_ = 1.0;
    bool interacted_ = false;
    int renderedFrames_ = 0;
    QPointF lastPoint_;
    double pinchStartDistance_ = 0;
    int touchPoints_ = 0;
    // The last frame drawn and what it was drawn from.
    QImage frame_;
    std::optional<Model3dPainter> framePainter_;
};

} // namespace ch
