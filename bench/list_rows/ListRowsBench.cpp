// The rows that one change touches in the lists of one signed-in window over the demo world:
// a friend's presence changing (within the online statuses, and between online and offline) and
// an unread increment in a direct message, counted in the direct-message list and the friends
// list on the home page and in the member panel of a server. Goal: a change touches its own row
// only (the member panel also the headers of the sections whose counts change), and no list is
// reset. Prints, per list and change, the most rows one change touched over the rounds; exits
// with 1 on a miss.
//   build/bench/list_rows/bench_list_rows [rounds]

#include "../RowsTouched.h"

#include "support/ClientHarness.h"
#include "support/QuickItems.h"

#include "QmlModules.h"
#include "app/CorvidHallApp.h"
#include "core/state/Microtask.h"
#include "core/theme/AppTheme.h"
#include "devservice/World.h"
#include "devservice/world/DmData.h"
#include "core/diagnostics/GuardedTask.h"
#include "features/dms/DmListNotifier.h"
#include "features/presence/PresenceNotifier.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace ch;
using namespace ch::test;

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    for (int i = 0; i < timeoutMs / 10 && !condition(); ++i) {
        drainMicrotasks();
        QTest::qWait(10);
    }
    return condition();
}

// The row model behind a list view of the window.
const KeyedListModel* listModel(QQuickItem* root, const char* name)
{
    QQuickItem* view = findVisibleQuickItem(root, QString::fromLatin1(name));
    return view ? qobject_cast<const KeyedListModel*>(view->property("model").value<QObject*>()) : nullptr;
}

int missed = 0;

// One list's figure for one kind of change: the most rows a change touched, and whether a
// change touched a row it should not have.
struct Tally {
    int most = 0;
    int resets = 0;
    int strays = 0;
};
std::map<std::string, Tally> tallies;

void count(const std::string& what, const chbench::RowsTouched& touched, const std::function<bool(const QString&)>& allowed)
{
    Tally& t = tallies[what];
    t.most = std::max(t.most, touched.count());
    t.resets += touched.wasReset() ? 1 : 0;
    for (const QString& key : touched.keys())
        if (!allowed(key)) {
            ++t.strays;
            std::printf("%s: touched row %s\n", what.c_str(), qPrintable(key));
        }
}

} // namespace

int measure(DevServiceFixture& service, ClientHarness& client, ClientHarness& jackdaw, CorvidHallApp& window,
            const QString& demoId, const QString& choughId, const QString& jackdawId, int rounds)
{
    window.window()->resize(1400, 900);
    QQuickItem* root = window.window()->contentItem();
    const KeyedListModel* dms = nullptr;
    const KeyedListModel* friends = nullptr;
    if (!waitFor([&] {
            dms = listModel(root, "dmRows");
            friends = listModel(root, "friendsList");
            return dms && friends && dms->rowCount() >= 2 && friends->rowCount() >= 2;
        })) {
        std::fprintf(stderr, "the home page did not show its lists\n");
        return 1;
    }
    QString pairId;  // the direct message between the demo account and Jackdaw
    for (const DmChannel& dm : client.c().read(dmListProvider).dmChannels)
        if (!dm.isGroup() && std::any_of(dm.members().cbegin(), dm.members().cend(),
                                         [&](const DmChannelMember& m) { return m.userId() == jackdawId; }))
            pairId = dm.dmChannelId();
    if (pairId.isEmpty()) {
        std::fprintf(stderr, "no direct message with Jackdaw\n");
        return 1;
    }

    const devservice::GatewayTarget toDemo{devservice::ListenerInfo::globalId(), demoId};
    const auto presenceOf = [&](const QString& id) { return client.c().read(presenceNotifierProvider).getPresence(id); };
    // Chough's presence as the global gateway announces it, once it has been applied.
    const auto announce = [&](const QString& status) {
        service.control().pushFrame(
            QStringLiteral(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"%1","status":"%2"}})").arg(choughId, status), toDemo);
        const bool applied = waitFor([&] { return enumNameString(presenceOf(choughId)) == status; });
        drainMicrotasks();
        QTest::qWait(50);
        drainMicrotasks();
        return applied;
    };
    // A message from Jackdaw in their direct message, once its unread count has grown.
    int sent = 0;
    const auto dmMessage = [&] {
        const int before = client.c().read(dmListProvider).unreadFor(pairId);
        startGuarded(jackdaw.c().read(apiClientProvider)->dms()->sendDmMessage(pairId, QStringLiteral("caw %1").arg(++sent)));
        const bool counted = waitFor([&] { return client.c().read(dmListProvider).unreadFor(pairId) > before; });
        drainMicrotasks();
        QTest::qWait(50);
        drainMicrotasks();
        return counted;
    };
    const auto only = [](const QString& own) { return [own](const QString& key) { return key == own; }; };
    const auto none = [](const QString&) { return false; };
    if (!announce(QStringLiteral("online")))
        return 1;

    // --- Home: the direct-message list and the friends list ------------------------------------
    for (int r = 0; r < rounds; ++r) {
        {
            chbench::RowsTouched dmRows(dms), friendRows(friends);
            if (!announce(QStringLiteral("idle")))
                return 1;
            count("DM list: presence online -> idle", dmRows, none);
            count("friends list: presence online -> idle", friendRows, only(choughId));
        }
        {
            chbench::RowsTouched dmRows(dms), friendRows(friends);
            if (!announce(QStringLiteral("offline")))
                return 1;
            count("DM list: presence idle -> offline", dmRows, none);
            count("friends list: presence idle -> offline", friendRows, only(choughId));
        }
        if (!announce(QStringLiteral("online")))
            return 1;
        {
            chbench::RowsTouched dmRows(dms), friendRows(friends);
            if (!dmMessage())
                return 1;
            count("DM list: unread increment", dmRows, only(pairId));
            count("friends list: unread increment", friendRows, none);
        }
    }

    // --- A server: the member panel ------------------------------------------------------------
    QObject* shell = findQuickItem(root, QStringLiteral("appShellWrapper"))->property("model").value<QObject*>();
    QMetaObject::invokeMethod(shell, "selectServer", Q_ARG(QString, service.serverNamed(QStringLiteral("Corvid Commons")).serverId));
    const KeyedListModel* members = nullptr;
    if (!waitFor([&] { return (members = listModel(root, "memberList")) && members->rowCount() >= 4; })) {
        std::fprintf(stderr, "the member panel did not fill\n");
        return 1;
    }
    // The panel settles first: the member list's first load brings the presences the server
    // records (Chough offline there), then the gateway's word counts again.
    for (int quiet = 0; quiet < 50; ++quiet) {
        chbench::RowsTouched rows(members);
        QTest::qWait(200);
        drainMicrotasks();
        if (rows.count() == 0)
            break;
    }
    if (!announce(QStringLiteral("online")))
        return 1;
    const QString own = QStringLiteral("m:") + choughId;
    for (int r = 0; r < rounds; ++r) {
        {
            chbench::RowsTouched rows(members);
            if (!announce(QStringLiteral("idle")))
                return 1;
            count("member panel: presence online -> idle", rows, only(own));
        }
        {
            chbench::RowsTouched rows(members);
            if (!announce(QStringLiteral("offline")))
                return 1;
            // The member moves to the offline section: the two headers' counts change with it.
            count("member panel: presence idle -> offline", rows,
                  [&](const QString& key) { return key == own || key.startsWith(QLatin1String("h:")); });
        }
        if (!announce(QStringLiteral("online")))
            return 1;
        {
            chbench::RowsTouched rows(members);
            if (!dmMessage())
                return 1;
            count("member panel: unread increment", rows, none);
        }
    }

    std::printf("rows one change touched, %d rounds (most in one change; rows it should not have touched; resets)\n", rounds);
    for (const auto& [what, t] : tallies) {
        std::printf("  %-44s most %3d  strays %3d  resets %3d\n", what.c_str(), t.most, t.strays, t.resets);
        if (t.strays > 0 || t.resets > 0) {
            std::printf("GOAL MISSED: %s touches other rows than its own\n", what.c_str());
            ++missed;
        }
    }
    return missed == 0 ? 0 : 1;
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppTheme::applyDark();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    DevServiceFixture service;
    const QString demoId = service.demoUser()->userId;
    const QString choughId = service.world().userByHandle(QStringLiteral("chough"))->userId;
    const QString jackdawId = service.world().userByHandle(QStringLiteral("jackdaw"))->userId;
    // A direct message with Jackdaw, the friend who writes in it.
    service.world().part<devservice::DmData>().addChannel({demoId, jackdawId}, false, QString(), demoId);
    ClientHarness client(service);
    ProviderContainer::setApp(&client.c());
    ClientHarness jackdaw(service);
    if (!client.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"))
        || !jackdaw.signIn(QStringLiteral("jackdaw@corvidhall.test"), QStringLiteral("jackdaw-password"))) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    int result = 1;
    {
        CorvidHallApp window(client.c(), QStringList{});
        window.language().setSystemLanguages({QStringLiteral("en-US")});
        if (window.run())
            result = measure(service, client, jackdaw, window, demoId, choughId, jackdawId, rounds);
    }
    ProviderContainer::setApp(nullptr);
    return result;
}
