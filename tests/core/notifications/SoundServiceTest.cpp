// The sound service's pool of players: it grows to four, then reuses them in turn; failures are
// logged per sound and never reach the caller. One case plays the real assets through libmpv.
#include "FakeClipPlayer.h"

#include "core/audio/MpvLibrary.h"
#include "core/notifications/SoundService.h"
#include "support/LogCapture.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QTest>

using namespace ch;
using namespace ch::test;

// The first two cases hand the service a factory of fake players that write to one shared log, so
// order, reuse and failures can be read from text. The last two use the packaged sounds
// themselves.
class SoundServiceTest : public QObject {
    Q_OBJECT

private slots:
    void poolGrowsToFourThenReusesInTurn()
    {
        // Shared between this case and the players, so the log can still be read after dispose has
        // emptied the pool.
        auto log = std::make_shared<PlayerLog>();
        SoundService sounds([log] { return std::make_unique<FakeClipPlayer>(log); });
        for (int i = 0; i < 6; ++i)
            QVERIFY(runToEnd(sounds.playMessageSound(MessageSound::pop)).ok());
        QCOMPARE(log->created, 4);
        QCOMPARE(sounds.poolSize(), 4);
        // Plays five and six went to the players at index 0 and 1, so index 2 is next.
        QCOMPARE(sounds.nextIndex(), 2);
        QStringList order;
        // A log line starts with the player's number, as in "1 open …"; the part before the first
        // space is that number.
        for (const QString& call : log->calls.filter(QStringLiteral(" play")))
            order.append(call.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(order, QStringList({"1", "2", "3", "4", "1", "2"}));
        QVERIFY(log->calls.contains(QStringLiteral("1 open asset:///assets/sounds/pop.wav")));

        QVERIFY(runToEnd(sounds.dispose()).ok());
        QCOMPARE(sounds.poolSize(), 0);
        QCOMPARE(log->calls.filter(QStringLiteral(" dispose")).size(), 4);
    }

    void failuresAreLoggedAndStopGoesOnPastAFailingPlayer()
    {
        auto log = std::make_shared<PlayerLog>();
        int made = 0;
        // Just the first player made gets true, and it is the one whose sound fails below.
        SoundService sounds([log, &made] { return std::make_unique<FakeClipPlayer>(log, ++made == 1); });
        QVERIFY(runToEnd(sounds.stop()).ok());  // an empty pool
        LogCapture capture(QStringLiteral("[SoundService] "));
        // The result is ok although the sound failed: the failure shows in the log alone, and the
        // next sound goes to a new player.
        QVERIFY(runToEnd(sounds.playVoiceSound(VoiceSound::join)).ok());
        QVERIFY(runToEnd(sounds.playRarityWinSound()).ok());
        QCOMPARE(capture.lines, QStringList({"[SoundService] voice failed: cannot open"}));
        QCOMPARE(sounds.poolSize(), 2);  // the failing player stays
        QVERIFY(runToEnd(sounds.stop()).ok());
        QCOMPARE(log->calls.filter(QStringLiteral(" stop")), QStringList({"1 stop", "2 stop"}));
    }

    void everyAssetIsPackaged()
    {
        QStringList assets;
        // The casts run over values 0 to 6 here and 0 to 7 below. The bounds are written out, so a
        // sound added to either enum is checked only once its bound is raised.
        for (int i = 0; i < 7; ++i)
            assets.append(messageSoundAsset(MessageSound(i)));
        for (int i = 0; i < 8; ++i)
            assets.append(voiceSoundAsset(VoiceSound(i)));
        assets << raritySpinAsset << rarityWinAsset;
        // The ":/" prefix looks the asset up among the resources compiled into the program, not on
        // disk.
        for (const QString& asset : assets)
            QVERIFY2(QFile::exists(QStringLiteral(":/") + asset), qPrintable(asset));
    }

    // The real players: the first sound loads the media engine; a missing asset is logged and
    // the next sound plays.
    void realPlayersPlayTheAssets()
    {
        if (!MpvLibrary::get().usable())
            QSKIP("libmpv is not usable here");
        SoundService sounds;
        LogCapture capture(QStringLiteral("[SoundService] "));
        QVERIFY(runToEnd(sounds.playMessageSound(MessageSound::ping)).ok());
        QVERIFY(runToEnd(sounds.playVoiceSound(VoiceSound::leave)).ok());
        QVERIFY2(capture.lines.isEmpty(), qPrintable(capture.all()));
        // The pool is still below four, so the second sound got a player of its own.
        QCOMPARE(sounds.poolSize(), 2);
        QVERIFY(runToEnd(sounds.stop()).ok());
        QVERIFY(runToEnd(sounds.dispose()).ok());
    }
};

QTEST_GUILESS_MAIN(SoundServiceTest)
#include "SoundServiceTest.moc"
