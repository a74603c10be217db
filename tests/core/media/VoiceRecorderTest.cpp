// The voice recorder on the private sound server of the test script: real recordings from its
// null source, the level stream, and that no temporary file outlives a recording.
#include "core/media/VoiceRecorder.h"
#include "support/TaskRunner.h"

#include <QAudioDevice>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace ch;
using ch::test::runToEnd;

// A macro, as QSKIP leaves only the function it stands in.
#define CH_NEED_MICROPHONE()                                                                          \
    do {                                                                                          \
        if (QMediaDevices::audioInputs().isEmpty())                                               \
            QSKIP("no audio input in this session (the test script starts a private sound server)"); \
    } while (false)

namespace {

// What FFmpeg reads back from a recording: "codec profile rate channels", e.g. "aac LC 44100 2",
// and its length in milliseconds.
QString describeAudio(const QByteArray& bytes, const QString& dir, qint64* durationMs = nullptr)
{
    const QString path = dir + QStringLiteral("/probe.m4a");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QStringLiteral("not written");
    file.close();
    AVFormatContext* format = nullptr;
    QString out = QStringLiteral("unreadable");
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) == 0) {
        if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1) {
            const AVCodecParameters* p = format->streams[0]->codecpar;
            out = QStringLiteral("%1 %2 %3 %4")
                      .arg(QLatin1String(avcodec_get_name(p->codec_id)),
                           QLatin1String(avcodec_profile_name(p->codec_id, p->profile)))
                      .arg(p->sample_rate)
                      .arg(p->ch_layout.nb_channels);
            if (durationMs)
                *durationMs = format->duration * 1000 / AV_TIME_BASE;
        }
        avformat_close_input(&format);
    }
    QFile::remove(path);
    return out;
}

} // namespace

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
        // Recordings go to the temporary directory, here one of this test alone.
        qputenv("TMPDIR", tmp_.path().toUtf8());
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
        auto recorder = createPlatformVoiceRecorder();
        const auto out = runToEnd(recorder->stop());
        QVERIFY2(out.ok(), qPrintable(out.errorText()));
        QVERIFY(out.value->bytes.isEmpty());
        QCOMPARE(out.value->durationMs, 0);
        QCOMPARE(out.value->mime, QStringLiteral("audio/mp4"));
        QVERIFY(runToEnd(recorder->cancel()).ok());
    }

    void recordsAacInMpeg4WithLevelsAndLeavesNoFile()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        QCOMPARE(runToEnd(recorder->hasPermission()).value, std::optional<bool>(true));
        QSignalSpy levels(recorder.get(), &VoiceRecorder::amplitude);
        // The window keeps turning while the recording ends: the longest pause between 10 ms
        // ticks during stop() stays far below anything a user would call frozen.
        QElapsedTimer sinceTick;
        qint64 longestPause = 0;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&] {
            longestPause = std::max(longestPause, sinceTick.restart());
        });
        // One recorder records several messages in turn.
        for (int round = 0; round < 2; ++round) {
            const auto started = runToEnd(recorder->start());
            QVERIFY2(started.ok(), qPrintable(started.errorText()));
            QTest::qWait(1200);
            sinceTick.start();
            longestPause = 0;
            ticker.start();
            const auto out = runToEnd(recorder->stop());
            ticker.stop();
            QVERIFY2(out.ok(), qPrintable(out.errorText()));
            QVERIFY2(longestPause < 500, qPrintable(QString::number(longestPause)));
            QCOMPARE(out.value->mime, QStringLiteral("audio/mp4"));
            QCOMPARE(out.value->bytes.mid(4, 4), QByteArray("ftyp"));
            qint64 fileMs = 0;
            QCOMPARE(describeAudio(out.value->bytes, tmp_.path(), &fileMs), QStringLiteral("aac LC 44100 2"));
            // The file holds the whole recording, not a part of it. (No upper bound: on a loaded
            // machine the test sound server's null source can deliver a burst of stale silence.)
            QVERIFY2(fileMs >= 1000,
                     qPrintable(QStringLiteral("%1 ms in the file, %2 ms measured").arg(fileMs).arg(out.value->durationMs)));
            qInfo() << fileMs << "ms in the file," << out.value->durationMs << "ms measured";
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

    void stopRightAfterStartGivesACompleteFile()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        QVERIFY(runToEnd(recorder->start()).ok());
        const auto out = runToEnd(recorder->stop());
        QVERIFY2(out.ok(), qPrintable(out.errorText()));
        QCOMPARE(out.value->bytes.mid(4, 4), QByteArray("ftyp"));
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));
    }

    void cancelDeletesThePartialRecording()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        QVERIFY(runToEnd(recorder->start()).ok());
        QTest::qWait(300);
        QVERIFY(!leftovers().isEmpty());
        QVERIFY(runToEnd(recorder->cancel()).ok());
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));
        // Nothing is left to stop.
        const auto out = runToEnd(recorder->stop());
        QVERIFY(out.ok());
        QVERIFY(out.value->bytes.isEmpty());
        QCOMPARE(out.value->durationMs, 0);
    }

    // Disposing or destroying a recorder mid-recording returns at once; its capture thread
    // still removes the partial file.
    void disposeWhileRecordingLeavesNoFile()
    {
        CH_NEED_MICROPHONE();
        auto recorder = createPlatformVoiceRecorder();
        QVERIFY(runToEnd(recorder->start()).ok());
        QTest::qWait(300);
        QVERIFY(runToEnd(recorder->dispose()).ok());
        recorder.reset();
        QTRY_VERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u' ')));
    }
};

QTEST_GUILESS_MAIN(VoiceRecorderTest)
#include "VoiceRecorderTest.moc"
