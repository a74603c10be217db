// The real engine's audio around a call, without a media server: the echo canceller fed with
// what the playout plays (a far-end signal played and captured back through a simulated echo
// path, the residual measured), the playout's mixing, and devices changed mid-call on the
// private sound server of the test scripts (null sinks and sources added and removed).
#include "support/TaskRunner.h"
#include "core/media/qt/AudioPlayout.h"
#include "core/media/qt/MicrophoneCapture.h"
#include "platform/media_engine/EngineObjects.h"

#include <QMediaDevices>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <deque>
#include <random>

using namespace ch;
using namespace ch::media;

namespace {

// Speech-like far end: a few harmonics whose loudness comes and goes, over a little noise.
class FarEnd {
public:
    void next(std::vector<int16_t>& stereo)
    {
        stereo.resize(size_t(AudioPlayout::kFrame) * 2);
        for (int i = 0; i < AudioPlayout::kFrame; ++i, ++n_) {
            const double t = double(n_) / AudioPlayout::kRate;
            const double envelope = 0.55 + 0.45 * std::sin(2 * M_PI * 2.3 * t);
            double v = 0;
            for (int h = 1; h <= 5; ++h)
                v += std::sin(2 * M_PI * 180 * h * t + h) / h;
            v = 5000 * envelope * v + noise_(rng_);
            const auto s = int16_t(std::clamp(v, -32767.0, 32767.0));
            stereo[size_t(2 * i)] = s;
            stereo[size_t(2 * i + 1)] = s;
        }
    }

private:
    long n_ = 0;
    std::mt19937 rng_{7};
    std::normal_distribution<double> noise_{0.0, 300.0};
};

double power(const int16_t* s, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return sum / n;
}

// Plays `seconds` of far end through `playout` and captures it back through an echo path
// (delay, attenuation) into `capture`; answers the echo return loss enhancement in dB over the
// last two seconds.
double runEchoPath(AudioPlayout& playout, MicrophoneCapture& capture, int seconds, int delayMs, double gain)
{
    auto stream = playout.addStream();
    FarEnd far;
    std::vector<int16_t> stereo;
    std::deque<int16_t> path(size_t(delayMs * AudioPlayout::kRate / 1000), 0);
    std::vector<int16_t> mic(MicrophoneCapture::kFrame);
    double echoPower = 0;
    double residualPower = 0;
    const int frames = seconds * 100;
    for (int f = 0; f < frames; ++f) {
        far.next(stereo);
        stream->push(stereo.data(), AudioPlayout::kFrame);
        const std::vector<int16_t>& played = playout.mixNextFrame();
        for (int i = 0; i < MicrophoneCapture::kFrame; ++i) {
            path.push_back(played[size_t(2 * i)]);
            mic[size_t(i)] = int16_t(std::lround(path.front() * gain));
            path.pop_front();
        }
        const double before = power(mic.data(), MicrophoneCapture::kFrame);
        capture.pushFrame(mic.data());
        if (f >= frames - 200) {
            echoPower += before;
            residualPower += power(mic.data(), MicrophoneCapture::kFrame);
        }
    }
    return 10 * std::log10(echoPower / std::max(residualPower, 1e-9));
}

AudioCaptureOptions echoOnly()
{
    AudioCaptureOptions o;
    o.echoCancellation = true;
    o.noiseSuppression = false;
    o.autoGainControl = false;
    o.highPassFilter = false;
    return o;
}

// pactl of the private sound server; false when there is none.
bool pactl(const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

bool hasOutput(const QString& id)
{
    for (const QAudioDevice& d : QMediaDevices::audioOutputs())
        if (QString::fromUtf8(d.id()) == id)
            return true;
    return false;
}

bool hasInput(const QString& id)
{
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (QString::fromUtf8(d.id()) == id)
            return true;
    return false;
}

} // namespace

class RealAudioTest : public QObject {
    Q_OBJECT
private slots:
    void echoIsRemovedWhenThePlayedAudioIsHeard_data();
    void echoIsRemovedWhenThePlayedAudioIsHeard();
    void playoutMixesWithVolumesAndClips();
    void aFullStreamKeepsItsNewestAudio();
    void outputChangesMidCallMoveEveryoneAndARemovedOneFallsBack();
    void inputChangesMidCallMoveTheRunningCapture();
    void cleanupTestCase();
};

void RealAudioTest::echoIsRemovedWhenThePlayedAudioIsHeard_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<double>("gain");
    QTest::newRow("60 ms, -6 dB") << 60 << 0.5;
    QTest::newRow("120 ms, -3 dB") << 120 << 0.7;
}

void RealAudioTest::echoIsRemovedWhenThePlayedAudioIsHeard()
{
    QFETCH(int, delayMs);
    QFETCH(double, gain);
    // The canceller hears the playout's render stream: the echo goes.
    AudioPlayout playout(AudioPlayout::Output::None);
    MicrophoneCapture capture(echoOnly(), MicrophoneCapture::Input::PushedFrames, &playout);
    const double erle = runEchoPath(playout, capture, 8, delayMs, gain);
    qInfo("echo return loss enhancement %.1f dB", erle);
    QVERIFY2(erle >= 20, qPrintable(QString::number(erle)));

    // A canceller that hears another playout (nothing of what comes back) removes next to nothing.
    AudioPlayout other(AudioPlayout::Output::None);
    AudioPlayout played(AudioPlayout::Output::None);
    MicrophoneCapture deaf(echoOnly(), MicrophoneCapture::Input::PushedFrames, &other);
    const double without = runEchoPath(played, deaf, 4, delayMs, gain);
    QVERIFY2(without < 6, qPrintable(QString::number(without)));
}

void RealAudioTest::playoutMixesWithVolumesAndClips()
{
    AudioPlayout playout(AudioPlayout::Output::None);
    std::vector<int16_t> rendered;
    const int listener = playout.addRenderListener([&rendered](const int16_t* f, int n, int ch) { rendered.assign(f, f + n * ch); });
    auto a = playout.addStream();
    auto b = playout.addStream();
    std::vector<int16_t> loud(size_t(AudioPlayout::kFrame) * 2, 20000);
    std::vector<int16_t> quiet(size_t(AudioPlayout::kFrame) * 2, 1000);
    a->push(loud.data(), AudioPlayout::kFrame);
    b->push(quiet.data(), AudioPlayout::kFrame);
    b->volume = 2.0;
    const auto& first = playout.mixNextFrame();
    QCOMPARE(first[0], int16_t(22000));
    QCOMPARE(rendered, first); // the canceller hears exactly what is played
    a->push(loud.data(), AudioPlayout::kFrame);
    b->push(loud.data(), AudioPlayout::kFrame);
    QCOMPARE(playout.mixNextFrame()[5], int16_t(32767)); // clipped, not wrapped
    // Deafened: drained unheard, so it resumes in time afterwards.
    a->enabled = false;
    b.reset();
    a->push(loud.data(), AudioPlayout::kFrame);
    QCOMPARE(playout.mixNextFrame()[0], int16_t(0));
    QCOMPARE(a->queuedMs(), 0);
    // A starved stream plays silence.
    a->enabled = true;
    QCOMPARE(playout.mixNextFrame()[0], int16_t(0));
    playout.removeRenderListener(listener);
}

void RealAudioTest::aFullStreamKeepsItsNewestAudio()
{
    AudioPlayout playout(AudioPlayout::Output::None);
    auto s = playout.addStream();
    std::vector<int16_t> frame(size_t(AudioPlayout::kFrame) * 2);
    for (int i = 0; i < 50; ++i) { // half a second arrives at once
        std::fill(frame.begin(), frame.end(), int16_t(i));
        s->push(frame.data(), AudioPlayout::kFrame);
    }
    QCOMPARE(s->queuedMs(), qsizetype(AudioPlayout::kMaxQueueMs));
    QCOMPARE(s->droppedMs(), 500 - AudioPlayout::kMaxQueueMs);
    QCOMPARE(playout.mixNextFrame()[0], int16_t(50 - AudioPlayout::kMaxQueueMs / 10));
}

void RealAudioTest::outputChangesMidCallMoveEveryoneAndARemovedOneFallsBack()
{
    if (QMediaDevices::audioOutputs().isEmpty() || !pactl({QStringLiteral("info")}))
        QSKIP("no private sound server (the test script starts one)");
    QString module;
    QVERIFY(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=corvidhall_second_sink")},
                  &module));
    QMediaDevices watch;
    QTRY_VERIFY_WITH_TIMEOUT(hasOutput(QStringLiteral("corvidhall_second_sink")), 5000);

    AudioPlayout playout(AudioPlayout::Output::Device);
    auto alice = playout.addStream();
    auto bob = playout.addStream();
    const QString first = playout.openDeviceId();
    QVERIFY(!first.isEmpty());
    // Both keep talking, 10 ms at a time.
    std::vector<int16_t> frame(size_t(AudioPlayout::kFrame) * 2, 500);
    QTimer talk;
    connect(&talk, &QTimer::timeout, this, [&] {
        alice->push(frame.data(), AudioPlayout::kFrame);
        bob->push(frame.data(), AudioPlayout::kFrame);
    });
    talk.start(10);
    // Once playing, the output takes every frame at its pace: nothing is dropped within a second.
    // A fresh PulseAudio output here can take seconds to settle, so a few seconds are watched.
    auto playsSteadily = [&] {
        for (int window = 0; window < 4; ++window) {
            QTest::qWait(500);
            const int dropped = alice->droppedMs();
            const qint64 played = playout.framesPlayed();
            QTest::qWait(1000);
            const qint64 rate = playout.framesPlayed() - played;
            qInfo("%lld frames in a second, %d ms dropped meanwhile", qlonglong(rate), alice->droppedMs() - dropped);
            if (alice->droppedMs() == dropped && rate >= 90 && rate <= 110)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(playout.framesPlayed() > 20, 3000);
    QVERIFY(playsSteadily());

    QSignalSpy moved(&playout, &AudioPlayout::outputChanged);
    playout.setOutputDevice(QStringLiteral("corvidhall_second_sink"));
    QTRY_COMPARE(playout.openDeviceId(), QStringLiteral("corvidhall_second_sink"));
    QCOMPARE(moved.count(), 1);
    // (Qt's PulseAudio output opened on a second null sink after one played on the first takes
    // nothing on this machine, whoever opens it; a second sink opened first plays. So the play
    // itself is measured after the fall-back below.)

    // The device goes away during the call: the playout moves to the default one and goes on.
    QVERIFY(pactl({QStringLiteral("unload-module"), module}));
    QTRY_VERIFY_WITH_TIMEOUT(playout.openDeviceId() != QStringLiteral("corvidhall_second_sink"), 5000);
    QVERIFY(!playout.openDeviceId().isEmpty());
    QVERIFY(playsSteadily());
    QVERIFY(playout.latencyMs() <= 80);
    QCOMPARE(moved.count(), 2);
}

void RealAudioTest::inputChangesMidCallMoveTheRunningCapture()
{
    if (QMediaDevices::audioInputs().isEmpty() || !pactl({QStringLiteral("info")}))
        QSKIP("no private sound server (the test script starts one)");
    QString module;
    QVERIFY(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                   QStringLiteral("source_name=corvidhall_second_source")},
                  &module));
    QMediaDevices watch;
    QTRY_VERIFY_WITH_TIMEOUT(hasInput(QStringLiteral("corvidhall_second_source")), 5000);

    AudioCaptureOptions options;
    MicrophoneCapture capture(options);
    const QString first = capture.deviceId();
    int frames = 0;
    connect(&capture, &MicrophoneCapture::framePushed, this, [&frames](double) { ++frames; });
    QTRY_VERIFY_WITH_TIMEOUT(frames > 5, 5000);
    const engine::LocalTrack track = engine::createAudioTrack(QStringLiteral("mic"), capture.source());

    capture.switchDevice(QStringLiteral("corvidhall_second_source"));
    QCOMPARE(capture.deviceId(), QStringLiteral("corvidhall_second_source"));
    frames = 0;
    QTRY_VERIFY_WITH_TIMEOUT(frames > 5, 5000);

    // Unplugged mid-call: the system default takes over, the same track goes on.
    QVERIFY(pactl({QStringLiteral("unload-module"), module}));
    QTRY_VERIFY_WITH_TIMEOUT(capture.deviceId() != QStringLiteral("corvidhall_second_source"), 5000);
    frames = 0;
    QTRY_VERIFY_WITH_TIMEOUT(frames > 5, 5000);
    QVERIFY(track.handle);
    // An id that names no device means the system default, as a stored choice that went away.
    capture.switchDevice(QStringLiteral("no-such-device"));
    QCOMPARE(capture.deviceId(), QString::fromUtf8(QMediaDevices::defaultAudioInput().id()));
}

void RealAudioTest::cleanupTestCase()
{
    FfiClient::instance().dispose();
}

QTEST_GUILESS_MAIN(RealAudioTest)
#include "RealAudioTest.moc"
