// The server settings view in an offscreen window against the local service: the owner sees the
// categories its bits open, renames the server and creates a role through the views, and the
// server holds both; a member without those bits sees no category at all.
#include "support/ClientHarness.h"
#include "support/QuickItems.h"

#include "devservice/world/ServerData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/servers/ServerSettingsState.h"

#include "core/permissions/PermissionBits.h"

#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;

} // namespace

class ServerSettingsViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    QTemporaryDir dir;
    QStringList warnings;

    // The settings view for `server` as `client` sees it.
    std::unique_ptr<QQuickView> open(ClientHarness& client, const QString& serverId)
    {
        ProviderContainer::setApp(&client.c());
        client.c().read(serverProvider.notifier()).selectServer(serverId);
        QFile host(dir.filePath(QStringLiteral("Host.qml")));
        if (!host.open(QIODevice::WriteOnly))
            return nullptr;
        host.write("import QtQuick\nimport CorvidHall.Ui\nimport CorvidHall.Servers\n"
                   "Item {\n  id: host\n  property string serverId\n"
                   "  ServerSettingsView { anchors.fill: parent; serverId: host.serverId }\n"
                   "  ViewHost { root: true; anchors.fill: parent }\n}\n");
        host.close();
        auto view = std::make_unique<QQuickView>();
        connect(view->engine(), &QQmlEngine::warnings, this, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings.append(e.toString());
        });
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setInitialProperties({{QStringLiteral("serverId"), serverId}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1000, 760);
        view->setSource(QUrl::fromLocalFile(host.fileName()));
        if (view->status() != QQuickView::Ready)
            return nullptr;
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    static void click(QQuickView& view, QQuickItem* item)
    {
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // An item in the view or in one of its popups.
    static QQuickItem* find(QQuickView& view, const QString& name)
    {
        if (QQuickItem* found = findQuickItem(view.contentItem(), name))
            return found;
        return view.rootObject()->findChild<QQuickItem*>(name);
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Communities);
    }

    void cleanupTestCase()
    {
        drainMicrotasks();
        ProviderContainer::setApp(nullptr);
        service.reset();
    }

    void theOwnerRenamesTheServerAndCreatesARole()
    {
        devservice::CommunityServer& server = service->serverNamed(QStringLiteral("Corvid Commons"));
        const QString serverId = server.serverId;
        QCOMPARE(server.ownerUserId, service->demoUser()->userId);
        ClientHarness owner(*service);
        QVERIFY(owner.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        QTRY_VERIFY_WITH_TIMEOUT(owner.c().read(serverProvider).find(serverId), waitMs);
        std::unique_ptr<QQuickView> view = open(owner, serverId);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("settingsCategory_overview")), waitMs);
        QVERIFY(find(*view, QStringLiteral("settingsCategory_roles")));

        QQuickItem* name = find(*view, QStringLiteral("serverNameInput"));
        QTRY_VERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Corvid Commons"));
        name->setProperty("text", QStringLiteral("  Corvid Parliament  "));
        click(*view, find(*view, QStringLiteral("saveServerButton")));
        QTRY_COMPARE_WITH_TIMEOUT(service->world().server(serverId)->name, QStringLiteral("Corvid Parliament"), waitMs);

        click(*view, find(*view, QStringLiteral("settingsCategory_roles")));
        QTRY_VERIFY(find(*view, QStringLiteral("newRoleButton")));
        click(*view, find(*view, QStringLiteral("newRoleButton")));
        QQuickItem* roleName = nullptr;
        QTRY_VERIFY((roleName = find(*view, QStringLiteral("newRoleNameInput"))) && roleName->isVisible());
        roleName->setProperty("text", QStringLiteral("Scouts"));
        click(*view, find(*view, QStringLiteral("saveNewRoleButton")));
        const auto serverHasRole = [&] {
            for (const devservice::ServerRole& r : service->world().part<devservice::ServerData>().roles(serverId))
                if (r.name == QLatin1String("Scouts"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(serverHasRole(), waitMs);
        // Listed once, though both the answer and the role's create event bring it.
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("roleTile_Scouts")), waitMs);
        int scouts = 0;
        for (const Role& r : owner.c().read(serverSettingsProvider(serverId)).roles)
            scouts += r.name() == QLatin1String("Scouts");
        QCOMPARE(scouts, 1);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        view.reset();
        drainMicrotasks();
    }

    // The channel tree opens the override editor of a channel; a denial set there reaches the
    // server. The mention and emoji tabs open without view errors.
    void theOwnerSetsAChannelOverrideFromTheTree()
    {
        // Renamed by the test before.
        const QString serverId = service->serverNamed(QStringLiteral("Corvid Parliament")).serverId;
        const QString general = service->channelOf(QStringLiteral("Corvid Parliament"), QStringLiteral("general"));
        ClientHarness owner(*service);
        QVERIFY(owner.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        QTRY_VERIFY_WITH_TIMEOUT(owner.c().read(serverProvider).find(serverId), waitMs);
        std::unique_ptr<QQuickView> view = open(owner, serverId);
        QVERIFY(view);
        QVERIFY(!finish(owner.c().read(channelProvider.notifier()).loadChannels(serverId)));
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("settingsCategory_channels")), waitMs);
        click(*view, find(*view, QStringLiteral("settingsCategory_channels")));
        QQuickItem* permissions = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((permissions = find(*view, QStringLiteral("perm_") + general)) && permissions->isVisible(), waitMs);
        click(*view, permissions);
        const QString denySend = QStringLiteral("tri_%1_-1").arg(PermissionBits::SendMessages);
        QQuickItem* deny = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((deny = find(*view, denySend)) && deny->isVisible(), waitMs);
        click(*view, deny);
        click(*view, find(*view, QStringLiteral("overrideSave")));
        const auto denied = [&] {
            for (const devservice::PermissionOverride& o :
                 service->world().part<devservice::ServerData>().channelOverrides(general))
                if (o.deny == PermissionBits::SendMessages)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(denied(), waitMs);
        click(*view, find(*view, QStringLiteral("overrideEditorClose")));
        QTRY_VERIFY(!find(*view, QStringLiteral("overrideEditorDialog")));

        click(*view, find(*view, QStringLiteral("settingsCategory_mentions")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("mode_everyone")), waitMs);
        click(*view, find(*view, QStringLiteral("settingsCategory_emojis")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("emojiUpload")), waitMs);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        view.reset();
        drainMicrotasks();
    }

    void aMemberWithoutTheBitsSeesNoCategory()
    {
        devservice::CommunityServer& server = service->world().servers().front();
        const QString serverId = server.serverId;
        const QString plain = service->world().addUser("plain@corvidhall.test", "plain-password", "plain", "Plain").userId;
        service->world().part<devservice::ServerData>().addMember(server, plain);
        ClientHarness member(*service);
        QVERIFY(member.signIn(QStringLiteral("plain@corvidhall.test"), QStringLiteral("plain-password")));
        QTRY_VERIFY_WITH_TIMEOUT(member.c().read(serverProvider).find(serverId), waitMs);
        std::unique_ptr<QQuickView> view = open(member, serverId);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(!member.c().read(serverSettingsProvider(serverId)).isLoading, waitMs);
        QTRY_VERIFY(find(*view, QStringLiteral("noSettingsText")) && find(*view, QStringLiteral("noSettingsText"))->isVisible());
        QVERIFY(!find(*view, QStringLiteral("settingsCategory_overview")));
        QVERIFY(!find(*view, QStringLiteral("settingsCategory_roles")));
        view.reset();
        drainMicrotasks();
    }
};

QTEST_MAIN(ServerSettingsViewsTest)
#include "ServerSettingsViewsTest.moc"
