// The signed-in shell offscreen, over a container of its own with a demo server of 40 channels:
//   - channel to channel: from the location change to the new page's first frame;
//   - a divider drag: per drag step, how often the wrapper's values and the panes that did not
//     change are touched (both must stay 0), and the time per step.
// Prints the minimum and the median of each.
//   build/bench/shell/bench_shell [rounds]
#include <QElapsedTimer>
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

#include "QmlModules.h"
#include "core/router/Navigation.h"
#include "core/router/Router.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "features/channels/ChannelNotifier.h"
#include "features/shell/ShellWrapperModel.h"

using namespace ch;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& v, const char* unit)
{
    std::printf("%-44s min %8.3f  median %8.3f %s  (%zu samples)\n", what, *std::min_element(v.begin(), v.end()),
                median(v), unit, v.size());
}

bool waitFrame(QQuickWindow* window, int timeoutMs = 2000)
{
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    return frame.wait(timeoutMs);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    QTemporaryDir dir;
    ProviderContainer container({overrideWithValue(preferenceStoreProvider,
                                                   std::make_shared<PreferenceStore>(dir.filePath("p.ini"))),
                                 overrideWith(serverProvider, [](Ref& ref) { return std::make_unique<ServerNotifier>(ref, false); })});
    ProviderContainer::setApp(&container);
    container.read(serverProvider.notifier())
        .setServers({Server().copyWith({.serverId = "s1", .name = "Bench", .csUrl = "http://127.0.0.1:1"})});
    ChannelNotifier& channels = container.read(channelProvider.notifier());
    for (int i = 0; i < 40; ++i)
        channels.addChannel(Channel().copyWith({.channelId = QStringLiteral("c%1").arg(i), .serverId = "s1",
                                                .type = ChannelType::text, .name = QStringLiteral("channel-%1").arg(i)}));

    Router router;
    router.setRedirect([](const QString&) { return std::optional<QString>(); });
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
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
    waitFrame(&view);

    auto* model = view.rootObject()->findChild<ShellWrapperModel*>();
    if (!model) {
        std::fprintf(stderr, "no shell model\n");
        return 1;
    }

    std::vector<double> navigation;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        router.go(QStringLiteral("/servers/s1/channels/c%1").arg(1 + r % 39));
        drainMicrotasks();
        if (!waitFrame(&view))
            return 1;
        navigation.push_back(t.nsecsElapsed() / 1e6);
    }
    report("channel to channel, to the first frame", navigation, "ms");

    auto* divider = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("sidebarDivider"));
    auto* rail = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("railPane"));
    auto* member = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("memberPane"));
    QSignalSpy values(model, &ShellWrapperModel::valuesChanged);
    QSignalSpy lists(model, &ShellWrapperModel::listsChanged);
    QSignalSpy railWidth(rail, &QQuickItem::widthChanged);
    QSignalSpy memberWidth(member, &QQuickItem::widthChanged);
    std::vector<double> steps;
    QPoint at = divider->mapToScene(QPointF(2, 300)).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    for (int r = 0; r < rounds * 4; ++r) {
        at.rx() += (r / 20) % 2 ? -3 : 3;
        QElapsedTimer t;
        t.start();
        QTest::mouseMove(&view, at);
        waitFrame(&view);
        steps.push_back(t.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
    report("divider drag, one step to its frame", steps, "ms");
    std::printf("during %zu drag steps: wrapper value changes %lld, list changes %lld, rail width changes %lld, "
                "member panel width changes %lld\n",
                steps.size(), qlonglong(values.count()), qlonglong(lists.count()), qlonglong(railWidth.count()),
                qlonglong(memberWidth.count()));
    ProviderContainer::setApp(nullptr);
    return 0;
}
