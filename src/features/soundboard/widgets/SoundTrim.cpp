/*
 * Does the arithmetic of a clip trimmer: selection, zoom window, time texts and waveform bars.
 * Positions are fractions of the clip from 0 to 1; pixels and milliseconds are converted to
 * fractions first. Drags and nudges end in moveStart or moveEnd, which keep the minimum gap and
 * the longest allowed length. The functions hold no state and return new values for the caller to
 * keep.
 */
#include "features/soundboard/widgets/SoundTrim.h"

#include <algorithm>
#include <cmath>

namespace ch::soundtrim {
namespace {

// The longest selection as a fraction of the clip; a clip under 1 ms counts as 1 ms.
double longest(qint64 durationMs, qint64 maxMs)
{
    return double(maxMs) / double(std::max<qint64>(durationMs, 1));
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The window of `span` centred on the selection's middle, held within the clip.
ZoomWindow centred(double span, Selection s)
{
    const double middle = (s.start + s.end) / 2.0;
    // Near an edge the window shifts instead of shrinking: span 0.5 around a selection 0.8..1.0
    // would start at 0.65 but is held at 0.5. The inner max keeps the upper bound from falling
    // below 0.
    const double start = std::clamp(middle - span / 2.0, 0.0, std::max(0.0, 1.0 - span));
    return {start, std::min(start + span, 1.0)};
}

} // namespace

Selection initialSelection(qint64 durationMs, qint64 maxMs)
{
    if (durationMs > 0 && durationMs > maxMs)
        return {0.0, double(maxMs) / double(durationMs)};
    // A 20000 ms clip with a 5000 ms limit starts as 0..0.25; a clip that fits, or one of unknown
    // length, is selected whole.
    return {0.0, 1.0};
}

Selection moveEnd(Selection s, double delta, qint64 durationMs, qint64 maxMs)
{
    const double limit = longest(durationMs, maxMs);
    // min/max rather than clamp: the lower bound may pass 1 when the start sits at the very end.
    const double end = std::min(std::max(s.end + delta, s.start + kMinGap), 1.0);
    double start = s.start;
    // Too long a selection pulls the other handle along: with a limit of 0.25, moving the end of
    // 0..0.25 by 0.1 gives 0.1..0.35.
    if (end - start > limit)
        start = end - limit;
    return {clamp01(start), end};
}

Selection moveStart(Selection s, double delta, qint64 durationMs, qint64 maxMs)
{
    const double limit = longest(durationMs, maxMs);
    // The gap is applied before the bound at 0, so the start cannot go negative when the end lies
    // very near the beginning.
    const double start = std::max(std::min(s.start + delta, s.end - kMinGap), 0.0);
    double end = s.end;
    if (end - start > limit)
        end = start + limit;
    return {start, clamp01(end)};
}

Selection dragStart(Selection s, double dx, double width, double span, qint64 durationMs, qint64 maxMs)
{
    // Written as a negation so that NaN is refused along with zero and negative widths.
    if (!(width > 0))
        return s;
    // Scaled by the visible span, so the handle follows the pointer at any zoom: 40 of 400 pixels
    // at span 0.25 move it by 0.025 of the clip.
    return moveStart(s, dx / width * span, durationMs, maxMs);
}

Selection dragEnd(Selection s, double dx, double width, double span, qint64 durationMs, qint64 maxMs)
{
    if (!(width > 0))
        return s;
    return moveEnd(s, dx / width * span, durationMs, maxMs);
}

Selection nudgeStart(Selection s, int direction, qint64 durationMs, qint64 maxMs)
{
    // Without a known length a step in milliseconds has no fraction, and zero would be a divisor.
    if (durationMs <= 0)
        return s;
    return moveStart(s, direction * double(kNudgeMs) / double(durationMs), durationMs, maxMs);
}

Selection nudgeEnd(Selection s, int direction, qint64 durationMs, qint64 maxMs)
{
    if (durationMs <= 0)
        return s;
    return moveEnd(s, direction * double(kNudgeMs) / double(durationMs), durationMs, maxMs);
}

ZoomWindow zoomIn(ZoomWindow w, Selection s)
{
    if (!canZoomIn(w))
        return w;
    // Centres on the selection, not on the previous window, so zooming brings the selection back
    // into view.
    return centred(w.span() / 2.0, s);
}

ZoomWindow zoomOut(ZoomWindow w, Selection s)
{
    if (!canZoomOut(w))
        return w;
    return centred(std::min(w.span() * 2.0, 1.0), s);
}

int zoomFactor(const ZoomWindow& w)
{
    const double span = w.span();
    // An empty or invalid window counts as the closest zoom and avoids the division; span 0.25
    // gives 4.
    if (!(span > 0))
        return 8;
    return std::clamp(int(std::lround(1.0 / span)), 1, 8);
}

qint64 fractionToMs(double fraction, qint64 durationMs)
{
    return std::llround(fraction * double(durationMs));
}

QString formatMs(qint64 ms)
{
    // Tenths are cut off, not rounded: 83450 ms gives 01:23.4. Minutes run on past 59.
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg((ms % 1000) / 100);
}

QString formatSec(qint64 ms)
{
    const qint64 held = std::clamp<qint64>(ms, 0, qint64(1) << 31);
    // Rounded to a tenth, unlike formatMs: 5260 ms gives 5.3s.
    return QString::number(double(held) / 1000.0, 'f', 1) + QLatin1Char('s');
}

QList<WaveBar> waveformBars(const QList<double>& peaks, double width, double height, ZoomWindow view,
                            Selection selection)
{
    const qsizetype total = peaks.size();
    if (total == 0 || !(width > 0))
        return {};
    // At least 32 bars, but never more bars than peaks: a short analysis gets one bar per peak.
    const qsizetype bars = std::min<qsizetype>(std::max<qsizetype>(qsizetype(width / 4.0), 32), total);
    const double span = view.span();
    const double slot = width / double(bars);
    QList<WaveBar> out;
    out.reserve(bars);
    for (qsizetype i = 0; i < bars; ++i) {
        const double r = view.start + double(i) / double(bars) * span;
        const qsizetype from = std::clamp<qsizetype>(qsizetype(std::floor(r * double(total))), 0, total - 1);
        const double next = view.start + double(i + 1) / double(bars) * span;
        // Floor and ceil make a bar take in each peak it touches. Since from is at most total - 1,
        // from + 1 is a valid lower bound, and a bar narrower than one peak still reads one. With
        // 1000 peaks, 50 bars and the full view, bar 0 reads peaks 0 to 19.
        const qsizetype to = std::clamp<qsizetype>(qsizetype(std::ceil(next * double(total))), from + 1, total);
        double value = 0.0;
        // Takes the loudest peak, not the mean, so short hits stay visible.
        for (qsizetype p = from; p < to; ++p)
            value = std::max(value, peaks[p]);
        value = clamp01(value);
        const double h = value * height * 0.9;
        // A bar fills 80 % of its slot and at most 90 % of the height, centred both ways. Its left
        // edge alone decides whether it counts as selected.
        out.append(WaveBar{double(i) * slot + slot * 0.1, (height - h) / 2.0, slot * 0.8, h,
                           selection.start <= r && r < selection.end});
    }
    return out;
}

} // namespace ch::soundtrim
