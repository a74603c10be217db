// bench_notifications: the time from an event put on the app event bus to the notification
// service's decision (the operating-system notification handed to the platform, here recorded),
// and from playMessageSound to the player started, for the first sound of the process (which
// loads the media engine) and warm (the pool of players full). Prints min and median; the goals
// compare medians, and the benchmark exits non-zero when one is missed or an event was not shown.
#include "../SideBySide.h"

#include "core/notifications/AppEventBus.h"
#include "core/notifications/MutePreferences.h"
#include "core/notifications/NotificationService.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/notifications/PlatformNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/router/RouterProvider.h"
#include "core/services/AppLifecycle.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;

namespace {

class CountingNotifier final : public PlatformNotifier {
public:
    int shown = 0;
    void show(const PlatformNotification&) override { ++shown; }
    void showCall(const PlatformCallNotification&) override {}
    void cancelCall(const QString&) override {}
    void dispose() override {}
};

struct Stats {
    double min, median;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

QCoro::Task<void> noteDone(QCoro::Task<void> task, bool* done)
{
    co_await std::move(task);
    *done = true;
}

// Runs the event loop until the task has finished; returns the milliseconds it took.
double timeTask(QCoro::Task<void> task)
{
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    [[maybe_unused]] auto waiting = noteDone(std::move(task), &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;
    QTemporaryDir dir;
    auto platform = std::make_shared<CountingNotifier>();
    auto lifecycle = std::make_shared<AppLifecycle>();
    lifecycle->notify(Qt::ApplicationInactive);
    ProviderContainer container(std::vector<Override>{
        overrideWithValue(preferenceStoreProvider, std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("p.ini")))),
        overrideWith(mutePreferencesProvider,
                     [](Ref& ref) { return std::make_unique<MutePreferencesNotifier>(ref, QStringLiteral("u")); }),
        overrideWithValue(platformNotifierProvider, std::shared_ptr<PlatformNotifier>(platform)),
        overrideWithValue(appLifecycleProvider, lifecycle),
    });
    container.read(notificationSettingsProvider);
    // Sound off for the decision rounds: the decision, not the player, is measured here.
    auto& settings = container.read(notificationSettingsProvider.notifier());
    drainMicrotasks();
    timeTask(settings.setSoundEnabled(false));
    auto service = container.read(notificationServiceProvider);

    std::vector<double> decision;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        AppEventBus::instance().add(NewMessageNotification{QStringLiteral("d1"), QStringLiteral("Kra"),
                                                           QStringLiteral("a message of ordinary length"), true});
        drainMicrotasks();
        decision.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (platform->shown != rounds)
        std::printf("warning: %d of %d events were shown\n", platform->shown, rounds);

    SoundService sounds;
    const double first = timeTask(sounds.playMessageSound(MessageSound::ping));
    for (int i = 0; i < SoundService::kPoolSize - 1; ++i)
        timeTask(sounds.playMessageSound(MessageSound::pop));
    std::vector<double> warm;
    for (int i = 0; i < 40; ++i)
        warm.push_back(timeTask(sounds.playMessageSound(MessageSound(i % 5))));
    timeTask(sounds.dispose());

    const Stats d = stats(decision), w = stats(warm);
    std::printf("%-36s %9s %9s  goal\n", "", "min", "median");
    std::printf("%-36s %7.3f ms %7.3f ms  < 1 ms\n", "event to decision", d.min, d.median);
    std::printf("%-36s %7.1f ms %9s\n", "first message sound (engine loads)", first, "");
    std::printf("%-36s %7.1f ms %7.1f ms  < 20 ms\n", "warm message sound", w.min, w.median);
    std::printf("load %s\n", chbench::loadAverages().c_str());
    chbench::Goals goals;
    goals.atMost("event to decision (ms)", d.median, 1.0);
    goals.atMost("warm message sound (ms)", w.median, 20.0);
    goals.atMost("events not shown", rounds - platform->shown, 0);
    return goals.exitCode();
}
