/*
 * Each setter stores its input, emits the notify signal and calls update(), which only schedules a
 * repaint. The bar geometry is not cached: paint() works it out afresh through
 * soundtrim::waveformBars from the peaks, the item size and the two ranges.
 */
#include "features/soundboard/widgets/WaveformItem.h"

#include "features/soundboard/widgets/SoundTrim.h"

#include <QPainter>

namespace ch {
namespace {

const QColor kSelected(0xFF7C4DFF);
const QColor kOutside(0xFF4F545C);

} // namespace

WaveformItem::WaveformItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void WaveformItem::setPeaks(const QList<qreal>& peaks)
{
    // The same shared list is no change; a different list repaints even with equal values.
    if (peaks.constData() == peaks_.constData() && peaks.size() == peaks_.size())
        return;
    peaks_ = peaks;
    emit peaksChanged();
    update();
}

// field refers to one of the four range members, so one rangeChanged serves them all. Values are
// stored as given, without clamping or ordering.
void WaveformItem::setValue(double& field, double v)
{
    if (field == v)
        return;
    field = v;
    emit rangeChanged();
    update();
}

void WaveformItem::setStartFraction(double v) { setValue(start_, v); }
void WaveformItem::setEndFraction(double v) { setValue(end_, v); }
void WaveformItem::setViewStart(double v) { setValue(viewStart_, v); }
void WaveformItem::setViewEnd(double v) { setValue(viewEnd_, v); }

void WaveformItem::paint(QPainter* painter)
{
    const auto bars = soundtrim::waveformBars(peaks_, width(), height(), {viewStart_, viewEnd_}, {start_, end_});
    // Leaves only the fill; the painter's default pen would outline each bar.
    painter->setPen(Qt::NoPen);
    for (const soundtrim::WaveBar& bar : bars) {
        painter->setBrush(bar.selected ? kSelected : kOutside);
        painter->drawRoundedRect(QRectF(bar.x, bar.y, bar.width, bar.height), 2, 2);
    }
}

} // namespace ch
