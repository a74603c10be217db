/*
 * Checks how a playable stream is chosen from a resolver's JSON manifest, and how YoutubeStream
 * runs that resolver as a separate process. Small shell scripts written to a temporary directory
 * stand in for the resolver, and an environment variable points the class at them. The variable
 * has to be set before setVideoId(), which starts the resolving. The result arrives later through
 * the event loop, so the slots wait for the state to change before they read the address.
 */
#include <QtTest>

#include "shared/widgets/message_views/YoutubeStream.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ch;

namespace {

QByteArray manifest(const QByteArray& formats)
{
    return "{\"id\":\"x\",\"formats\":[" + formats + "]}";
}

} // namespace

class YoutubeStreamTest : public QObject {
    Q_OBJECT

private slots:
    void picksTheMuxedStreamWithTheHighestBitrate_data()
    {
        QTest::addColumn<QByteArray>("formats");
        QTest::addColumn<QString>("url");
        // "none" as a codec marks a stream that lacks sound or picture. Both one-sided streams
        // serve to show that bitrate alone does not decide: the video-only one has 5000 against
        // 1500 for the best muxed stream.
        const QByteArray audioOnly = "{\"url\":\"https://v.test/a\",\"acodec\":\"opus\",\"vcodec\":\"none\",\"tbr\":900}";
        const QByteArray videoOnly = "{\"url\":\"https://v.test/v\",\"acodec\":\"none\",\"vcodec\":\"vp9\",\"tbr\":5000}";
        const QByteArray low = "{\"url\":\"https://v.test/360\",\"acodec\":\"mp4a\",\"vcodec\":\"avc1\",\"tbr\":500}";
        const QByteArray high = "{\"url\":\"https://v.test/720\",\"acodec\":\"mp4a\",\"vcodec\":\"avc1\",\"tbr\":1500}";
        // This entry has the highest bitrate of the table, so it would win if the scheme were not
        // checked.
        const QByteArray file = "{\"url\":\"file:///etc/passwd\",\"acodec\":\"mp4a\",\"vcodec\":\"avc1\",\"tbr\":9000}";
        QTest::newRow("highest of two muxed") << low + "," + high + "," + audioOnly << "https://v.test/720";
        QTest::newRow("order does not matter") << high + "," + low << "https://v.test/720";
        QTest::newRow("separate streams are not muxed") << audioOnly + "," + videoOnly << "";
        QTest::newRow("only web addresses") << file + "," + low << "https://v.test/360";
        QTest::newRow("no formats") << QByteArray() << "";
    }
    void picksTheMuxedStreamWithTheHighestBitrate()
    {
        QFETCH(QByteArray, formats);
        QFETCH(QString, url);
        QCOMPARE(YoutubeStream::bestMuxedStream(manifest(formats)).value_or(QString()), url);
        QVERIFY(!YoutubeStream::bestMuxedStream("not json"));
    }

    // The resolver program runs without a shell and gets the watch address after "--"; its
    // manifest gives the stream, its failure (or its absence) the failed state.
    void runsTheResolver_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("url");
        // The script writes its arguments, one per line, to a file next to itself, where the test
        // reads them back.
        const QByteArray echoArgs = "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n";
        QTest::newRow("manifest") << "dQw4w9WgXcQ"
                                  << echoArgs + "echo '" + manifest("{\"url\":\"https://v.test/720\",\"acodec\":\"mp4a\",\"vcodec\":\"avc1\",\"tbr\":1500}") + "'\n"
                                  << "https://v.test/720";
        // The id has the usual eleven characters but starts with a dash. The manifest is valid and
        // holds no formats, so the run ends as failed although the program exits normally.
        QTest::newRow("an id that looks like an option") << "-xyz_123456" << echoArgs + "echo '{\"formats\":[]}'\n" << "";
        QTest::newRow("resolver fails") << "dQw4w9WgXcQ" << echoArgs + "echo 'ERROR: unavailable' >&2\nexit 1\n" << "";
    }
    void runsTheResolver()
    {
        QFETCH(QString, videoId);
        QFETCH(QByteArray, script);
        QFETCH(QString, url);
        QTemporaryDir dir;
        QFile program(dir.filePath("yt-dlp"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n" + script);
        // The file must be closed before it is run, since Linux refuses to execute a file that is
        // still open for writing.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("CORVIDHALL_YTDLP", program.fileName().toLocal8Bit());

        YoutubeStream stream;
        QSignalSpy changed(&stream, &YoutubeStream::stateChanged);
        stream.setVideoId(videoId);
        // Resolving is reported right after the call, while the outcome needs the event loop to
        // turn.
        QVERIFY(stream.resolving());
        QTRY_VERIFY_WITH_TIMEOUT(!stream.resolving(), 10000);
        QCOMPARE(stream.url(), url);
        QCOMPARE(stream.failed(), url.isEmpty());

        QFile args(dir.filePath("args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList given = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
        // Just the last two arguments are fixed, which leaves the options before "--" free to
        // change. After "--" a program that follows the usual convention reads no more options.
        QCOMPARE(given.mid(given.size() - 2), (QStringList{"--", "https://www.youtube.com/watch?v=" + videoId}));
        qunsetenv("CORVIDHALL_YTDLP");
    }

    void failsWithoutAResolverOrAValidId()
    {
        qputenv("CORVIDHALL_YTDLP", "/nonexistent/yt-dlp");
        YoutubeStream missing;
        missing.setVideoId(QStringLiteral("dQw4w9WgXcQ"));
        // A program that cannot be started is waited for like any other outcome.
        QTRY_VERIFY(missing.failed());
        qunsetenv("CORVIDHALL_YTDLP");

        YoutubeStream invalid;
        invalid.setVideoId(QStringLiteral("short; rm -rf"));
        // A malformed id is refused within setVideoId() itself, so no waiting is needed and no
        // process is running afterwards.
        QVERIFY(invalid.failed());
        QVERIFY(!invalid.resolving());
    }
};

QTEST_GUILESS_MAIN(YoutubeStreamTest)
#include "YoutubeStreamTest.moc"
