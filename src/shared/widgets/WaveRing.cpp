#include "shared/widgets/WaveRing.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace ch {

WaveRing::WaveRing(QQuickItem* parent) : PaintedWhileShown(parent)
{
    setAntialiasing(true);
}

void WaveRing::setPhase(qreal phase)
{
    if (phase == phase_)
        return;
    phase_ = phase;
    emit phaseChanged();
    update();
}

QPainterPath WaveRing::ringPath(const QSizeF& size, qreal phase)
{
    const qreal r0 = std::min(size.width(), size.height()) / 2 + 2;
    QPainterPath path;
    for (int i = 0; i <= 160; ++i) {
        const qreal theta = 2 * std::numbers::pi * i / 160;
        const qreal r = r0 + std::sin(12 * theta + phase);
        const QPointF point(size.width() / 2 + r * std::cos(theta), size.height() / 2 + r * std::sin(theta));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void WaveRing::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The item is larger than the avatar by kGlowMargin on each side, so the glow is not cut.
    const QPainterPath path = ringPath(QSizeF(width() - 2 * kGlowMargin, height() - 2 * kGlowMargin), phase_)
                                  .translated(kGlowMargin, kGlowMargin);
    const QColor green(0x00, 0xE6, 0x76);
    // The glow: widening strokes of falling strength stand in for a blur of sigma 4.
    for (const auto& [w, alpha] : {std::pair{9.0, 0.10}, std::pair{6.5, 0.18}, std::pair{3.5, 0.5}}) {
        QColor glow = green;
        glow.setAlphaF(alpha);
        painter->strokePath(path, QPen(glow, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter->strokePath(path, QPen(green, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace ch
