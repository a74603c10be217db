// The clip player over the real libmpv: which addresses it opens, the streams of a played clip,
// looping, the 3 s limit on a clip that never loads, and the private file of a byte clip.
#include "core/audio/MpvClipPlayer.h"
#include "core/audio/MpvLibrary.h"
#include "core/state/Clock.h"
#include "support/DevServiceFixture.h"
#include "support/TaskRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

// Drives clip players through open, play, loop and dispose, and watches them through callbacks
// that write into local variables of the test. The tests that create a player first ask whether
// libmpv is usable and skip if it is not, while the address checks need no player. Clips come from
// the app's resources, from raw bytes, from a local service or from a small TLS server made on the
// spot. The static helpers sign in and look up a demo attachment's download address. The check in
// initTestCase relies on running before anything asks for the engine.
class ClipPlayerTest : public QObject {
    Q_OBJECT

    static QByteArray assetBytes(const QString& path)
    {
        // The prefix ":/" leads into the resources compiled into the program. A file that cannot
        // be opened gives empty bytes, not an error.
        QFile file(QStringLiteral(":/") + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The address is taken by value so that the coroutine keeps its own copy while suspended. The
    // player and the two result pointers are not owned and must outlive the task. The done flag is
    // set after success and failure alike, so an empty failure text tells the two apart.
    static QCoro::Task<void> openAndNote(ClipPlayer* player, QString url, bool* done, QString* failure)
    {
        try {
            co_await player->setUrl(url);
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
        }
        *done = true;
    }

    // A GET on the local service as the demo user, its JSON answer.
    static QJsonObject getJson(const QString& url, const QString& token)
    {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // Declared after the manager and so destroyed before it, which frees the reply while its
        // manager still exists.
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        // Waiting this way keeps the event loop running, without which the reply could not arrive.
        // After 5 s the result is an empty object, and lookups in it give empty strings.
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
            return {};
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The download address of one of the demo channel's attachments, as the message row asks
    // for it.
    static QString demoAttachmentUrl(DevServiceFixture& service, const QString& filename)
    {
        const QString csUrl = service.serverNamed(QStringLiteral("Corvid Commons")).csUrl;
        const QString channelId = service.channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("every-kind"));
        const QString token = service.signIn(service.demoUser()->userId).accessToken;
        // Asks for a single page of up to 100 messages, so an attachment in a message beyond that
        // page would not be found.
        const QJsonObject page = getJson(csUrl + QStringLiteral("/api/v1/channels/") + channelId
                                             + QStringLiteral("/messages?limit=100"),
                                         token);
        // Missing keys turn into empty arrays here, so a failed request simply runs through the
        // loops and ends in the empty string at the bottom, which the caller checks.
        for (const QJsonValue& message : page.value(QStringLiteral("messages")).toArray()) {
            for (const QJsonValue& a : message.toObject().value(QStringLiteral("attachments")).toArray()) {
                if (a.toObject().value(QStringLiteral("filename")).toString() != filename)
                    continue;
                const QString id = a.toObject().value(QStringLiteral("attachment_id")).toString();
                return getJson(csUrl + QStringLiteral("/api/v1/attachments/") + id + QStringLiteral("/download"), token)
                    .value(QStringLiteral("url"))
                    .toString();
            }
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        // Moves the standard directories to test locations, so the cache file written by a later
        // test stays out of the user's real cache.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(!MpvLibrary::requested());  // nothing loads the engine before a clip is opened
    }

    void addresses_data()
    {
        // The rows come in contrasts: https is taken from any host but http only from this
        // machine, and an asset must exist and stay inside the assets folder. The edl, ytdl and
        // concat forms are refused because mpv or ffmpeg would read them as instructions to open
        // something else, not as one plain address.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://cdn.example.com/a.ogg?x=1" << true;
        QTest::newRow("http on this machine") << "http://127.0.0.1:8123/clip" << true;
        QTest::newRow("http elsewhere") << "http://example.com/a.ogg" << false;
        QTest::newRow("an app asset") << "asset:///assets/sounds/ping.wav" << true;
        QTest::newRow("a missing asset") << "asset:///assets/sounds/none.wav" << false;
        QTest::newRow("an asset path climbing out") << "asset:///assets/../x.wav" << false;
        QTest::newRow("a file outside the app's directories") << "/etc/passwd" << false;
        QTest::newRow("a file URL outside") << "file:///etc/hostname" << false;
        QTest::newRow("an edit list") << "edl://%0%/etc/passwd" << false;
        QTest::newRow("a stream resolver") << "ytdl://abc" << false;
        QTest::newRow("an ffmpeg protocol") << "concat:/a|/b" << false;
        QTest::newRow("empty") << "" << false;
    }

    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        bool ok = true;
        try {
            // A refusal is reported by an exception and the returned address is ignored here. The
            // call is static, so this runs even where libmpv is not usable.
            MpvClipPlayer::acceptedAddress(url);
        } catch (const ClipPlayerError&) {
            ok = false;
        }
        QCOMPARE(ok, accepted);
    }

    void filesInTheAppsCacheAreAccepted()
    {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(QDir().mkpath(dir));
        QFile file(dir + QStringLiteral("/clip.wav"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four bytes are enough, because accepting an address does not depend on whether the file
        // can be played.
        file.write("RIFF");
        file.close();
        // The result is the canonical path with symbolic links resolved, so comparing it with the
        // plain name could fail where the cache directory lies behind a link.
        QCOMPARE(MpvClipPlayer::acceptedAddress(file.fileName()), QFileInfo(file.fileName()).canonicalFilePath());
    }

    void aPlayedClipReportsItsStreams()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        auto player = createPlatformMediaPlayer();
        QVERIFY(runToEnd(player->setAsset(QStringLiteral("assets/sounds/chime.wav"))).ok());
        QList<ClipPlayer::Duration> durations;
        QList<bool> playing;
        int completions = 0;
        // Subscribed after the open has ended, and the duration must still arrive within a second,
        // before play is called.
        auto d = player->onDuration([&](ClipPlayer::Duration v) { durations.append(v); });
        auto p = player->onPlaying([&](bool v) { playing.append(v); });
        int positionsAfterCompletion = 0;
        auto c = player->onComplete([&] { ++completions; });
        // Adds the number of completions so far to the sum: 0 for positions during playback, 1 for
        // one that arrives after the first end. The sum therefore stays 0 only if no position
        // follows the completion.
        auto t = player->onPosition([&](ClipPlayer::Duration) { positionsAfterCompletion += completions; });
        QVERIFY(QTest::qWaitFor([&] { return !durations.isEmpty(); }, 1000));  // known before playing
        QVERIFY(durations.constFirst() > 500ms && durations.constFirst() < 700ms);
        // A volume above 1 must be accepted too.
        QVERIFY(runToEnd(player->setVolume(1.7)).ok());
        QVERIFY(runToEnd(player->play()).ok());
        QVERIFY(QTest::qWaitFor([&] { return completions == 1; }, 5000));
        // Gives late position events time to arrive. The sum has to be checked before the second
        // play, whose positions would all add to it.
        QTest::qWait(200);
        QCOMPARE(positionsAfterCompletion, 0);  // the end position does not undo the return to the start
        QCOMPARE(playing.constFirst(), true);
        QCOMPARE(playing.last(), false);
        // Playing again after the end starts over.
        QVERIFY(runToEnd(player->play()).ok());
        QVERIFY(QTest::qWaitFor([&] { return completions == 2; }, 5000));
        QVERIFY(runToEnd(player->dispose()).ok());
    }

    void aLoopingClipDoesNotComplete()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        auto player = createPlatformMediaPlayer();
        int completions = 0;
        bool nowPlaying = false;
        auto c = player->onComplete([&] { ++completions; });
        auto p = player->onPlaying([&](bool v) { nowPlaying = v; });
        QVERIFY(runToEnd(player->setAsset(QStringLiteral("assets/sounds/pop.wav"))).ok());  // 0.12 s
        QVERIFY(runToEnd(player->setLoop(true)).ok());
        QVERIFY(runToEnd(player->play()).ok());
        // Long enough for more than five passes of a 0.12 s clip, so a player that ignored the
        // loop would have completed by now.
        QTest::qWait(700);
        QCOMPARE(completions, 0);
        QVERIFY(nowPlaying);
        QVERIFY(runToEnd(player->dispose()).ok());
    }

    void unopenableClipsFailTheOpen()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        auto player = createPlatformMediaPlayer();
        const auto missing = runToEnd(player->setAsset(QStringLiteral("assets/sounds/none.wav")));
        QVERIFY(missing.errorAs<ClipPlayerError>());
        QVERIFY(missing.errorText().contains(QStringLiteral("no such asset")));
        // The 18 is the length of the text. The same player is used again after its failed open,
        // so one failure must not block the next attempt.
        const auto broken = runToEnd(player->setBytes(QByteArray("not a sound at all", 18)));
        QVERIFY2(broken.errorAs<ClipPlayerError>(), "a file that is no media fails its open");
        QVERIFY(runToEnd(player->dispose()).ok());
    }

    // A URL that never answers: the open gives up waiting after 3 s (virtual time here) and
    // returns normally.
    void aClipThatNeverLoadsReturnsAfterThreeSeconds()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        DevServiceFixture service(DevServiceFixture::Seed::Empty);
        devservice::Fault hang;
        hang.path = QStringLiteral("/slow.wav");
        // Far longer in real time than all the waits of this test together, so no answer can
        // arrive and end the open early.
        hang.delayMs = 20000;
        service.control().injectFault(hang);
        FakeClock clock;
        auto player = createPlatformMediaPlayer();
        bool done = false;
        QString failure;
        // Started without waiting for its end: runToEnd would block here, since the time limit
        // passes only when the test itself advances the clock.
        [[maybe_unused]] auto opening =
            openAndNote(player.get(), service.globalUrl() + QStringLiteral("/slow.wav"), &done, &failure);
        // Real time for the open to get under way before virtual time moves. The limit is then
        // approached from below: at 2900 ms the open must still be pending, and 100 ms more reach
        // exactly 3000.
        QTest::qWait(500);
        clock.advance(2900ms);
        QTest::qWait(200);
        QVERIFY(!done);
        clock.advance(100ms);
        QVERIFY(QTest::qWaitFor([&] { return done; }, 2000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(runToEnd(player->dispose()).ok());
    }

    // The demo channel's voice message and audio file, fetched from the local service as the
    // players fetch them: each opens with its duration; a file that is no media fails the open
    // instead of leaving the player waiting.
    void theDemoChannelsMediaOpen_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<qint64>("durationMs");
        QTest::newRow("voice message") << "voice-message.wav" << qint64(2000);
        QTest::newRow("audio file") << "dawn-msg(call).wav" << qint64(3000);
        // A duration of 0 marks a file whose open must fail.
        QTest::newRow("a document") << "flight-log.pdf" << qint64(0);
    }

    void theDemoChannelsMediaOpen()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        QFETCH(QString, filename);
        QFETCH(qint64, durationMs);
        DevServiceFixture service(DevServiceFixture::Seed::Communities);
        const QString url = demoAttachmentUrl(service, filename);
        QVERIFY2(!url.isEmpty(), "the attachment has a download address");
        auto player = createPlatformMediaPlayer();
        ClipPlayer::Duration duration{0};
        // Subscribed before the open, so a duration reported while opening is not missed.
        auto d = player->onDuration([&](ClipPlayer::Duration v) { duration = v; });
        const auto opened = runToEnd(player->setUrl(url));
        if (durationMs == 0) {
            QVERIFY2(opened.errorAs<ClipPlayerError>(), "a file that is no media fails its open");
        } else {
            QVERIFY2(opened.ok(), qPrintable(opened.errorText()));
            // The duration may come shortly after the open returns, hence the extra wait. It may
            // then be off by less than 150 ms, so 2000 accepts 1851 to 2149.
            QVERIFY(QTest::qWaitFor([&] { return duration.count() > 0; }, 1000));
            QVERIFY2(std::abs(duration.count() - durationMs) < 150, qPrintable(QString::number(duration.count())));
        }
        QVERIFY(runToEnd(player->dispose()).ok());
    }

    // An https server on this machine whose certificate no authority signed: the player does
    // not take its answer. The handshake starts, and no request ever reaches the server.
    void aSelfSignedServerIsRefused()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend for the test server");
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem")), cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                                  "-keyout", key, "-out", cert});
        // Also covers a machine without the openssl program, where the process does not start and
        // the wait returns false.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a certificate here");
        QFile keyFile(key), certFile(cert);
        QVERIFY(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer server;
        server.setSslConfiguration(tls);
        int handshakes = 0, requests = 0;
        connect(&server, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    ++requests;
                    // Answers with a real, playable clip, so if the player did accept the server,
                    // the open would succeed and the test would notice.
                    const QByteArray body = assetBytes(QStringLiteral("assets/sounds/ping.wav"));
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                });
        });
        // No port is given, so the system picks a free one, and the address below reads it back.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        auto player = createPlatformMediaPlayer();
        const auto opened =
            runToEnd(player->setUrl(QStringLiteral("https://127.0.0.1:%1/clip.wav").arg(server.serverPort())));
        QVERIFY2(opened.errorAs<ClipPlayerError>(), "an unverified server's media is not played");
        // Shows that the player really reached the server; without it, a failed connection would
        // look like a refused certificate.
        QVERIFY(handshakes >= 1);
        QCOMPARE(requests, 0);
        QVERIFY(runToEnd(player->dispose()).ok());
    }

    void aByteClipLivesInAPrivateFileUntilDisposed()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        auto player = createPlatformMediaPlayer();
        // The temporary directory is shared, so clip files from other programs or earlier runs are
        // noted first and subtracted, leaving the one made by this player.
        const QStringList before = QDir::temp().entryList({QStringLiteral("clip_*")});
        QVERIFY(runToEnd(player->setBytes(assetBytes(QStringLiteral("assets/sounds/ping.wav")))).ok());
        QStringList created = QDir::temp().entryList({QStringLiteral("clip_*")});
        for (const QString& name : before)
            created.removeAll(name);
        QCOMPARE(created.size(), 1);
        const QFileInfo file(QDir::temp().filePath(created.constFirst()));
        // Keeps only the read bits for group and others and demands that neither is set; the
        // owner's rights are not checked.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QVERIFY(runToEnd(player->dispose()).ok());
        QVERIFY(!QFile::exists(file.filePath()));
    }
};

QTEST_GUILESS_MAIN(ClipPlayerTest)
#include "ClipPlayerTest.moc"
