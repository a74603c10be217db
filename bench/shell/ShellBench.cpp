// The signed-in shell offscreen, over a container of its own with a demo server of 40 channels,
// the first eight of them with a history of 5,000 messages (what the message cache keeps of it,
// the newest 1,000, is there; the service never answers, so the cache is what shows):
//   - channel to channel among those eight: from the location change to the settled frame, the
//     first that shows the new channel's newest message;
//   - a divider drag: per drag step, how often the wrapper's values and the panes that did not
//     change are touched (both must stay 0), and the time per step.
// Prints the minimum and the median of each, and the load average. Exits with 1 when the median
// channel switch takes more than 33 ms (two frames), or a drag step touches what it must not.
//   build/bench/shell/bench_shell [rounds]
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../OfflineContainer.h"
#include "QmlModules.h"
#include "core/database/MessageCacheRepository.h"
#include "core/router/Navigation.h"
#include "core/router/Router.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "features/channels/ChannelNotifier.h"
#include "features/shell/ShellWrapperModel.h"

using namespace ch;

namespace {

// Fills the message cache with generated histories, registers a server and its channels in the
// providers, and shows the shell in an offscreen window steered by a Router. The first part
// changes the location and draws frames until showsNewest() finds the expected row; the second
// sends mouse moves to the divider while signal spies count changes elsewhere. Cache, server and
// channels must be in place before the first go(), since the shell draws on them. Both goals are
// evaluated before the exit code is formed, but a failed setup or a switch that does not settle
// ends the run at once.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Needs at least one sample, as the minimum is read without a check for an empty vector.
void report(const char* what, const std::vector<double>& v, const char* unit)
{
    std::printf("%-44s min %8.3f  median %8.3f %s  (%zu samples)\n", what, *std::min_element(v.begin(), v.end()),
                median(v), unit, v.size());
}

// The spy exists before the update is requested, so the swap can't slip by unseen. Returns false
// if no frame comes in time.
bool waitFrame(QQuickWindow* window, int timeoutMs = 2000)
{
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    return frame.wait(timeoutMs);
}

constexpr int historyChannels = 8;
constexpr int historySize = 5000;

// The channel's history as the service would have sent it: authors changing every few messages,
// a minute apart, the newest now.
QList<Message> history(const QString& channelId)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Message> out;
    out.reserve(historySize);
    // Message 0 is 5,000 minutes old and message 4999 one minute. The author is i / 3 % 5, so
    // three messages in a row share one: 0 to 2 are from u0, 3 to 5 from u1, and 15 starts again
    // with u0.
    for (int i = 0; i < historySize; ++i) {
        Message m(QStringLiteral("%1-m%2").arg(channelId).arg(i), channelId, QStringLiteral("u%1").arg(i / 3 % 5),
                  DateTime::fromQDateTime(now.addSecs(qint64(i - historySize) * 60)));
        // The first arg fills both places marked %1, the text and the link; the second then fills
        // %2.
        out.append(m.copyWith({.content = QStringLiteral("Message %1 of %2 with a few words, **some bold**, :wave: and a link "
                                                         "https://example.org/%1")
                                              .arg(i)
                                              .arg(channelId)}));
    }
    return out;
}

// The page's list shows the newest message of the channel: the switch has settled.
bool showsNewest(QQuickItem* root, const QString& channelId)
{
    // More than one chat screen may exist during a switch, so hidden ones and those of another
    // channel are skipped.
    for (QQuickItem* screen : root->findChildren<QQuickItem*>(QStringLiteral("chatScreen"))) {
        if (!screen->isVisible() || screen->property("channelId").toString() != channelId)
            continue;
        auto* list = screen->findChild<QQuickItem*>(QStringLiteral("messageList"));
        if (!list || !list->isVisible() || list->property("count").toInt() == 0)
            return false;
        QQuickItem* row = nullptr;
        // Index 0 is expected to hold the newest message. The row stays null while the list has
        // not created that item, which counts as not settled.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 0));
        // For channel c3 the expected key is c3-m4999, the last id that history() gives out.
        return row && row->property("key").toString() == QStringLiteral("%1-m%2").arg(channelId).arg(historySize - 1);
    }
    return false;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    // Keeps the first three fields, the load averages; the result is empty where the file can't be
    // opened.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to be set before the application object is constructed, which is when Qt chooses the
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    QTemporaryDir dir;
    std::vector<Override> overrides = chbench::offlineOverrides(dir);
    overrides.push_back(overrideWithValue(preferenceStoreProvider, std::make_shared<PreferenceStore>(dir.filePath("p.ini"))));
    overrides.push_back(overrideWith(serverProvider, [](Ref& ref) { return std::make_unique<ServerNotifier>(ref, false); }));
    ProviderContainer container(overrides);
    ProviderContainer::setApp(&container);
    for (int i = 0; i < historyChannels; ++i) {
        bool stored = false;
        // The lambda captures nothing and receives everything as parameters: the closure is gone
        // after this statement, while the coroutine may still be suspended and keeps its
        // parameters in its own frame. `done` refers to `stored`, so that variable must live until
        // the write has finished, which the wait below ensures. The task starts at once and
        // continues although its handle is dropped.
        [](std::shared_ptr<MessageCacheRepository> cache, QList<Message> messages, bool& done) -> QCoro::Task<void> {
            co_await cache->syncFromApi(std::move(messages));
            done = true;
        }(container.read(messageCacheProvider), history(QStringLiteral("c%1").arg(i)), stored);
        if (!QTest::qWaitFor([&] { return stored; }, 60000)) {
            std::fprintf(stderr, "the cache was not written\n");
            return 1;
        }
    }
    container.read(serverProvider.notifier())
        .setServers({Server().copyWith({.serverId = "s1", .name = "Bench", .csUrl = "http://127.0.0.1:1"})});
    ChannelNotifier& channels = container.read(channelProvider.notifier());
    // Channels c0 to c7 match the ids used for the histories; the other 32 only fill the sidebar.
    for (int i = 0; i < 40; ++i)
        channels.addChannel(Channel().copyWith({.channelId = QStringLiteral("c%1").arg(i), .serverId = "s1",
                                                .type = ChannelType::text, .name = QStringLiteral("channel-%1").arg(i)}));

    // Declared before the view, which holds a pointer to it, so that it is destroyed after the
    // view.
    Router router;
    // Answers every path with an empty optional, so no location is replaced by another.
    router.setRedirect([](const QString&) { return std::optional<QString>(); });
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties are applied while the root object is created, so they must be set before
    // the source.
    view.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)}});
    view.setSource(QUrl(QStringLiteral("qrc:/bench/ShellBenchView.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.resize(1400, 900);
    view.show();
    router.go(QStringLiteral("/servers/s1/channels/c0"));
    drainMicrotasks();
    // A failure here is only reported. The switches below make the same check for each channel and
    // do stop the run.
    if (!QTest::qWaitFor([&] { return showsNewest(view.rootObject(), QStringLiteral("c0")); }, 5000))
        std::fprintf(stderr, "the first channel did not show its newest message\n");
    waitFrame(&view);

    auto* model = view.rootObject()->findChild<ShellWrapperModel*>();
    if (!model) {
        std::fprintf(stderr, "no shell model\n");
        return 1;
    }

    const QString loadBefore = loadAverage();
    std::vector<double> navigation;
    std::vector<double> firstFrame;
    for (int r = 0; r < rounds; ++r) {
        // Round 0 goes to c1 because c0 is already shown, round 7 returns to c0 and round 8 to c1
        // again, so each round is a real change of channel.
        const QString channelId = QStringLiteral("c%1").arg((r + 1) % historyChannels);
        // Gives work left over from the previous switch time to finish before the clock starts.
        QTest::qWait(50);
        QElapsedTimer t;
        t.start();
        router.go(QStringLiteral("/servers/s1/channels/") + channelId);
        drainMicrotasks();
        double first = 0;
        bool settled = false;
        // At most 120 frames are drawn. The first may still show the old channel, so its time is
        // kept apart from that of the settled one.
        for (int f = 0; f < 120 && !settled; ++f) {
            if (!waitFrame(&view))
                return 1;
            if (f == 0)
                first = t.nsecsElapsed() / 1e6;
            settled = showsNewest(view.rootObject(), channelId);
        }
        if (!settled) {
            std::fprintf(stderr, "channel %s never showed its newest message\n", qPrintable(channelId));
            return 1;
        }
        // Read after the check succeeded, so the searches made by showsNewest() are part of the
        // sample.
        navigation.push_back(t.nsecsElapsed() / 1e6);
        firstFrame.push_back(first);
    }
    report("channel to channel, to the first frame", firstFrame, "ms");
    report("channel to channel, to the settled frame", navigation, "ms");
    // The median is compared, so single slow rounds do not miss the goal.
    const bool switchMet = median(navigation) <= 33.0;
    std::printf("channel switch to the settled frame: median %.1f ms (goal <= 33 ms) %s; load average %s before, %s after\n",
                median(navigation), switchMet ? "met" : "MISSED", qPrintable(loadBefore), qPrintable(loadAverage()));

    auto* divider = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("sidebarDivider"));
    auto* rail = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("railPane"));
    auto* member = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("memberPane"));
    // Created after the last channel switch, so that changes caused by navigation are not counted
    // against the drag.
    QSignalSpy values(model, &ShellWrapperModel::valuesChanged);
    QSignalSpy lists(model, &ShellWrapperModel::listsChanged);
    QSignalSpy railWidth(rail, &QQuickItem::widthChanged);
    QSignalSpy memberWidth(member, &QQuickItem::widthChanged);
    std::vector<double> steps;
    // A point inside the divider, 2 from its left edge, in scene coordinates, which are what the
    // mouse events for this window use.
    QPoint at = divider->mapToScene(QPointF(2, 300)).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    for (int r = 0; r < rounds * 4; ++r) {
        // Moves 3 pixels right for 20 steps, then 3 left for 20, and so on. At 30 rounds that is
        // 120 steps, or three trips out by 60 pixels and back.
        at.rx() += (r / 20) % 2 ? -3 : 3;
        QElapsedTimer t;
        t.start();
        QTest::mouseMove(&view, at);
        waitFrame(&view);
        // If a step brings no frame, its sample shows the 2-second limit of waitFrame().
        steps.push_back(t.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
    report("divider drag, one step to its frame", steps, "ms");
    std::printf("during %zu drag steps: wrapper value changes %lld, list changes %lld, rail width changes %lld, "
                "member panel width changes %lld\n",
                steps.size(), qlonglong(values.count()), qlonglong(lists.count()), qlonglong(railWidth.count()),
                qlonglong(memberWidth.count()));
    ProviderContainer::setApp(nullptr);
    // The counts cover the whole drag, press and release included, so a single signal in any step
    // misses the goal. The step times are only reported.
    const bool dragMet = values.count() == 0 && lists.count() == 0 && railWidth.count() == 0 && memberWidth.count() == 0;
    std::printf("drag touches nothing else %s\n", dragMet ? "met" : "MISSED");
    return switchMet && dragMet ? 0 : 1;
}
