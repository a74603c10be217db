// The server settings view in an offscreen window against the local service: the owner renames
// the server, creates a role, searches and kicks members, assigns roles, lifts bans and turns the
// whisper switches through the views, and the server holds each; a member without the bits sees
// the categories but cannot turn the switches.
#include "support/ClientHarness.h"
#include "support/QuickItems.h"

#include "devservice/world/ServerData.h"
#include "devservice/world/SocialData.h"
#include "features/servers/RoleAssignmentDialogModel.h"
#include "core/ui/ViewRoutines.h"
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

// Limit in milliseconds for waits that mostly depend on the service. The QTRY checks that do not
// name it use Qt Test's own default of five seconds.
constexpr int waitMs = 10000;

} // namespace

// The cases share one service and build on each other: the first renames the server and the second
// looks it up by its new name. Cases that go through openAsOwner use commonsId, which the rename
// leaves alone. Qt Test runs the slots in the order they are declared, so moving a case can break
// another.
class ServerSettingsViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Holds the Host.qml that open() writes; the folder is removed together with the test object.
    QTemporaryDir dir;
    // Gathers the QML warnings of the engines that open() makes. It is not cleared between cases,
    // so a case that checks it also sees what earlier cases left.
    QStringList warnings;
    QString commonsId;

    // The settings view for `server` as `client` sees it.
    std::unique_ptr<QQuickView> open(ClientHarness& client, const QString& serverId)
    {
        // The app-wide container has to point at this client before any QML is created. It stays
        // set after open() returns, so the client must outlive the view.
        ProviderContainer::setApp(&client.c());
        client.c().read(serverProvider.notifier()).selectServer(serverId);
        QFile host(dir.filePath(QStringLiteral("Host.qml")));
        // WriteOnly truncates, so each call replaces the host file of the call before.
        if (!host.open(QIODevice::WriteOnly))
            return nullptr;
        // ViewHost is declared after the settings view and so stacks above it.
        host.write("import QtQuick\nimport CorvidHall.Ui\nimport CorvidHall.Servers\n"
                   "Item {\n  id: host\n  property string serverId\n"
                   "  ServerSettingsView { anchors.fill: parent; serverId: host.serverId }\n"
                   "  ViewHost { root: true; anchors.fill: parent }\n}\n");
        // Closing flushes the text to disk, where the engine reads it below.
        host.close();
        auto view = std::make_unique<QQuickView>();
        // Connected before setSource, so that warnings raised while the file loads are caught too.
        connect(view->engine(), &QQmlEngine::warnings, this, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings.append(e.toString());
        });
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // Initial properties count only if they are set before setSource. The host then has its
        // serverId when its bindings first run, instead of starting with an empty one.
        view->setInitialProperties({{QStringLiteral("serverId"), serverId}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1000, 760);
        view->setSource(QUrl::fromLocalFile(host.fileName()));
        // A local file loads synchronously, so the status can be judged right away. A QML error
        // gives a null view, which the callers check for.
        if (view->status() != QQuickView::Ready)
            return nullptr;
        view->show();
        // Mouse events need a window that is really on screen, so the view is handed out only once
        // it is exposed.
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    // Clicks the item's centre in window coordinates: an unscaled item of 100 by 40 at (200, 300)
    // is hit at (250, 320). The item must not be null. The event goes to the window, so another
    // item lying on top at that point would take the click.
    static void click(QQuickView& view, QQuickItem* item)
    {
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // An item in the view or in one of its popups.
    static QQuickItem* find(QQuickView& view, const QString& name)
    {
        // The search starts at the window's content item and falls back to the QObject tree below
        // the root, which can hold objects that are not visual children there. A hit does not mean
        // the item is shown, so callers test isVisible() where that matters.
        if (QQuickItem* found = findQuickItem(view.contentItem(), name))
            return found;
        return view.rootObject()->findChild<QQuickItem*>(name);
    }

    // Signed in as the owner of Corvid Commons (renamed by the first case) with its settings open on `category`.
    struct OwnerView {
        // Declared before the view so that it is destroyed after it: members go in reverse order,
        // and the view needs its client to the end.
        std::unique_ptr<ClientHarness> client;
        std::unique_ptr<QQuickView> view;
        QString serverId;
    };
    // Signs in, waits for the server, opens the view and clicks the category's tab. If a step
    // fails, view is null in the result, so each caller checks o.view before using it.
    OwnerView openAsOwner(const QString& category)
    {
        OwnerView o;
        o.serverId = commonsId;
        o.client = std::make_unique<ClientHarness>(*service);
        if (!o.client->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")))
            return o;
        // The server list may arrive after signIn has returned, so the view is opened only once
        // the store knows this server.
        if (!QTest::qWaitFor([&] { return o.client->c().read(serverProvider).find(o.serverId) != nullptr; }, waitMs))
            return o;
        o.view = open(*o.client, o.serverId);
        QQuickItem* tab = nullptr;
        // The lambda assigns tab on each try, so after a successful wait it is the visible item
        // just found. If open() failed, the wait is skipped and the reset below has no effect.
        if (!o.view || !QTest::qWaitFor([&] {
                return (tab = find(*o.view, QStringLiteral("settingsCategory_") + category)) && tab->isVisible();
            }, waitMs))
            o.view.reset();
        else
            click(*o.view, tab);
        return o;
    }
    // The view goes first, then the queued microtasks run while o.client still exists, so work
    // left by the teardown does not outlast the client.
    void closeView(OwnerView& o)
    {
        o.view.reset();
        drainMicrotasks();
    }
    // The names after `prefix` of the visible items below `root` whose names start with it.
    static QStringList shownRows(QQuickItem* root, const QString& prefix)
    {
        QStringList names;
        for (QQuickItem* child : root->childItems()) {
            // A hidden item is passed over with everything below it, since its children cannot be
            // seen either.
            if (!child->isVisible())
                continue;
            if (child->objectName().startsWith(prefix))
                names.append(child->objectName().mid(prefix.size()));
            // The search goes on below a match as well, so a nested item with the same prefix is
            // listed too.
            names += shownRows(child, prefix);
        }
        // Sorting makes the result independent of the order of the items in the tree.
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Communities);
        commonsId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;  // renamed below
    }

    void cleanupTestCase()
    {
        // Queued work runs while the service still exists. The container pointer set by open() is
        // cleared next, and the service is released last.
        drainMicrotasks();
        ProviderContainer::setApp(nullptr);
        service.reset();
    }

    void theOwnerRenamesTheServerAndCreatesARole()
    {
        devservice::CommunityServer& server = service->serverNamed(QStringLiteral("Corvid Commons"));
        const QString serverId = server.serverId;
        // The rename and the new role need the owner's rights, so the seeded data has to make the
        // demo user the owner.
        QCOMPARE(server.ownerUserId, service->demoUser()->userId);
        ClientHarness owner(*service);
        QVERIFY(owner.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        QTRY_VERIFY_WITH_TIMEOUT(owner.c().read(serverProvider).find(serverId), waitMs);
        std::unique_ptr<QQuickView> view = open(owner, serverId);
        QVERIFY(view);
        // The categories stand from the start; the panels show once the store has loaded.
        QQuickItem* name = nullptr;
        // The item is assigned inside the condition, which is evaluated again on every try. The
        // null test comes first, so isVisible() is not called on a missing item.
        QTRY_VERIFY_WITH_TIMEOUT((name = find(*view, QStringLiteral("serverNameInput"))) && name->isVisible(), waitMs);
        QVERIFY(find(*view, QStringLiteral("settingsCategory_roles")));
        QCOMPARE(name->property("text").toString(), QStringLiteral("Corvid Commons"));
        // Set as a property instead of typed key by key. The blanks at both ends must be gone by
        // the time the service stores the name.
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
        // Looks in the service's own data, not the client's store, so it turns true only when the
        // role has really been created there. QTRY calls it again on each try.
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
        // Each match adds 1, so a role that was added twice would give 2.
        for (const Role& r : owner.c().read(serverSettingsProvider(serverId)).roles)
            scouts += r.name() == QLatin1String("Scouts");
        QCOMPARE(scouts, 1);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // The view is dropped and its leftover work run while owner is still alive.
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
        // Loads the channels into this client's store before the tab opens; the wait for the row
        // of general below relies on them.
        QVERIFY(!finish(owner.c().read(channelProvider.notifier()).loadChannels(serverId)));
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("settingsCategory_channels")) && find(*view, QStringLiteral("settingsCategory_channels"))->isVisible(), waitMs);
        click(*view, find(*view, QStringLiteral("settingsCategory_channels")));
        QQuickItem* permissions = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((permissions = find(*view, QStringLiteral("perm_") + general)) && permissions->isVisible(), waitMs);
        click(*view, permissions);
        // The item's name holds the permission's bit in decimal and the state -1 for a denial. A
        // bit of 8 would give tri_8_-1.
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
        // Waits until the dialog no longer exists, not just until it is hidden, because find()
        // returns hidden items too. The category clicks that follow need it out of the way.
        QTRY_VERIFY(!find(*view, QStringLiteral("overrideEditorDialog")));

        click(*view, find(*view, QStringLiteral("settingsCategory_mentions")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("mode_everyone")), waitMs);
        click(*view, find(*view, QStringLiteral("settingsCategory_emojis")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*view, QStringLiteral("emojiUpload")), waitMs);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        view.reset();
        drainMicrotasks();
    }

    // The fixed categories show for everyone (the server decides what may be done in them); the
    // whisper switches show their values but only those who may manage the server turn them.
    void aMemberWithoutTheBitsCannotTurnTheSwitches()
    {
        devservice::CommunityServer& server = service->world().servers().front();
        const QString serverId = server.serverId;
        const QString plain = service->world().addUser("plain@corvidhall.test", "plain-password", "plain", "Plain").userId;
        // The account is created and joined directly in the service before sign-in, so the new
        // client can find the server once its list has loaded.
        service->world().part<devservice::ServerData>().addMember(server, plain);
        ClientHarness member(*service);
        QVERIFY(member.signIn(QStringLiteral("plain@corvidhall.test"), QStringLiteral("plain-password")));
        QTRY_VERIFY_WITH_TIMEOUT(member.c().read(serverProvider).find(serverId), waitMs);
        std::unique_ptr<QQuickView> view = open(member, serverId);
        QVERIFY(view);
        // The check that mentions is absent proves something only after loading has ended; before
        // that the category could be missing merely because nothing had arrived yet.
        QTRY_VERIFY_WITH_TIMEOUT(!member.c().read(serverSettingsProvider(serverId)).isLoading, waitMs);
        // The id doubles as the failure message, so a failed check names the category that was not
        // found.
        for (const char* id : {"overview", "roles", "members", "moderation", "whisper"})
            QTRY_VERIFY2(find(*view, QStringLiteral("settingsCategory_") + QLatin1String(id)), id);
        QVERIFY(!find(*view, QStringLiteral("settingsCategory_mentions")));
        click(*view, find(*view, QStringLiteral("settingsCategory_whisper")));
        QQuickItem* users = nullptr;
        QTRY_VERIFY((users = find(*view, QStringLiteral("whisperSwitch_users"))));
        QVERIFY(!users->isEnabled());
        QVERIFY(find(*view, QStringLiteral("whisperNeedsPermission"))->isVisible());
        click(*view, users);
        // Nothing should happen, so there is no change to wait for. The pause gives a request sent
        // by mistake 200 ms to reach the service before the switch is read.
        QTest::qWait(200);
        QVERIFY(service->world().part<devservice::SocialData>().whisperSwitches(serverId).usersAllowed);
        view.reset();
        drainMicrotasks();
    }

    void theOwnerTurnsAWhisperSwitch()
    {
        OwnerView o = openAsOwner(QStringLiteral("whisper"));
        QVERIFY(o.view);
        QQuickItem* channel = nullptr;
        // Waits for the switch to be enabled as well as present, since a click on a disabled
        // switch would be lost.
        QTRY_VERIFY((channel = find(*o.view, QStringLiteral("whisperSwitch_channel"))) && channel->isEnabled());
        click(*o.view, channel);
        QTRY_VERIFY_WITH_TIMEOUT(!service->world().part<devservice::SocialData>().whisperSwitches(o.serverId).channelAllowed, waitMs);
        // The click must turn off the channel switch alone; the users switch keeps its value.
        QVERIFY(service->world().part<devservice::SocialData>().whisperSwitches(o.serverId).usersAllowed);
        // Besides the service, the view itself has to show the new value. The item is looked up
        // again on each try, so a pointer found before the click is not relied on.
        QTRY_VERIFY(!find(*o.view, QStringLiteral("whisperSwitch_channel"))->findChild<QQuickItem*>(QStringLiteral("switch"))->property("value").toBool());
        closeView(o);
    }

    // A search matches the name or the user id, ignoring case; no hit names the search as typed.
    void membersAreSearchedByNameOrId()
    {
        OwnerView o = openAsOwner(QStringLiteral("members"));
        QVERIFY(o.view);
        QQuickItem* search = nullptr;
        QTRY_VERIFY((search = find(*o.view, QStringLiteral("memberSearchInput"))));
        // Waits for the list to fill first, so the searches below run on loaded members.
        QTRY_VERIFY(find(*o.view, QStringLiteral("memberRow_Magpie")));
        search->setProperty("text", QStringLiteral("MAGP"));
        // shownRows skips hidden rows, so this demands that Magpie is the only row still visible.
        QTRY_COMPARE(shownRows(o.view->contentItem(), QStringLiteral("memberRow_")), QStringList{"Magpie"});
        const QString jackdawId = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        // Takes six characters from the third on, in upper case: an id ab12cd34ef would give
        // 12CD34. The check uses contains, not equality, because another member could match the
        // same piece.
        search->setProperty("text", jackdawId.mid(2, 6).toUpper());
        QTRY_VERIFY(shownRows(o.view->contentItem(), QStringLiteral("memberRow_")).contains(QStringLiteral("Jackdaw")));
        search->setProperty("text", QStringLiteral(" no one "));
        QTRY_COMPARE(find(*o.view, QStringLiteral("membersEmptyText"))->property("text").toString(), QStringLiteral("No results for \" no one \""));
        closeView(o);
    }

    // Cancelling the question kicks nobody; confirming removes the member on the server and
    // from the list.
    void aKickAsksFirst()
    {
        OwnerView o = openAsOwner(QStringLiteral("members"));
        QVERIFY(o.view);
        devservice::CommunityServer& server = *service->world().server(o.serverId);
        const QString wren = service->world().userByHandle(QStringLiteral("wren"))->userId;
        // Settles that Wren is a member to begin with; otherwise the final check would pass
        // without any kick.
        QVERIFY(service->world().part<devservice::ServerData>().isMember(server, wren));
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = find(*o.view, QStringLiteral("memberRow_Wren"))));
        // Searches inside the row, since other rows can have a button of the same name and a
        // search of the whole window could hit the wrong member.
        click(*o.view, findQuickItem(row, QStringLiteral("kickButton")));
        QQuickItem* cancel = nullptr;
        QTRY_VERIFY((cancel = find(*o.view, QStringLiteral("confirmCancel"))) && cancel->isVisible());
        click(*o.view, cancel);
        // The question may be destroyed or only hidden once it is answered; either will do.
        QTRY_VERIFY(!find(*o.view, QStringLiteral("confirmCancel")) || !find(*o.view, QStringLiteral("confirmCancel"))->isVisible());
        // Leaves time for a kick sent by mistake to arrive before membership is checked again.
        QTest::qWait(200);
        QVERIFY(service->world().part<devservice::ServerData>().isMember(server, wren));

        // The row is looked up afresh, as the list may have rebuilt its rows since the first
        // click.
        click(*o.view, findQuickItem(find(*o.view, QStringLiteral("memberRow_Wren")), QStringLiteral("kickButton")));
        QQuickItem* confirm = nullptr;
        QTRY_VERIFY((confirm = find(*o.view, QStringLiteral("confirmConfirm"))) && confirm->isVisible());
        click(*o.view, confirm);
        QTRY_VERIFY_WITH_TIMEOUT(!service->world().part<devservice::ServerData>().isMember(server, wren), waitMs);
        QTRY_VERIFY(!find(*o.view, QStringLiteral("memberRow_Wren")));
        closeView(o);
    }

    // The dialog offers every role but the base one; the ticked ones are assigned in order.
    void manageRolesAssignsTheTickedRoles()
    {
        OwnerView o = openAsOwner(QStringLiteral("members"));
        QVERIFY(o.view);
        auto& data = service->world().part<devservice::ServerData>();
        const QString jackdaw = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        // Both roles go straight into the service's data, not through a client request. The
        // explicit load() below brings them into the client's store.
        const QString elders = data.addRole(o.serverId, QStringLiteral("Nest Elders"), 0).roleId;
        const QString scouts = data.addRole(o.serverId, QStringLiteral("Nest Scouts"), 0).roleId;
        ServerSettingsNotifier& store = o.client->c().read(serverSettingsProvider(o.serverId).notifier());
        QVERIFY(runToEnd(store.load()).ok());
        // The dialog is opened only once the role added second is in the store, so that both can
        // be offered.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(store.state().roles.cbegin(), store.state().roles.cend(),
                                             [](const Role& r) { return r.name() == QLatin1String("Nest Scouts"); }),
                                 waitMs);
        QTRY_VERIFY(find(*o.view, QStringLiteral("memberRow_Jackdaw")));
        click(*o.view, findQuickItem(find(*o.view, QStringLiteral("memberRow_Jackdaw")), QStringLiteral("manageRolesButton")));
        QQuickItem* dialog = nullptr;
        QTRY_VERIFY((dialog = find(*o.view, QStringLiteral("roleAssignmentDialog"))));
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Roles for Jackdaw"));
        QVERIFY(!find(*o.view, QStringLiteral("roleCheck_@everyone")));
        QTRY_VERIFY(find(*o.view, QStringLiteral("roleCheck_Nest Scouts")));
        // Ticked in the reverse of the offered order, so the request order checked below shows
        // that saving follows the list and not the clicks.
        click(*o.view, find(*o.view, QStringLiteral("roleCheck_Nest Scouts")));
        click(*o.view, find(*o.view, QStringLiteral("roleCheck_Nest Elders")));
        // Marks the end of the journal before saving, so that the requests made earlier by signing
        // in and loading are left out of the count.
        const int before = int(service->control().journal().size());
        click(*o.view, find(*o.view, QStringLiteral("roleAssignmentSave")));
        QTRY_VERIFY_WITH_TIMEOUT(data.profile(o.serverId, jackdaw).roleIds.contains(scouts), waitMs);
        // Needs no wait of its own: Nest Elders is assigned before Nest Scouts, which the service
        // already holds at this point.
        QVERIFY(data.profile(o.serverId, jackdaw).roleIds.contains(elders));
        QTRY_VERIFY(!find(*o.view, QStringLiteral("roleAssignmentDialog")));
        QStringList puts;
        const auto journal = service->control().journal();
        // For each PUT since the mark, the last path segment is taken as the role id: a path
        // ending in /roles/abc gives abc. Other methods are passed over.
        for (qsizetype i = before; i < journal.size(); ++i)
            if (journal[i].method == "PUT")
                puts.append(journal[i].path.section(QLatin1Char('/'), -1));
        QCOMPARE(puts.size(), 2);  // in the offered order, Nest Elders (added first) first
        QCOMPARE(puts.first(), elders);
        closeView(o);
    }

    // A single failure shows the bare message; with two, the count is put in front of it.
    void failedAssignmentsAreSummed_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << QStringLiteral("nope");
        QTest::newRow("two") << 2 << QStringLiteral("2 roles could not be assigned: nope");
    }
    void failedAssignmentsAreSummed()
    {
        QFETCH(int, failures);
        QFETCH(QString, text);
        QCOMPARE(RoleAssignmentDialogModel::failureSummary(failures, QStringLiteral("nope")), text);
    }

    // A ban lists its reason and date; Unban lifts it on the server at once.
    void theModerationTabLiftsABan()
    {
        const QString serverId = commonsId;
        const QString shrike = service->world().userByHandle(QStringLiteral("shrike"))->userId;
        // Added to the service's list before the client signs in, so the moderation tab finds the
        // ban when it loads.
        service->world().part<devservice::ServerData>().bans(serverId).append(
            devservice::ServerBan{shrike, service->demoUser()->userId, QStringLiteral("Loud"), QDateTime::currentDateTimeUtc()});
        OwnerView o = openAsOwner(QStringLiteral("moderation"));
        QVERIFY(o.view);
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = find(*o.view, QStringLiteral("banRow_") + shrike)), waitMs);
        const QStringList texts = visibleTexts(row);
        // contains on a string list compares whole entries, so one text in the row must read
        // exactly "Reason: Loud".
        QVERIFY2(texts.contains(QStringLiteral("Reason: Loud")), qPrintable(texts.join(", ")));
        click(*o.view, findQuickItem(row, QStringLiteral("unbanButton")));
        // The list has to end up empty, so the case relies on this being the server's only ban.
        QTRY_VERIFY_WITH_TIMEOUT(service->world().part<devservice::ServerData>().bans(serverId).isEmpty(), waitMs);
        QTRY_VERIFY(find(*o.view, QStringLiteral("noBans")) && find(*o.view, QStringLiteral("noBans"))->isVisible());
        closeView(o);
    }
};

// QQuickView needs a GUI application, which QTEST_MAIN creates and QTEST_GUILESS_MAIN would not.
QTEST_MAIN(ServerSettingsViewsTest)
#include "ServerSettingsViewsTest.moc"
