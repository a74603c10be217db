#pragma once

#include <QPainterPath>
#include "shared/widgets/PaintedWhileShown.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The speaking ring: twelve waves of 1 px around a circle of radius (shorter side)/2 + 2, moved
// on by `phase` (0…2π, one wave per turn of the phase), drawn as a soft green glow under a 2 px
// green line. The item is the avatar's box grown by kGlowMargin on every side. Repaints only
// when the phase changes.
class WaveRing : public PaintedWhileShown {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)
public:
    // Room around the avatar's box that the item takes for the glow.
    static constexpr qreal kGlowMargin = 8;

    explicit WaveRing(QQuickItem* parent = nullptr);

    qreal phase() const { return phase_; }
    void setPhase(qreal phase);
    void paint(QPainter* painter) override;

    // 161 points for θ = 2πi/160: r = r0 + sin(12θ + phase).
    static QPainterPath ringPath(const QSizeF& size, qreal phase);

signals:
    void phaseChanged();

private:
    qreal phase_ = 0;
};

} // namespace ch
