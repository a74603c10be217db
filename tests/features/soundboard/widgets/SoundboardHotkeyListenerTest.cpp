// The voice bar's shortcut listener against the local service: a stored combination pressed in a
// voice channel asks the server to play once however long it is held, a change of the stored
// shortcuts reaches a live listener through the stamp, and without a server nothing plays.

#include "core/input/Hotkeys.h"
#include "core/state/Microtask.h"
#include "devservice/World.h"
#include "devservice/world/SoundboardData.h"
#include "devservice/world/VoiceData.h"
#include "features/soundboard/widgets/SoundboardHotkeyListener.h"
#include "support/SignedInClients.h"

#include <QKeyEvent>
#include <QTest>

using namespace ch;
using namespace ch::test;

// Every test starts from a fresh local service with one signed-in client. A key press goes through
// key() into the shared hotkey service and on to the listener under test, and the outcome is read
// from the service's request journal by plays().
class SoundboardHotkeyListenerTest : public QObject {
    Q_OBJECT

    static constexpr int waitMs = SignedInClients::waitMs;
    std::unique_ptr<SignedInClients> signedIn;
    ClientHarness* client = nullptr;
    QString commons, lounge;
    QStringList sounds;
    // Modifiers the hotkey service sees as pressed. They come from here and not from the key
    // event, which key() sends with NoModifier, so a test sets this before it sends a key.
    HotkeyModifiers held;
    std::shared_ptr<InAppHotkeyService> hotkeys;

    // Counts the play requests since init(), which empties the journal as its last step. Other
    // requests may stand in the journal, so both the method and the end of the path are checked.
    int plays()
    {
        int n = 0;
        for (const auto& e : signedIn->service().control().journal())
            if (e.method == "POST" && e.path.endsWith(QLatin1String("/soundboard/play")))
                ++n;
        return n;
    }
    // Hands the event straight to the service, so no window or focus is needed, and then drains
    // the microtasks so that work queued by this key has run before the next one. The repeat flag
    // marks a press as auto-repeat.
    void key(QEvent::Type type, int k, bool repeat = false)
    {
        QKeyEvent event(type, k, Qt::NoModifier, QString(), repeat);
        hotkeys->handleKeyEvent(event);
        drainMicrotasks();
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        client = signedIn->signIn(QStringLiteral("demo"));
        QVERIFY(client && SignedInClients::serversLoaded(*client));
        signedIn->select(*client, QStringLiteral("Corvid Commons"));
        devservice::CommunityServer& server = signedIn->service().serverNamed(QStringLiteral("Corvid Commons"));
        commons = server.serverId;
        for (const auto& c : server.channels)
            if (c.name == QLatin1String("Lounge"))
                lounge = c.channelId;
        // Qt Test runs all test functions on the same object, so ids left from an earlier test's
        // service must go first.
        sounds.clear();
        for (const auto& s : signedIn->service().world().part<devservice::SoundboardData>().sounds())
            if (s.ownerType == QLatin1String("server") && s.ownerId == commons)
                sounds << s.soundId;
        // The tests index sounds[0] and sounds[1] unchecked, so the setup insists on two server
        // sounds.
        QVERIFY(!lounge.isEmpty() && sounds.size() >= 2);
        const QString userId = signedIn->service().world().userByEmail(QStringLiteral("demo@corvidhall.test"))->userId;
        // The user is placed in the channel directly in the service's data; the client sends no
        // join request.
        QVERIFY(signedIn->service().world().part<devservice::VoiceData>().join(lounge, userId, false, false));
        held = {};
        // The second callback reads the member on each call, so a change of held takes effect
        // without a new service.
        hotkeys = std::make_shared<InAppHotkeyService>([] { return false; }, [this] { return held; });
        hotkeys->start();
        // Must stay last: signing in and loading make requests too, and a test should see only its
        // own.
        signedIn->service().control().clearJournal();
    }
    void cleanup()
    {
        // The client pointer was handed out by signedIn, so the hotkey service and the pointer are
        // dropped before their source is destroyed.
        hotkeys.reset();
        client = nullptr;
        signedIn.reset();
    }

    void aHeldCombinationPlaysOnce()
    {
        // Stored before the listener exists, so its first read finds the shortcut without any
        // change of the stamp.
        SoundboardHotkeyStore(*client->preferences).upsert(commons, {HotkeyBinding{'1', true, true}, sounds[0], {}});
        SoundboardHotkeyListener listener(client->c(), hotkeys);
        listener.setServerId(commons);
        listener.setChannelId(lounge);
        QCOMPARE(listener.count(), 1);

        held = {true, true, false, false};
        // With Shift held the digit key arrives as an exclamation mark, yet it has to match the
        // binding stored for '1'.
        key(QEvent::KeyPress, Qt::Key_Exclam);  // Ctrl+Shift+1
        key(QEvent::KeyPress, Qt::Key_Exclam, true);
        key(QEvent::KeyPress, Qt::Key_Exclam, true);
        key(QEvent::KeyRelease, Qt::Key_Exclam);
        held = {true, false, false, false};
        key(QEvent::KeyPress, Qt::Key_1);  // Ctrl+1 is another combination
        QVERIFY(QTest::qWaitFor([&] { return plays() == 1; }, waitMs));
        // The wait above ends at the first play, so a wrong second request could still be on its
        // way. The pause gives it time to reach the journal before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(plays(), 1);
        const auto play = std::find_if(signedIn->service().control().journal().cbegin(),
                                       signedIn->service().control().journal().cend(),
                                       [](const auto& e) { return e.path.endsWith(QLatin1String("/soundboard/play")); });
        // The channel travels in the request's path, the sound in its body.
        QVERIFY(play->path.contains(lounge));
        QVERIFY(play->body.contains(sounds[0].toUtf8()));
    }

    void aStoredChangeReachesTheLiveListener()
    {
        SoundboardHotkeyListener listener(client->c(), hotkeys);
        listener.setServerId(commons);
        listener.setChannelId(lounge);
        // Nothing is stored yet, so the count of 1 further down can only come from the change made
        // while the listener is alive.
        QCOMPARE(listener.count(), 0);
        SoundboardHotkeyStore(*client->preferences).upsert(commons, {HotkeyBinding{0x100000031}, sounds[1], {}});  // F2
        // The test writes to the store directly, so it must also raise the stamp that tells live
        // listeners to read again.
        client->c().read(soundboardHotkeyStampProvider.notifier()).increment();
        QVERIFY(QTest::qWaitFor([&] { return listener.count() == 1; }, waitMs));
        key(QEvent::KeyPress, Qt::Key_F2);
        QVERIFY(QTest::qWaitFor([&] { return plays() == 1; }, waitMs));
    }

    void withoutAServerNothingPlays()
    {
        SoundboardHotkeyStore(*client->preferences).upsert(commons, {HotkeyBinding{0x100000031}, sounds[1], {}});
        SoundboardHotkeyListener listener(client->c(), hotkeys);
        // The channel is set and a shortcut is stored for the server, which leaves the missing
        // server id as the one reason for the count of 0.
        listener.setChannelId(lounge);
        QCOMPARE(listener.count(), 0);
        key(QEvent::KeyPress, Qt::Key_F2);
        // A request that must not happen cannot be waited for, so a fixed time passes before the
        // journal is counted.
        QTest::qWait(200);
        QCOMPARE(plays(), 0);
    }
};

QTEST_MAIN(SoundboardHotkeyListenerTest)
#include "SoundboardHotkeyListenerTest.moc"
