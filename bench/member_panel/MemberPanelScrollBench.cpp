// The member panel of one server with 5,000 members (20 roles, a third online) in an offscreen
// window, signed in against the local service. Each pass scrolls the list from top to bottom in
// steps of 40 px (a fast wheel) and times every step from the move to its frame. A frame misses
// when the step takes longer than 16.7 ms (60 Hz). Prints min, median, the 99th percentile and
// the worst step, and how many steps missed their frame, by the wall clock and by the processor
// time the client spent on the step, and each step whose processor time missed the frame (with
// where it was). Exits with 1 when any step's processor time missed its frame: the wall clock also
// counts the time other work on a shared machine held the cores, so it is reported, not judged.
//   build/bench/member_panel/bench_member_panel_scroll [passes]
#include "support/ClientHarness.h"
#include "support/QuickItems.h"

#include "QmlModules.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "devservice/World.h"
#include "devservice/world/ServerData.h"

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
#include <ctime>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int memberCount = 5000;
constexpr double frameMs = 1000.0 / 60.0;

bool waitFrame(QQuickWindow* window)
{
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    return frame.wait(2000);
}

QString seedBigServer(DevServiceFixture& service)
{
    devservice::World& world = service.world();
    devservice::ServerData& data = world.part<devservice::ServerData>();
    devservice::CommunityServer& server = world.servers().front();
    QStringList roles;
    for (int r = 0; r < 20; ++r)
        roles.append(data.addRole(server.serverId, QStringLiteral("Role %1").arg(r), 0, 0x3498DB + r * 0x10).roleId);
    for (int i = 0; i < memberCount; ++i) {
        const QString handle = QStringLiteral("member%1").arg(i);
        devservice::User& user = world.addUser(handle + QStringLiteral("@bench.test"), QStringLiteral("x"), handle,
                                               QStringLiteral("Member number %1").arg(i));
        data.addMember(server, user.userId);
        if (i % 4 == 0)
            data.profile(server.serverId, user.userId).roleIds.append(roles[i % roles.size()]);
        data.setPresence(user.userId, i % 3 == 0 ? QStringLiteral("online") : QStringLiteral("offline"));
    }
    return server.serverId;
}

// Processor time of the whole process (the renderer's worker threads included): on a machine
// shared with other work the wall clock also counts the time others held the cores.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long long summarise(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto missed = std::count_if(v.begin(), v.end(), [](double ms) { return ms > frameMs; });
    std::printf("%s: min %.3f  median %.3f  p99 %.3f  max %.3f ms; over 16.7 ms: %lld\n", what, v.front(),
                v[v.size() / 2], v[v.size() * 99 / 100], v.back(), qlonglong(missed));
    return missed;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int passes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    DevServiceFixture service(DevServiceFixture::Seed::Communities);
    const QString serverId = seedBigServer(service);
    ClientHarness client(service);
    ProviderContainer::setApp(&client.c());
    if (!client.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"))) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    if (!QTest::qWaitFor([&] { return !client.c().read(serverProvider).servers.isEmpty(); }, 10000))
        return 1;
    client.c().read(serverProvider.notifier()).selectServer(serverId);

    QTemporaryDir dir;
    QFile host(dir.filePath(QStringLiteral("Host.qml")));
    if (!host.open(QIODevice::WriteOnly))
        return 1;
    host.write("import QtQuick\nimport CorvidHall.Ui\nimport CorvidHall.Servers\n"
               "Item {\n  property string serverId\n"
               "  MemberSidebarPanel { width: 240; height: parent.height; serverId: parent.serverId }\n"
               "  ViewHost { root: true; anchors.fill: parent }\n}\n");
    host.close();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setInitialProperties({{QStringLiteral("serverId"), serverId}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(240, 900);
    view.setSource(QUrl::fromLocalFile(host.fileName()));
    if (view.status() != QQuickView::Ready) {
        for (const auto& e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    QQuickItem* list = findQuickItem(view.rootObject(), QStringLiteral("memberList"));
    if (!list || !QTest::qWaitFor([&] { return list->property("count").toInt() > memberCount; }, 60000)) {
        std::fprintf(stderr, "the member list did not fill\n");
        return 1;
    }
    waitFrame(&view);

    std::vector<double> steps;
    std::vector<double> work;
    for (int p = 0; p < passes; ++p) {
        list->setProperty("contentY", 0);
        waitFrame(&view);
        const auto y = [&] { return list->property("contentY").toReal(); };
        const auto bottom = [&] { return list->property("contentHeight").toReal() - list->height(); };
        while (y() < bottom() - 1) {
            QElapsedTimer t;
            t.start();
            const double cpu = cpuMs();
            list->setProperty("contentY", std::min(y() + 40, bottom()));
            drainMicrotasks();
            if (!waitFrame(&view))
                return 1;
            steps.push_back(double(t.nsecsElapsed()) / 1e6);
            work.push_back(cpuMs() - cpu);
            if (work.back() > frameMs)
                std::printf("slow step: pass %d at y %.0f: %.1f ms processor, %.1f ms wall\n", p, y(), work.back(),
                            steps.back());
        }
    }
    std::printf("%d rows, %d passes, %zu steps of 40 px\n", list->property("count").toInt(), passes, steps.size());
    summarise("scroll step to its frame (wall clock)", steps);
    const long long missed = summarise("processor time of the client per step", work);
    ProviderContainer::setApp(nullptr);
    if (missed > 0)
        std::printf("GOAL MISSED: %lld steps took more processor time than one frame\n", missed);
    return missed == 0 ? 0 : 1;
}
