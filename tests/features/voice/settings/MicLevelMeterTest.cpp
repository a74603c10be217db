// The microphone test's meter on the real engine and the session's sound server: a tone played
// into the test sink and captured from its monitor moves the level, silence does not.
#include "support/TaskRunner.h"

#include "core/media/qt/FfiMediaEngine.h"
#include "features/voice/settings/MicLevelMeter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

using namespace ch;
using namespace ch::test;

class MicLevelMeterTest : public QObject {
    Q_OBJECT
private slots:
    void levelFollowsAToneFromTheMonitor()
    {
        // The test script's private sound server: a source that hears what the sink plays (Qt
        // lists no monitor sources, so a virtual source stands on the sink's monitor).
        if (qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH"))
            QSKIP("no test sound server (run under scripts/with-test-audio)");
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-virtual-source"),
                                              QStringLiteral("source_name=corvidhall_test_tone"),
                                              QStringLiteral("master=corvidhall_test_sink.monitor")});
        QVERIFY(pactl.waitForFinished(5000) && pactl.exitCode() == 0);
        const QString module = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
        const auto unload = qScopeGuard([module] { QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), module}); });
        QAudioDevice monitor;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (const QAudioDevice& d : QMediaDevices::audioInputs())
                                         if (d.id() == "corvidhall_test_tone")
                                             monitor = d;
                                     return !monitor.isNull();
                                 }()),
                                 3000);
        media::FfiMediaEngine engine;
        MicLevelMeter meter(engine);
        VoiceSettings settings;
        settings.inputDeviceId = QString::fromUtf8(monitor.id());
        settings.noiseFilter = NoiseFilter::off;
        settings.echoCancellation = false;
        settings.autoGainControl = false;
        double loudest = 0;
        connect(&meter, &MicLevelMeter::level, this, [&](double v) { loudest = std::max(loudest, v); });
        QVERIFY(runToEnd(meter.start(settings)).ok());
        QVERIFY(meter.running());
        QTest::qWait(600);
        QVERIFY2(loudest < 0.05, qPrintable(QString::number(loudest)));

        // Two seconds of a 440 Hz tone at half scale into the sink.
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        QByteArray pcm(48000 * 2 * 2, Qt::Uninitialized);
        auto* samples = reinterpret_cast<int16_t*>(pcm.data());
        for (int i = 0; i < 96000; ++i)
            samples[i] = int16_t(16000 * std::sin(2 * M_PI * 440 * i / 48000.0));
        QBuffer tone(&pcm);
        tone.open(QIODevice::ReadOnly);
        QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
        sink.start(&tone);
        QTRY_VERIFY_WITH_TIMEOUT(loudest > 0.2, 3000);
        sink.stop();
        QVERIFY(runToEnd(meter.stop()).ok());
        QVERIFY(!meter.running());
    }

    void cleanupTestCase() { media::FfiMediaEngine::shutDown(); }
};

QTEST_GUILESS_MAIN(MicLevelMeterTest)
#include "MicLevelMeterTest.moc"
