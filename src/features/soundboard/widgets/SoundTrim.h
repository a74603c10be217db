#pragma once

#include <QList>
#include <QString>

namespace ch::soundtrim {

// The longest clip a sound may keep, and the closest the two trim handles may come (a fraction
// of the clip).
constexpr qint64 kMaxDurationMs = 5000;
constexpr double kMinGap = 0.01;
constexpr qint64 kNudgeMs = 100;
// Zoom spans run 1, 1/2, 1/4, 1/8.
constexpr double kMinSpan = 0.125;

// The part of the clip that becomes the sound, as fractions of the analysed duration.
struct Selection {
    double start = 0.0;
    double end = 1.0;
    bool operator==(const Selection&) const = default;
};

// The part of the clip the waveform shows.
struct ZoomWindow {
    double start = 0.0;
    double end = 1.0;
    double span() const { return end - start; }
    bool operator==(const ZoomWindow&) const = default;
};

// The first selection after an analysis: the whole clip, or its first `maxMs` when it is longer.
Selection initialSelection(qint64 durationMs, qint64 maxMs = kMaxDurationMs);

// Moving one handle by `delta` (a fraction of the clip). The handles never come closer than
// kMinGap; a selection longer than `maxMs` drags the other handle along.
Selection moveStart(Selection s, double delta, qint64 durationMs, qint64 maxMs = kMaxDurationMs);
Selection moveEnd(Selection s, double delta, qint64 durationMs, qint64 maxMs = kMaxDurationMs);

// A horizontal drag of `dx` pixels on a track `width` wide that shows `span` of the clip; the
// selection unchanged when the width is not positive.
Selection dragStart(Selection s, double dx, double width, double span, qint64 durationMs, qint64 maxMs = kMaxDurationMs);
Selection dragEnd(Selection s, double dx, double width, double span, qint64 durationMs, qint64 maxMs = kMaxDurationMs);

// One 100 ms step (direction -1 or +1); unchanged when the duration is not positive.
Selection nudgeStart(Selection s, int direction, qint64 durationMs, qint64 maxMs = kMaxDurationMs);
Selection nudgeEnd(Selection s, int direction, qint64 durationMs, qint64 maxMs = kMaxDurationMs);

// Halving or doubling the window around the middle of the selection, held inside the clip;
// unchanged once the span is at its limit.
ZoomWindow zoomIn(ZoomWindow w, Selection s);
ZoomWindow zoomOut(ZoomWindow w, Selection s);
inline bool canZoomIn(const ZoomWindow& w) { return w.span() > kMinSpan; }
inline bool canZoomOut(const ZoomWindow& w) { return w.span() < 1.0; }
// The factor shown beside the zoom buttons: 1 ÷ span, rounded, 1..8.
int zoomFactor(const ZoomWindow& w);

// The milliseconds of a fraction of the clip, rounded.
qint64 fractionToMs(double fraction, qint64 durationMs);

// "01:05.4": minutes (at least two digits), seconds, tenths.
QString formatMs(qint64 ms);
// "5.0s": seconds with one decimal; negative values count as 0.
QString formatSec(qint64 ms);

// One bar of the waveform: where it stands on a canvas and whether it lies in the selection.
struct WaveBar {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool selected = false;
};

// The bars of a waveform canvas `width` × `height` showing `view` of the clip: about one bar per
// 4 px, at least 32 and never more than there are peaks; each bar is the highest peak it covers.
QList<WaveBar> waveformBars(const QList<double>& peaks, double width, double height, ZoomWindow view,
                            Selection selection);

} // namespace ch::soundtrim
