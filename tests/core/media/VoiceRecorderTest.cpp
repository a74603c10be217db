// The voice recorder on the private sound server of the test script: real recordings from its
// null source, the level stream, and that no temporary file outlives a recording.
#include "core/media/VoiceRecorder.h"
#include "support/TaskRunner.h"

#include <QAudioDevice>
#include <QDirIterator>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace ch;
using ch::test::runToEnd;

// About one run in six, stopping or tearing down this Qt's recorder hangs (a PulseAudio lock or a
// thread join that never returns); until that is mended the recorder cases run only when asked.
// A macro, as QSKIP leaves only the function it stands in.
#define CH_NEED_MICROPHONE()                                                                          \
    do {                                                                                          \
        if (!qEnvironmentVariableIsSet("CH_RECORDER_DEVICE_TESTS"))                               \
            QSKIP("set CH_RECORDER_DEVICE_TESTS=1 to record from the test sound server");       \
        if (QMediaDevices::audioInputs().isEmpty())                                               \
            QSKIP("no audio input in this session (the test script starts a private sound server)"); \
    } while (false)

class VoiceRecorderTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

    // Every file under the temporary directory that a recording could have left behind.
    QStringList leftovers() const
    {
        QStringList out;
        QDirIterator it(tmp_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        // Recordings go to the temporary directory, here one of this test alone; the client
        // records with the ffmpeg backend of Qt Multimedia, as main() chooses it.
        qputenv("TMPDIR", tmp_.path().toUtf8());
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    }

    void levelFromDbfs_data()
    {
        QTest::addColumn<double>("dbfs");
        QTest::addColumn<double>("level");
        QTest::newRow("far below the floor") << -60.0 << 0.0;
        QTest::newRow("the floor") << -45.0 << 0.0;
        QTest::newRow("halfway") << -22.5 << 0.5;
        QTest::newRow("loud") << -9.0 << 0.8;
        QTest::newRow("full scale") << 0.0 << 1.0;
        QTest::newRow("above full scale") << 3.0 << 1.0;
        QTest::newRow("silence") << -std::numeric_limits<double>::infinity() << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void levelFromDbfs()
    {
        QFETCH(double, dbfs);
        QFETCH(double, level);
        QCOMPARE(voiceLevelFromDbfs(dbfs), level);
    }

    void stopWithoutStartGivesAnEmptyRecording()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        const auto out = runToEnd(recorder->stop());
        QVERIFY2(out.ok(), qPrintable(out.errorText()));
        QVERIFY(out.value->bytes.isEmpty());
        QCOMPARE(out.value->durationMs, 0);
        QCOMPARE(out.value->mime, QStringLiteral("audio/mp4"));
        QVERIFY(runToEnd(recorder->cancel()).ok());
    }

    void recordsAnMpeg4FileWithLevelsAndLeavesNoFile()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        QCOMPARE(runToEnd(recorder->hasPermission()).value, std::optional<bool>(true));
        QSignalSpy levels(recorder.get(), &VoiceRecorder::amplitude);
        // One recorder records several messages in turn.
        for (int round = 0; round < 2; ++round) {
            const auto started = runToEnd(recorder->start());
            QVERIFY2(started.ok(), qPrintable(started.errorText()));
            QTest::qWait(1200);
            const auto out = runToEnd(recorder->stop());
            QVERIFY2(out.ok(), qPrintable(out.errorText()));
            QVERIFY2(out.value->bytes.size() > 200, qPrintable(QString::number(out.value->bytes.size())));
            QCOMPARE(out.value->bytes.mid(4, 4), QByteArray("ftyp"));
            QVERIFY2(out.value->durationMs >= 1100 && out.value->durationMs < 5000,
                     qPrintable(QString::number(out.value->durationMs)));
            QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));
        }
        QVERIFY2(levels.size() >= 10, qPrintable(QString::number(levels.size())));
        for (const auto& args : levels) {
            const double v = args.at(0).toDouble();
            QVERIFY(v >= 0.0 && v <= 1.0);
        }
        // No readings once stopped.
        const auto before = levels.size();
        QTest::qWait(350);
        QCOMPARE(levels.size(), before);
        QVERIFY(runToEnd(recorder->dispose()).ok());
    }

    void cancelDeletesThePartialRecording()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        QVERIFY(runToEnd(recorder->start()).ok());
        // Past the encoder's start: this Qt's recorder can hang when stopped before its first frame.
        QTest::qWait(1200);
        QVERIFY(!leftovers().isEmpty());
        QVERIFY(runToEnd(recorder->cancel()).ok());
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));
        // Nothing is left to stop.
        const auto out = runToEnd(recorder->stop());
        QVERIFY(out.ok());
        QVERIFY(out.value->bytes.isEmpty());
        QCOMPARE(out.value->durationMs, 0);
    }
};

QTEST_GUILESS_MAIN(VoiceRecorderTest)
#include "VoiceRecorderTest.moc"
