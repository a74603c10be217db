/*
 * Draws a strip of rounded bars whose heights come from a list of numbers, with the played part in
 * another colour. The setters store a value, signal it and ask for a repaint. paint works from the
 * stored state alone and picks one of two layouts, each with its own rule for turning progress
 * into a count of lit bars.
 */
#include "shared/widgets/message_views/WaveformBars.h"

#include <QPainter>

#include <cmath>

namespace ch {

namespace {
const QColor active(0xFF7C4DFF);
const QColor inactive(0xFF4F545C);
} // namespace

WaveformBars::WaveformBars(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void WaveformBars::setBars(const QVariantList& bars)
{
    bars_ = bars;
    emit barsChanged();
    update();
}

void WaveformBars::setProgress(double progress)
{
    // Clamping comes before the comparison, so 1.2 followed by 1.5 signals once, and the played
    // counts stay within 0..n.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_)
        return;
    progress_ = progress;
    emit progressChanged();
    update();
}

void WaveformBars::setAudioStyle(bool audioStyle)
{
    if (audioStyle == audioStyle_)
        return;
    audioStyle_ = audioStyle;
    emit barsChanged();
    update();
}

int WaveformBars::playedVoiceBars(int n, double progress)
{
    // Rounds to the nearest bar: of 10 bars, progress 0.04 lights none and 0.06 lights one.
    return int(std::lround(n * progress));
}

// Of 10 bars, progress 0.25 lights floor(2.5) + 1 = 3; at 1.0 the sum is 11 and min brings it back
// to 10.
int WaveformBars::playedAudioBars(int n, double progress)
{
    // Every bar up to and including the one playback is in: at the start the first is lit.
    return std::min(n, int(std::floor(n * progress)) + 1);
}

void WaveformBars::paint(QPainter* p)
{
    const int n = int(bars_.size());
    if (n == 0)
        return;
    const double w = width();
    const double h = height();
    p->setPen(Qt::NoPen);
    if (audioStyle_) {
        const double slot = w / n;
        const double gap = 0.18 * slot;
        const double barWidth = std::clamp(slot - gap, 1.0, 12.0);
        const int played = playedAudioBars(n, progress_);
        for (int i = 0; i < n; ++i) {
            const double bh = std::max(bars_[i].toDouble() * h, 3.0);
            p->setBrush(i < played ? active : inactive);
            p->drawRoundedRect(QRectF(i * slot + gap / 2, (h - bh) / 2, barWidth, bh), 2, 2);
        }
        return;
    }
    // 20 bars in 100 pixels get (100 - 38) / 20 = 3.1 each. The inner max keeps the upper bound
    // from falling below the lower one in an item narrower than a pixel, which std::clamp does not
    // allow.
    const double b = std::clamp((w - (n - 1) * 2.0) / n, 1.0, std::max(1.0, w));
    const int played = playedVoiceBars(n, progress_);
    for (int i = 0; i < n; ++i) {
        const double raw = std::clamp(bars_[i].toDouble(), 0.0, 1.0) * h;
        const double bh = std::clamp(raw, 2.0, h);
        p->setBrush(i < played ? active : inactive);
        p->drawRoundedRect(QRectF(i * (b + 2), h / 2 - bh / 2, b, bh), 1, 1);
    }
}

} // namespace ch
