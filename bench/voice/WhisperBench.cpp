// Whispering on the fake engine against the local service, min and median over the rounds:
// - warm: from the whisper key going down (as the hotkey routing hands it over) to the whisper
//   microphone live in the group's warm room (goal < 100 ms);
// - cold: the same without a warm room, through the session request on loopback and the fake
//   connect (goal < 100 ms);
// - invite: from a cold key-down to the second client showing who whispers, through the
//   service's WHISPER_INVITE on the gateway and the receiver room (goal < 100 ms);
// - ten groups warmed: the whisper rooms held and the resident memory they add.
// Exits non-zero when a goal is missed.

#include "../SideBySide.h"

#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include "core/input/Hotkeys.h"
#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionWiring.h"
#include "features/voice/whisper/WhisperGroupNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    void print(const char* what, const char* unit) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        if (!sorted.empty())
            std::printf("%-52s min %9.3f  median %9.3f %s\n", what, sorted.front(), sorted[sorted.size() / 2], unit);
    }
};

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

struct Client {
    std::shared_ptr<FakeMediaEngine> engine = std::make_shared<FakeMediaEngine>();
    std::unique_ptr<ClientHarness> harness;
    Subscription keep;

    Client(DevServiceFixture& service, const QString& email, const QString& password)
    {
        engine->identityFromToken = true;
        harness = std::make_unique<ClientHarness>(
            service, std::vector<Override>{overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine))});
        if (!harness->signIn(email, password))
            qFatal("sign-in failed");
        keep = c().listen(voiceNotifierProvider, [](const auto*, const auto&) {});
    }
    ProviderContainer& c() { return harness->c(); }
    VoiceNotifier& voice() { return c().read(voiceNotifierProvider.notifier()); }
    const VoiceChannelState& state() { return c().read(voiceNotifierProvider); }
    void key(HotkeyAction a, bool down) { voice().findChild<VoiceSessionWiring*>()->routeHotkey(HotkeyEvent{a, down}); }
    void enter(const QString& serverId, const QString& channelId)
    {
        if (!QTest::qWaitFor([&] { return c().read(serverProvider).find(serverId) != nullptr; }, 10000))
            qFatal("the server list did not load");
        c().read(serverProvider.notifier()).selectServer(serverId);
        finish(c().read(channelProvider.notifier()).loadChannels(serverId));
        const bool gateway = QTest::qWaitFor(
            [&] {
                auto g = c().read(activeCsGatewayClientProvider);
                return g && g->state() == GatewayConnectionState::connected;
            },
            10000);
        if (!gateway)
            qFatal("the gateway did not connect");
        runToEnd(voice().join(serverId, channelId));
        if (!state().connected)
            qFatal("join did not connect");
    }
};

// Spins the event loop until `done` or 5 s; the time taken in ms, negative on a time-out.
template <class F>
double until(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 5000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        drainMicrotasks();
    }
    return msSince(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    DevServiceFixture service;
    const QString serverId = service.serverNamed(QStringLiteral("Corvid Commons")).serverId;
    const QString lounge = service.channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
    const QString choughId = service.world().userByHandle(QStringLiteral("chough"))->userId;
    Client demo(service, QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"));
    Client chough(service, QStringLiteral("chough@corvidhall.test"), QStringLiteral("chough-password"));
    demo.enter(serverId, lounge);
    chough.enter(serverId, lounge);

    WhisperGroupNotifier& groups = demo.c().read(whisperGroupProvider(serverId).notifier());
    QTest::qWait(200); // the store's first load
    for (int i = 0; i < 10; ++i) {
        const auto made = runToEnd(groups.createGroup(QStringLiteral("group %1").arg(i), QStringLiteral("users"), {}));
        if (!made.ok())
            qFatal("creating a group failed");
    }
    const QString first = sortedByPosition(demo.c().read(whisperGroupProvider(serverId))).first().groupId();
    runToEnd(groups.replaceMembers(first, {choughId}));
    WhisperTransmission& whisper = demo.voice().whisper();
    const auto micLive = [&] {
        WhisperRoom* room = whisper.warmRoom(first);
        auto local = room ? room->client().localParticipant() : nullptr;
        if (!local)
            return false;
        for (const auto& pub : local->publications())
            if (pub->kind() == media::TrackKind::Audio && !pub->isMuted())
                return true;
        return false;
    };

    Figures cold, invite, warm;
    std::optional<QString> lastShown;
    for (int i = 0; i < rounds; ++i) {
        // Cold: the warm room is lost first (the media server drops it), so the key asks the
        // service for a session.
        if (WhisperRoom* room = whisper.warmRoom(first)) {
            static_cast<FakeRoom&>(room->client()).dropRoom();
            until([&] { return !whisper.warmRoom(first); });
        }
        QElapsedTimer t;
        t.start();
        demo.key(HotkeyAction::whisperPtt1, true);
        if (until([&] { return micLive() && demo.state().whisperActive; }) < 0)
            qFatal("the cold whisper did not start");
        cold.add(msSince(t));
        if (until([&] {
                const auto shown = chough.voice().whisper().shownSessionId();
                return shown && shown != lastShown;
            }) < 0)
            qFatal("the invite was not shown");
        invite.add(msSince(t));
        lastShown = chough.voice().whisper().shownSessionId();
        demo.key(HotkeyAction::whisperPtt1, false);
        until([&] { return !demo.state().whisperActive && !micLive(); });

        // Warm: the room kept from the cold press speaks at once.
        t.restart();
        demo.key(HotkeyAction::whisperPtt1, true);
        if (until([&] { return micLive() && demo.state().whisperActive; }) < 0)
            qFatal("the warm whisper did not start");
        warm.add(msSince(t));
        demo.key(HotkeyAction::whisperPtt1, false);
        until([&] { return !demo.state().whisperActive && !micLive(); });
    }
    warm.print("warm key-down to whisper microphone live", "ms");
    cold.print("cold key-down to transmitting", "ms");
    invite.print("cold key-down to the whisper shown at the receiver", "ms");

    // Ten groups warm: the rooms held and the memory they add.
    const auto roomsConnected = [&] {
        int n = 0;
        for (const auto& r : demo.engine->rooms)
            if (r && r->local())
                ++n;
        return n;
    };
    const int before = roomsConnected();
    const double rssBefore = residentMb();
    for (const WhisperGroup& g : demo.c().read(whisperGroupProvider(serverId)))
        runToEnd(whisper.ensureWarmWhisper(g.groupId(), serverId));
    until([&] { return whisper.warmGroupIds().size() == 10; });
    const int held = roomsConnected();
    std::printf("%-52s %d (voice room and %d whisper rooms; %d before)\n", "rooms held with 10 groups warm", held,
                int(whisper.warmGroupIds().size()), before);
    std::printf("%-52s %.1f MB\n", "resident memory added by warming them", residentMb() - rssBefore);
    std::printf("load %s\n", chbench::loadAverages().c_str());

    chbench::Goals goals;
    goals.atMost("warm key-down to whisper microphone live (ms)", warm.median(), 100);
    goals.atMost("cold key-down to transmitting (ms)", cold.median(), 100);
    goals.atMost("cold key-down to the whisper shown at the receiver (ms)", invite.median(), 100);
    goals.atMost("rooms held with 10 groups warm", held, 11);
    return goals.exitCode();
}
