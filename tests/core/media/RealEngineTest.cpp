// The native engine without a media server: loading, sources and tracks, audio processing,
// resampling, video frames, and connect failures within the set time-out.
#include "support/LogCapture.h"
#include "support/TaskRunner.h"
#include "core/media/qt/FfiMediaEngine.h"
#include "media/FakeMediaEngine.h"
#include "core/media/LiveKitVoiceRoom.h"
#include "core/media/qt/MicrophoneCapture.h"
#include "platform/media_engine/EngineObjects.h"
#include "platform/media_engine/FfiLibrary.h"

#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTcpServer>
#include <QtTest>

#include <cmath>

using namespace ch;
using namespace ch::test;

namespace {

std::vector<int16_t> sine(int samples, int rate, double hz, double amplitude = 8000, int channels = 1)
{
    std::vector<int16_t> out(size_t(samples * channels));
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < channels; ++c)
            out[size_t(i * channels + c)] = int16_t(amplitude * std::sin(2 * M_PI * hz * i / rate));
    return out;
}

// A port nothing listens on.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class RealEngineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsOnFirstUse();
    void audioSourceFeedsATrack();
    void audioProcessingWorksOnAFrame();
    void resamplesAndRemixes();
    void takesAVideoFrame();
    void closedPortFailsFast();
    void silentListenerFailsAfterTheTimeOut();
    void roomWrapperReportsTheFailureWithoutTheToken();
    void microphoneCaptureFromTheSessionsDevice();
    void sendsTheSameVideoCodecsAsTheFake();
    void cleanupTestCase();
};

void RealEngineTest::initTestCase()
{
    // Nothing is loaded before the first use.
    media::FfiMediaEngine engine;
    QVERIFY(!FfiClient::isLoaded());
}

void RealEngineTest::loadsOnFirstUse()
{
    FfiClient& client = FfiClient::instance();
    QVERIFY(FfiClient::isLoaded());
    Q_UNUSED(client);
    FfiLibrary* lib = FfiLibrary::instance();
    QVERIFY(lib);
    qInfo("engine load %.1f ms, start-up %.1f ms", lib->loadMs(), lib->initialiseMs());
}

void RealEngineTest::audioSourceFeedsATrack()
{
    engine::AudioSource source(48000, 1);
    const auto frame = sine(480, 48000, 440);
    for (int i = 0; i < 5; ++i)
        succeed(source.capture(frame.data(), 480));
    const engine::LocalTrack track = engine::createAudioTrack(QStringLiteral("mic"), source);
    QVERIFY(track.handle);
    QVERIFY(!track.sid.isEmpty());
    QVERIFY(engine::setLocalTrackMuted(track.handle.id(), true));
    QVERIFY(!engine::setLocalTrackMuted(track.handle.id(), false));
}

void RealEngineTest::audioProcessingWorksOnAFrame()
{
    engine::AudioProcessing apm(false, false, /*highPass=*/true, true);
    // A constant offset: the high-pass filter takes it away within a few frames.
    std::vector<int16_t> frame(480);
    for (int i = 0; i < 100; ++i) {
        std::fill(frame.begin(), frame.end(), int16_t(6000));
        apm.processCapture(frame.data(), 480, 48000, 1);
    }
    double mean = 0;
    for (int16_t s : frame)
        mean += s;
    mean /= 480;
    QVERIFY2(std::abs(mean) < 3000, qPrintable(QString::number(mean)));
    auto far = sine(480, 48000, 300);
    apm.processPlayback(far.data(), 480, 48000, 1);
}

void RealEngineTest::resamplesAndRemixes()
{
    engine::Resampler resampler;
    std::vector<int16_t> out;
    for (int i = 0; i < 5; ++i) {
        const auto in = sine(480, 48000, 440);
        out = resampler.remix(in.data(), 480, 1, 48000, 2, 16000);
    }
    QCOMPARE(out.size(), size_t(160 * 2));
    int peak = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        QCOMPARE(out[i], out[i + 1]); // mono copied to both channels
        peak = std::max(peak, std::abs(int(out[i])));
    }
    QVERIFY(peak > 4000);
}

void RealEngineTest::takesAVideoFrame()
{
    engine::VideoSource source(640, 480);
    std::vector<uint8_t> rgba(640 * 480 * 4, 0x80);
    for (int i = 0; i < 3; ++i)
        source.captureRgba(rgba.data(), 640, 480, 640 * 4, i * 33'333);
    const engine::LocalTrack track = engine::createVideoTrack(QStringLiteral("camera"), source);
    QVERIFY(track.handle);
}

void RealEngineTest::closedPortFailsFast()
{
    media::FfiMediaEngine engine;
    engine.connectTimeout = std::chrono::milliseconds(3000);
    auto room = engine.createRoom({});
    QElapsedTimer t;
    t.start();
    const auto out = runToEnd(room->connect(QStringLiteral("ws://127.0.0.1:%1").arg(closedPort()), QStringLiteral("a.b.c")));
    QVERIFY(!out.ok());
    QVERIFY(!out.timedOut());
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!room->localParticipant());
}

void RealEngineTest::silentListenerFailsAfterTheTimeOut()
{
    QTcpServer silent; // accepts and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    media::FfiMediaEngine engine;
    engine.connectTimeout = std::chrono::milliseconds(1000);
    auto room = engine.createRoom({});
    QElapsedTimer t;
    t.start();
    const auto out = runToEnd(room->connect(QStringLiteral("ws://127.0.0.1:%1").arg(silent.serverPort()), QStringLiteral("a.b.c")));
    QVERIFY(!out.ok());
    QVERIFY(!out.timedOut());
    QVERIFY2(t.elapsed() >= 900 && t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
}

void RealEngineTest::roomWrapperReportsTheFailureWithoutTheToken()
{
    media::FfiMediaEngine engine;
    engine.connectTimeout = std::chrono::milliseconds(2000);
    LiveKitVoiceRoom room(engine);
    LogCapture log;
    const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1c2VyLTEifQ.c2lnbmF0dXJl");
    const auto out = runToEnd(room.connect(QStringLiteral("ws://127.0.0.1:%1").arg(closedPort()), token));
    QVERIFY(!out.ok());
    QVERIFY(log.all().contains(QStringLiteral("[voice] room.connect FAILED: ")));
    QVERIFY(!log.all().contains(QStringLiteral("eyJzdWIiOiJ1c2VyLTEifQ")));
    QVERIFY(!room.isConnected());
}

void RealEngineTest::microphoneCaptureFromTheSessionsDevice()
{
    if (QMediaDevices::audioInputs().isEmpty())
        QSKIP("no audio input in this session (the test script starts a private sound server)");
    media::AudioCaptureOptions options;
    media::MicrophoneCapture capture(options);
    int frames = 0;
    connect(&capture, &media::MicrophoneCapture::framePushed, this, [&frames](double) { ++frames; });
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 10, 5000);
    const engine::LocalTrack track = engine::createAudioTrack(QStringLiteral("mic"), capture.source());
    QVERIFY(track.handle);
}

void RealEngineTest::sendsTheSameVideoCodecsAsTheFake()
{
    media::FfiMediaEngine real;
    test::FakeMediaEngine fake;
    QCOMPARE(valueOf(real.videoSenderCodecs()), valueOf(fake.videoSenderCodecs()));
    QCOMPARE(valueOf(real.setDeepFilterEnabled(true)), valueOf(fake.setDeepFilterEnabled(true)));
}

void RealEngineTest::cleanupTestCase()
{
    media::FfiMediaEngine::shutDown();
    QVERIFY_THROWS_EXCEPTION(MediaEngineError, engine::Resampler());
}

QTEST_GUILESS_MAIN(RealEngineTest)
#include "RealEngineTest.moc"
