// The trim rules of the upload sheet: handles that keep their gap and the length cap (dragging
// the other handle along), 100 ms nudges, zoom windows centred on the selection, the time
// formats, and the waveform's bars.

#include "features/soundboard/widgets/SoundTrim.h"

#include <QTest>

using namespace ch::soundtrim;

namespace {

// Fractions such as 0.5 + 1.0 / 30 have no exact binary form, so results are compared with a small
// absolute tolerance.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

// The trim functions take values and return new ones, so the tests need no setup and no event
// loop. Positions are fractions of the clip from 0 to 1, and the clip's length in milliseconds
// turns time rules, such as the five-second cap, into fractions.
class SoundTrimTest : public QObject {
    Q_OBJECT

private slots:
    // A drag moves a handle by pixels / track width * span. A nudge moves it by 100 ms / duration
    // for each step. After that the handle is held inside the clip, 0.01 away from the other one,
    // and the selection is held to five seconds.
    void handles_data()
    {
        QTest::addColumn<QString>("handle");  // "start"/"end" drag by pixels of a 1000 px track, or "nudgeStart"/"nudgeEnd"
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("newStart");
        QTest::addColumn<double>("newEnd");

        // 100 of 1000 px moves the end from 0.5 to 0.6. Five seconds of a 10 s clip is 0.5, so the
        // start follows to 0.1.
        QTest::newRow("end past the cap pulls the start") << "end" << 100.0 << qint64(10000) << 1.0 << 0.0 << 0.5 << 0.1 << 0.6;
        QTest::newRow("start past the cap pulls the end") << "start" << -300.0 << qint64(10000) << 1.0 << 0.5 << 0.9 << 0.2 << 0.7;
        // Five seconds is more than this 3 s clip, so the cap plays no part. The end stops 0.01
        // after the start, at 0.31.
        QTest::newRow("end cannot pass the start") << "end" << -5000.0 << qint64(3000) << 1.0 << 0.3 << 0.6 << 0.3 << 0.31;
        QTest::newRow("start cannot pass the end") << "start" << 5000.0 << qint64(3000) << 1.0 << 0.3 << 0.6 << 0.59 << 0.6;
        QTest::newRow("end held at the clip's end") << "end" << 900.0 << qint64(3000) << 1.0 << 0.0 << 0.5 << 0.0 << 1.0;
        QTest::newRow("start held at the clip's start") << "start" << -900.0 << qint64(3000) << 1.0 << 0.2 << 0.5 << 0.0 << 0.5;
        // With a quarter of the clip in view, 100 px is 0.1 * 0.25 = 0.025 of the clip.
        QTest::newRow("zoomed drag moves less of the clip") << "end" << 100.0 << qint64(3000) << 0.25 << 0.0 << 0.5 << 0.0 << 0.525;
        // The start plus the gap would be 1.005, beyond the clip. The end stays at 1.0 and the
        // start is not pushed back, so the selection is unchanged.
        QTest::newRow("start pinned at the end keeps the gap") << "end" << -10.0 << qint64(3000) << 1.0 << 0.995 << 1.0 << 0.995 << 1.0;
        QTest::newRow("nudge on 3 s moves 1/30") << "nudgeEnd" << 1.0 << qint64(3000) << 1.0 << 0.0 << 0.5 << 0.0 << 0.5 + 1.0 / 30;
        QTest::newRow("nudge start back") << "nudgeStart" << -1.0 << qint64(3000) << 1.0 << 0.5 << 0.9 << 0.5 - 1.0 / 30 << 0.9;
        // 100 ms of 10 s is 0.01. The selection was already at the cap, so both handles move by
        // that amount.
        QTest::newRow("nudge beyond the cap pulls the start") << "nudgeEnd" << 1.0 << qint64(10000) << 1.0 << 0.0 << 0.5 << 0.01 << 0.51;
        // With a length of zero, 100 ms cannot be turned into a fraction, so the selection comes
        // back as it was.
        QTest::newRow("nudge without duration does nothing") << "nudgeEnd" << 1.0 << qint64(0) << 1.0 << 0.2 << 0.4 << 0.2 << 0.4;
    }
    void handles()
    {
        QFETCH(QString, handle);
        QFETCH(double, amount);
        QFETCH(qint64, durationMs);
        QFETCH(double, span);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, newStart);
        QFETCH(double, newEnd);
        const Selection s{start, end};
        Selection out;
        // The amount means pixels for the two drags and a signed number of steps for the nudges.
        // The last branch takes any other name, so a misspelt handle in a row would run as
        // nudgeEnd.
        if (handle == QLatin1String("start"))
            out = dragStart(s, amount, 1000, span, durationMs);
        else if (handle == QLatin1String("end"))
            out = dragEnd(s, amount, 1000, span, durationMs);
        else if (handle == QLatin1String("nudgeStart"))
            out = nudgeStart(s, int(amount), durationMs);
        else
            out = nudgeEnd(s, int(amount), durationMs);
        QVERIFY2(near(out.start, newStart) && near(out.end, newEnd),
                 qPrintable(QStringLiteral("got %1..%2").arg(out.start).arg(out.end)));
    }

    void dragOnAnEmptyTrackIsIgnored()
    {
        // A track of zero or negative width gives no scale from pixels to fractions. The same
        // selection must come back, so the comparison can be exact.
        const Selection s{0.2, 0.4};
        QCOMPARE(dragEnd(s, 50, 0, 1, 3000), s);
        QCOMPARE(dragStart(s, 50, -1, 1, 3000), s);
    }

    void initialSelectionCapsAtFiveSeconds_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<double>("end");
        // The end is 5000 / duration, held at 1. For 12 s that is about 0.417; clips of up to five
        // seconds, and those without a known length, are selected whole.
        QTest::newRow("12 s") << qint64(12000) << 5000.0 / 12000;
        QTest::newRow("6 s") << qint64(6000) << 5000.0 / 6000;
        QTest::newRow("3 s") << qint64(3000) << 1.0;
        QTest::newRow("exactly 5 s") << qint64(5000) << 1.0;
        QTest::newRow("no duration") << qint64(0) << 1.0;
    }
    void initialSelectionCapsAtFiveSeconds()
    {
        QFETCH(qint64, durationMs);
        QFETCH(double, end);
        const Selection s = initialSelection(durationMs);
        QCOMPARE(s.start, 0.0);
        QVERIFY(near(s.end, end));
    }

    void zoomCentresOnTheSelection()
    {
        // The centre is 0.5 and each step halves the window, from 1 to 0.5, 0.25 and 0.125. These
        // are exact in binary, so the windows can be compared without a tolerance.
        const Selection s{0.4, 0.6};
        ZoomWindow w;
        QCOMPARE(zoomFactor(w), 1);
        QVERIFY(!canZoomOut(w));
        w = zoomIn(w, s);
        QCOMPARE(w, (ZoomWindow{0.25, 0.75}));
        w = zoomIn(w, s);
        QCOMPARE(w, (ZoomWindow{0.375, 0.625}));
        w = zoomIn(w, s);
        QCOMPARE(w, (ZoomWindow{0.4375, 0.5625}));
        QCOMPARE(zoomFactor(w), 8);
        QVERIFY(!canZoomIn(w));
        // At factor 8 another zoom in returns the same window, so a caller that skips canZoomIn
        // does no harm.
        QCOMPARE(zoomIn(w, s), w);
        w = zoomOut(w, s);
        QCOMPARE(w, (ZoomWindow{0.375, 0.625}));
        QCOMPARE(zoomFactor(w), 4);
        // Held within the clip at its start.
        QCOMPARE(zoomIn(ZoomWindow{}, Selection{0.0, 0.1}), (ZoomWindow{0.0, 0.5}));
        // The new window is 0.5 wide around 0.975, which would be 0.725..1.225. It is moved back
        // as a whole to 0.5..1.0 and keeps its width.
        QCOMPARE(zoomOut(ZoomWindow{0.75, 1.0}, Selection{0.95, 1.0}), (ZoomWindow{0.5, 1.0}));
    }

    void formats_data()
    {
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Tenths are cut off and not rounded: 65432 ms gives .4, and 999 ms below gives .9 instead
        // of turning into a full second.
        QTest::newRow("minutes") << false << qint64(65432) << "01:05.4";
        QTest::newRow("under a second") << false << qint64(999) << "00:00.9";
        QTest::newRow("zero") << false << qint64(0) << "00:00.0";
        // Minutes run on past 59, as there is no hour part.
        QTest::newRow("long") << false << qint64(6000000) << "100:00.0";
        QTest::newRow("seconds") << true << qint64(5000) << "5.0s";
        QTest::newRow("tenths") << true << qint64(6500) << "6.5s";
        QTest::newRow("negative") << true << qint64(-300) << "0.0s";
        // 2^40 ms is held at the largest 32-bit integer, 2147483647 ms, which reads as 2147483.6
        // seconds.
        QTest::newRow("huge") << true << (qint64(1) << 40) << "2147483.6s";
    }
    void formats()
    {
        QFETCH(bool, seconds);
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(seconds ? formatSec(ms) : formatMs(ms), text);
    }

    void waveformBarsTakeTheHighestPeak()
    {
        // Bar 5 covers peaks 10 and 11. Its value is the higher one, held at 1, and a full bar
        // takes 90 % of the height: 90 of 100, centred with 5 above. A peak of 0.1 gives 9.
        QList<double> peaks(64, 0.1);
        peaks[10] = 0.8;
        peaks[11] = 1.7;  // held at 1
        const auto bars = waveformBars(peaks, 128, 100, {}, {0.0, 0.5});
        QCOMPARE(bars.size(), 32);  // 128 / 4 = 32 bars of two peaks each
        QVERIFY(near(bars[5].height, 90.0));
        QVERIFY(near(bars[5].y, 5.0));
        QVERIFY(near(bars[0].height, 9.0));
        // Each bar has a slot of 4 px and fills 80 % of it, so it is 3.2 wide with 0.4 on either
        // side; bar 1 therefore starts at 4.4.
        QVERIFY(near(bars[0].width, 3.2));
        QVERIFY(near(bars[1].x, 4.4));
        // The selection ends at 0.5, which is the border between bars 15 and 16.
        QVERIFY(bars[15].selected);
        QVERIFY(!bars[16].selected);
    }

    void waveformBarCounts_data()
    {
        QTest::addColumn<int>("peaks");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("bars");
        // The count is width / 4, raised to at least 32 and then held to the number of peaks. So
        // 40 px gives 32 and not 10, and 2000 px gives 100 and not 500.
        QTest::newRow("no peaks") << 0 << 400.0 << 0;
        QTest::newRow("fewer peaks than 32: one bar each") << 10 << 400.0 << 10;
        QTest::newRow("31 peaks") << 31 << 400.0 << 31;
        QTest::newRow("narrow: at least 32") << 5000 << 40.0 << 32;
        QTest::newRow("one bar per 4 px") << 5000 << 480.0 << 120;
        QTest::newRow("never more than the peaks") << 100 << 2000.0 << 100;
    }
    void waveformBarCounts()
    {
        QFETCH(int, peaks);
        QFETCH(double, width);
        QFETCH(int, bars);
        QCOMPARE(int(waveformBars(QList<double>(peaks, 0.5), width, 96, {}, {}).size()), bars);
    }

    void zoomedWaveformShowsOnlyTheWindow()
    {
        // The window holds only the 25 peaks from 50 to 74, yet 32 bars are drawn, so neighbouring
        // bars share peaks. Each must read 1.0, giving 9 of 10 px; a bar that took its peak from
        // outside the window would be lower.
        QList<double> peaks(100, 0.0);
        for (int i = 50; i < 75; ++i)
            peaks[i] = 1.0;
        const auto bars = waveformBars(peaks, 128, 10, {0.5, 0.75}, {0.0, 1.0});
        QCOMPARE(bars.size(), 32);
        for (const WaveBar& b : bars)
            QVERIFY(near(b.height, 9.0));
    }
};

// No window or GUI is involved, so a plain core application is enough.
QTEST_GUILESS_MAIN(SoundTrimTest)
#include "SoundTrimTest.moc"
