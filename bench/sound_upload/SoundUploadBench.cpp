// bench_sound_upload: one repaint of the trim waveform (20,000 peaks on a 480 × 96 canvas, zoomed
// out fully and at 8x) after each drag step of the end handle, through the item's own paint
// routine; min and median of the rounds. Exits non-zero when the median misses 8 ms.
//   build/bench/sound_upload/bench_sound_upload [rounds]
#include "features/soundboard/widgets/SoundTrim.h"
#include "features/soundboard/widgets/WaveformItem.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Drags the end handle across the track in `rounds` steps, repainting after each one.
std::vector<double> dragAndPaint(WaveformItem& item, QImage& canvas, int rounds, soundtrim::ZoomWindow view)
{
    item.setViewStart(view.start);
    item.setViewEnd(view.end);
    soundtrim::Selection selection{0.0, 0.1};
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        selection = soundtrim::dragEnd(selection, 3, canvas.width(), view.span(), 60'000);
        QElapsedTimer t;
        t.start();
        item.setStartFraction(selection.start);
        item.setEndFraction(selection.end);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        item.paint(&painter);
        painter.end();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    QList<qreal> peaks;
    peaks.reserve(20'000);
    for (int i = 0; i < 20'000; ++i)
        peaks.append(QRandomGenerator::global()->bounded(1.0));
    WaveformItem item;
    item.setSize(QSizeF(480, 96));
    item.setPeaks(peaks);
    QImage canvas(480, 96, QImage::Format_ARGB32_Premultiplied);

    bool ok = true;
    for (const auto& [label, view] : {std::pair{"whole clip", soundtrim::ZoomWindow{0, 1}},
                                      std::pair{"zoomed 8x", soundtrim::ZoomWindow{0.4375, 0.5625}}}) {
        const auto ms = dragAndPaint(item, canvas, rounds, view);
        const double med = median(ms);
        std::printf("waveform repaint, 20000 peaks, %s: min %.3f ms, median %.3f ms (goal < 8 ms)\n", label,
                    *std::min_element(ms.begin(), ms.end()), med);
        ok = ok && med < 8.0;
    }
    return ok ? 0 : 1;
}
