// bench_soundboard_shortcuts: the key-down work of the hotkey service with 200 soundboard
// shortcuts beside the voice bindings (goal: under 0.1 ms a key, a miss walking the whole list),
// and the load of the user's soundboard settings with 50 servers on the local service, each join
// sound read from its own backend (goal: under 200 ms). Exits non-zero when a goal is missed.
//   build/bench/soundboard/bench_soundboard_shortcuts [rounds]
#include "../EventLoopWait.h"
#include "../ServiceThread.h"

#include "core/input/Hotkeys.h"
#include "core/servers/ServerState.h"
#include "core/voice/LogicalKeys.h"
#include "devservice/World.h"
#include "features/soundboard/widgets/UserSoundboardSettingsModel.h"
#include "support/ClientHarness.h"
#include "support/DevServiceFixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int kShortcuts = 200;
constexpr int kServers = 50;

// Takes its own copy to sort. An even count gives the upper of the two middle values (index 2 of
// 4), and no samples give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Microseconds per key-down: half of them hit the last shortcut, half hit nothing.
double keyDownMicros(int rounds)
{
    // The modifiers come from this callback and are the same for each key, so the keyboard's real
    // state has no influence on the figures.
    InAppHotkeyService service([] { return false; }, [] { return HotkeyModifiers{true, true, false, false}; });
    std::vector<HotkeyBinding> shortcuts;
    // The keys cycle through F1 to F24 while the flags follow i modulo 2, 3 and 5: entries 0 and
    // 24 share F1 but differ in the third flag. The pattern repeats after 120, so entries 120 to
    // 199 equal entries 0 to 79.
    for (int i = 0; i < kShortcuts; ++i)
        shortcuts.push_back(HotkeyBinding{*logicalkeys::fromQtKey(Qt::Key_F1 + i % 24), i % 2 == 0, i % 3 == 0, i % 5 == 0,
                                          false});
    service.setShortcuts(shortcuts);
    service.setBindings({{HotkeyAction::pushToTalk, HotkeyBinding{'v'}}, {HotkeyAction::muteMic, HotkeyBinding{'m', true}}});
    service.start();
    int plays = 0;
    const Subscription s = service.shortcutPresses().listen([&](int) { ++plays; });
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
        // One key is too short to time by itself, so a sample covers a batch: 10 ms for 20,000
        // keys is 0.5 us a key.
        constexpr int keys = 20000;
        QKeyEvent hit(QEvent::KeyPress, Qt::Key_F1 + (kShortcuts - 1) % 24, Qt::NoModifier);
        // Z is neither among the function keys nor one of the voice keys v and m, so this press
        // can match nothing.
        QKeyEvent miss(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < keys; ++k)
            service.handleKeyEvent(k % 2 ? hit : miss);
        samples.push_back(double(t.nsecsElapsed()) / 1000.0 / keys);
    }
    return median(samples);
}

// Everything up to the server selection is set-up outside the measured time. A failing step ends
// the program through qFatal, so a broken run never becomes a sample.
double panelLoadMillis(int rounds)
{
    chbench::ServiceThread<DevServiceFixture> service(
        [] { return std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Empty); });
    QString globalUrl;
    QString firstServer;
    // The lambda fills globalUrl and firstServer by reference, and the client below needs both, so
    // it must have finished when with() returns.
    service.with([&](DevServiceFixture& fixture) {
        devservice::World& world = fixture.world();
        devservice::User& user = world.addUser("bench@corvidhall.test", "bench-password", "bench", "Bench");
        for (int s = 0; s < kServers; ++s) {
            devservice::CommunityServer& server =
                world.addCommunityServer(QStringLiteral("Server %1").arg(s), QStringLiteral("s%1").arg(s), user.userId);
            // The load reads from each server's own backend, so a missing listener stops the run
            // here instead of distorting the figures.
            if (fixture.service().startCommunityServer(server.serverId).isEmpty())
                qFatal("a listener did not start");
            if (firstServer.isEmpty())
                firstServer = server.serverId;
        }
        globalUrl = fixture.globalUrl();
    });
    ClientHarness client(globalUrl);
    if (!client.signIn("bench@corvidhall.test", "bench-password"))
        qFatal("sign-in failed");
    // The selected server's library comes from the selected community server.
    if (!chbench::waitFor([&] { return client.c().read(serverProvider).servers.size() == kServers; }))
        qFatal("the server list did not load");
    // Selected only after the wait, when all 50 servers are in the client's list.
    client.c().read(serverProvider.notifier()).selectServer(firstServer);
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
        // Each round loads into a new model, so no rows of an earlier round are in it; the
        // signed-in client is shared by all rounds.
        UserSoundboardSettingsModel model(client.c());
        model.setServerId(firstServer);
        QElapsedTimer t;
        t.start();
        model.load();
        if (!chbench::waitFor([&] { return !model.loading(); }))
            qFatal("the load did not finish");
        // The end of loading does not mean success: without this check, a load that stopped early
        // with an error or too few rows would count as a fast one.
        if (!model.loadError().isEmpty() || model.servers()->rows().size() != kServers)
            qFatal("the load failed: %s", qPrintable(model.loadError()));
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(samples);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so both medians have at least
    // one sample.
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const double keyDown = keyDownMicros(rounds);
    const double load = panelLoadMillis(rounds);
    std::printf("key-down with %d shortcuts: %.2f us (goal < 100 us)\n", kShortcuts, keyDown);
    std::printf("soundboard settings load with %d servers: %.1f ms (goal < 200 ms)\n", kServers, load);
    // The two limits are in different units: 100 us (0.1 ms) for a key and 200 ms for the load.
    // Reaching a limit exactly counts as a miss.
    return keyDown < 100.0 && load < 200.0 ? 0 : 1;
}
