// The people stores of real clients against the local service, with two or three accounts
// signed in at once: the seeded friendships, a request sent by handle and accepted from the other
// client, blocking, a direct message and a group arriving live, presence changes fanned out to
// friends, and the gateway dropping and coming back.
#include "support/SignedInClients.h"

#include "features/dms/DmListNotifier.h"
#include "features/dms/views/DmsModel.h"
#include "features/dms/views/ShareModel.h"
#include "features/friends/FriendNotifier.h"
#include "features/presence/PresenceNotifier.h"
#include "features/servers/ServerSettingsState.h"
#include "features/users/UserActions.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/servers/ServerState.h"
#include "core/notifications/AppEventBus.h"
#include "core/ui/ViewRoutines.h"
#include "core/websocket/GatewayProviders.h"
#include "devservice/Control.h"
#include "devservice/Gateway.h"
#include "devservice/World.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/SocialData.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
constexpr int waitMs = 10000;
}

class PeopleStoresTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* demo = nullptr;
    ClientHarness* chough = nullptr;

    QString idOf(const QString& handle) { return service->world().userByHandle(handle)->userId; }

    void keepStores(ClientHarness& h)
    {
        signedIn->keep(h, dmListProvider);
        signedIn->keep(h, friendProvider);
        signedIn->keep(h, presenceNotifierProvider);
        signedIn->keep(h, qorGatewayClientProvider);
    }

    static const FriendState& friends(ClientHarness& h) { return h.c().read(friendProvider); }
    static const DmListState& dms(ClientHarness& h) { return h.c().read(dmListProvider); }
    static const PresenceState& presence(ClientHarness& h) { return h.c().read(presenceNotifierProvider); }
    static FriendNotifier& friendOps(ClientHarness& h) { return h.c().read(friendProvider.notifier()); }

    UserRelationship relation(ClientHarness& viewer, const QString& targetHandle)
    {
        const QString me = viewer.c().read(currentUserIdProvider).value_or(QString());
        return relationshipFrom(me, idOf(targetHandle), friends(viewer).friendships);
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        demo = signedIn->signIn(QStringLiteral("demo"));
        QVERIFY(demo);
        keepStores(*demo);
        chough = signedIn->signIn(QStringLiteral("chough"));
        QVERIFY(chough);
        keepStores(*chough);
        // The cases push events from one side to the other: both sessions are bound on the
        // service's gateway first (a slow start, as under a sanitizer, would otherwise miss them).
        for (const char* handle : {"demo", "chough"}) {
            const devservice::GatewayTarget user = devservice::GatewayTarget::user(idOf(QString::fromLatin1(handle)));
            QTRY_VERIFY_WITH_TIMEOUT(!service->service().gateway().connections(user).isEmpty(), waitMs);
        }
    }

    void cleanup() { signedIn.reset(); }

    void seededFriendshipsInEveryState()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!friends(*demo).friendships.isEmpty() && !friends(*demo).isLoading, waitMs);
        QCOMPARE(relation(*demo, "chough"), UserRelationship::friends);
        QCOMPARE(relation(*demo, "jackdaw"), UserRelationship::friends);
        QCOMPARE(relation(*demo, "nutcracker"), UserRelationship::pendingIncoming);
        QCOMPARE(relation(*demo, "starling"), UserRelationship::pendingOutgoing);
        QCOMPARE(relation(*demo, "treepie"), UserRelationship::none);
        QCOMPARE(relation(*demo, "demo"), UserRelationship::isSelf);
        // The seeded direct messages: the one with Chough and the group, both subscribed.
        QTRY_COMPARE_WITH_TIMEOUT(dms(*demo).dmChannels.size(), qsizetype(2), waitMs);
        QCOMPARE(demo->c().read(dmListProvider.notifier()).subscribedIds().size(), 2);
    }

    void storesKeptFromStartUpLoadAtSignIn()
    {
        // As the root services do: the stores exist before anybody signs in.
        ClientHarness& early = signedIn->addClient();
        keepStores(early);
        QVERIFY(dms(early).dmChannels.isEmpty());
        QVERIFY(SignedInClients::signInAs(early, QStringLiteral("jackdaw")));
        QTRY_COMPARE_WITH_TIMEOUT(dms(early).dmChannels.size(), qsizetype(1), waitMs);  // the seeded group
        QTRY_VERIFY_WITH_TIMEOUT(!friends(early).friendships.isEmpty(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(presence(early).getPresence(idOf("jackdaw")), UserStatus::online, waitMs);
    }

    void aRequestByHandleIsAcceptedFromTheOtherClient()
    {
        ClientHarness* treepie = signedIn->signIn(QStringLiteral("treepie"));
        QVERIFY(treepie);
        keepStores(*treepie);
        QTRY_VERIFY_WITH_TIMEOUT(!friends(*demo).isLoading && !friends(*demo).friendships.isEmpty(), waitMs);

        // Odd handles first: unknown, and the own one (the service refuses a request to oneself).
        QCOMPARE(valueOf(friendOps(*demo).addFriendByHandle(QStringLiteral("nobody#0000"))), AddFriendResult::notFound);
        QVERIFY(!friends(*demo).errorMessage);
        QCOMPARE(valueOf(friendOps(*demo).addFriendByHandle(QStringLiteral("demo"))), AddFriendResult::error);
        QVERIFY(friends(*demo).errorMessage);

        QList<AppNotificationEvent> bus;
        Subscription busSub = AppEventBus::instance().stream().listen([&](const AppNotificationEvent& e) { bus.append(e); });
        QCOMPARE(valueOf(friendOps(*demo).addFriendByHandle(QStringLiteral("treepie"))), AddFriendResult::success);
        QCOMPARE(relation(*demo, "treepie"), UserRelationship::pendingOutgoing);
        // The request arrives live on the other client: counted, listed, announced.
        QTRY_COMPARE_WITH_TIMEOUT(friends(*treepie).unreadRequestCount, 1, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(relation(*treepie, "demo"), UserRelationship::pendingIncoming, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(bus.begin(), bus.end(), [](const AppNotificationEvent& e) {
                                     const auto* f = std::get_if<FriendRequestNotification>(&e);
                                     return f && f->displayName == QStringLiteral("Demo");
                                 }),
                                 waitMs);
        friendOps(*treepie).clearUnreadCount();
        QCOMPARE(friends(*treepie).unreadRequestCount, 0);

        QVERIFY(!finish(friendOps(*treepie).acceptRequest(idOf("demo"))));
        QCOMPARE(relation(*treepie, "demo"), UserRelationship::friends);
        QTRY_COMPARE_WITH_TIMEOUT(relation(*demo, "treepie"), UserRelationship::friends, waitMs);

        // Removing on one side drops the friendship on the other without a reload.
        QVERIFY(!finish(friendOps(*treepie).removeFriend(idOf("demo"))));
        QTRY_COMPARE_WITH_TIMEOUT(relation(*demo, "treepie"), UserRelationship::none, waitMs);
    }

    void blockingDropsTheFriendFromBothLists()
    {
        QTRY_COMPARE_WITH_TIMEOUT(relation(*demo, "chough"), UserRelationship::friends, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(relation(*chough, "demo"), UserRelationship::friends, waitMs);
        QVERIFY(!finish(friendOps(*demo).blockUser(idOf("chough"))));
        QVERIFY(!friends(*demo).errorMessage);
        // The service lists no blocks: the client remembers the one it made, with the friend's name.
        QCOMPARE(relation(*demo, "chough"), UserRelationship::blocked);
        QCOMPARE(friends(*demo).blocked().size(), qsizetype(1));
        QCOMPARE(friends(*demo).blocked().first().friendUser().displayName(), QStringLiteral("Chough"));
        QVERIFY(friends(*demo).accepted().size() == 1);  // Jackdaw stays
        QTRY_COMPARE_WITH_TIMEOUT(relation(*chough, "demo"), UserRelationship::none, waitMs);
        // A request to whoever blocked is refused; the failure reaches the caller.
        QVERIFY(finish(friendOps(*chough).sendRequest(idOf("demo"))));
        QVERIFY(relation(*chough, "demo") != UserRelationship::friends);

        // Remembered across a new store (a restart): still blocked once the lists have loaded.
        demo->c().invalidate(friendProvider);
        keepStores(*demo);
        QTRY_VERIFY_WITH_TIMEOUT(!friends(*demo).isLoading && !friends(*demo).accepted().isEmpty(), waitMs);
        QCOMPARE(relation(*demo, "chough"), UserRelationship::blocked);

        // Unblocking lifts it on the service: the other side can ask again.
        QVERIFY(!finish(friendOps(*demo).removeFriend(idOf("chough"))));
        QVERIFY(!friends(*demo).errorMessage);
        QCOMPARE(relation(*demo, "chough"), UserRelationship::none);
        QVERIFY(friends(*demo).blocked().isEmpty());
        QVERIFY(!finish(friendOps(*chough).sendRequest(idOf("demo"))));
        QTRY_COMPARE_WITH_TIMEOUT(relation(*demo, "chough"), UserRelationship::pendingIncoming, waitMs);
    }

    void aStrangerBlockedKeepsTheShownNameAndAStaleBlockUnblocksQuietly()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!friends(*demo).isLoading && !friends(*demo).friendships.isEmpty(), waitMs);
        const QString treepie = idOf("treepie");
        QVERIFY(!finish(friendOps(*demo).blockUser(treepie, User(treepie, QStringLiteral("treepie"), QStringLiteral("Treepie")))));
        QCOMPARE(relation(*demo, "treepie"), UserRelationship::blocked);
        QCOMPARE(friends(*demo).blocked().first().friendUser().displayName(), QStringLiteral("Treepie"));

        // Lifted elsewhere (another device): unblocking here finds nothing on the service and
        // simply forgets it, without an error.
        QVERIFY(service->world().part<devservice::SocialData>().removeRelationship(idOf("demo"), treepie));
        QVERIFY(!finish(friendOps(*demo).removeFriend(treepie)));
        QVERIFY(!friends(*demo).errorMessage);
        QCOMPARE(relation(*demo, "treepie"), UserRelationship::none);

        // Other failures still show: removing someone who is nothing to us.
        QVERIFY(!finish(friendOps(*demo).removeFriend(treepie)));
        QVERIFY(friends(*demo).errorMessage);

        // Listed again by the service (befriended elsewhere): the remembered block is dropped.
        QVERIFY(!finish(friendOps(*demo).blockUser(treepie)));
        QCOMPARE(relation(*demo, "treepie"), UserRelationship::blocked);
        service->world().part<devservice::SocialData>().setRelationship(idOf("demo"), treepie, devservice::Relationship::Kind::Friends, treepie);
        QVERIFY(!finish(friendOps(*demo).loadFriends()));
        QCOMPARE(relation(*demo, "treepie"), UserRelationship::friends);
    }

    // A friend who is never online through a client of their own (the demo world's people) has the
    // status the world gives them, the one the member lists show: a client that has opened no
    // server yet shows it from the sign-in on.
    void friendsShowTheirStatusBeforeAnyServerIsOpened()
    {
        const QString nuthatch = service->world().addUser("nuthatch@corvidhall.test", "nut-password", "nuthatch", "Nuthatch").userId;
        service->world().part<devservice::SocialData>().setRelationship(idOf("demo"), nuthatch, devservice::Relationship::Kind::Friends, nuthatch);
        service->world().part<devservice::ServerData>().setPresence(nuthatch, QStringLiteral("dnd"));
        ClientHarness& fresh = signedIn->addClient();
        keepStores(fresh);
        QVERIFY(SignedInClients::signInAs(fresh, QStringLiteral("demo")));
        QTRY_COMPARE_WITH_TIMEOUT(presence(fresh).getPresence(nuthatch), UserStatus::dnd, waitMs);
        QVERIFY(!fresh.c().read(selectedServerProvider));
    }

    void loadingAServersMembersSeedsTheirPresence()
    {
        const QString me = idOf("demo");
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(me), UserStatus::online, waitMs);
        demo->c().read(presenceNotifierProvider.notifier()).applyPresence(me, UserStatus::dnd);
        // A member the demo account has never heard of: no friend, no direct message.
        devservice::CommunityServer& server = service->world().servers().front();
        const QString robin = service->world().addUser("robin@corvidhall.test", "robin-password", "robin", "Robin").userId;
        devservice::ServerData& data = service->world().part<devservice::ServerData>();
        data.addMember(server, robin);
        data.setPresence(robin, QStringLiteral("idle"));
        data.setPresence(me, QStringLiteral("offline"));
        QCOMPARE(presence(*demo).getPresence(robin), UserStatus::offline);

        // The list loads from the selected server.
        QVERIFY(SignedInClients::serversLoaded(*demo));
        signedIn->select(*demo, server.name);
        signedIn->keep(*demo, serverSettingsProvider(server.serverId));
        QTRY_VERIFY_WITH_TIMEOUT(demo->c().read(serverSettingsProvider(server.serverId)).findMember(robin), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(robin), UserStatus::idle, waitMs);
        QCOMPARE(presence(*demo).getPresence(me), UserStatus::dnd);  // the own entry is set locally only
    }

    // Kick and ban from a member's menu go through the server's settings store: a refusal is shown
    // in a snack bar and the member stays listed; a kick that succeeds takes the member out.
    void kickAndBanThroughTheServerSettingsStore()
    {
        devservice::CommunityServer& server = service->serverNamed(QStringLiteral("Corvid Commons"));
        const QString robin = service->world().addUser("robin@corvidhall.test", "robin-password", "robin", "Robin").userId;
        service->world().part<devservice::ServerData>().addMember(server, robin);
        QVERIFY(SignedInClients::serversLoaded(*demo));
        signedIn->select(*demo, server.name);
        signedIn->keep(*demo, serverSettingsProvider(server.serverId));
        const auto listed = [&] { return demo->c().read(serverSettingsProvider(server.serverId)).findMember(robin) != nullptr; };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), waitMs);

        QQuickItem host;
        ViewRoutines::instance()->registerHost(&host, &host, true);
        SnackBarQueue& snacks = *ViewRoutines::instance()->snackBars();
        snacks.clear();
        const QString path = QStringLiteral("/api/v1/servers/%1/members/%2").arg(server.serverId, robin);
        service->control().injectFault(devservice::Fault{"DELETE", path, server.serverId, 1, 0, false, devservice::Reply::empty(500)});
        QVERIFY(!finish(removeServerMember(demo->c(), server.serverId, robin, false)));
        QVERIFY(!snacks.text().isEmpty());  // the service's failure, in words
        QVERIFY(listed());

        snacks.clear();
        QVERIFY(!finish(removeServerMember(demo->c(), server.serverId, robin, false)));
        QVERIFY(!listed());
        QCOMPARE(snacks.text(), QString());
        QVERIFY(!server.memberIds.contains(robin));
        ViewRoutines::instance()->unregisterHost(&host);
        snacks.clear();
    }

    // The share sheet lists the channels of every server of the user, each asked of its own
    // backend, also with no server selected.
    void theShareSheetListsTheChannelsOfEveryServer()
    {
        QVERIFY(SignedInClients::serversLoaded(*demo));
        demo->c().read(serverProvider.notifier()).clearSelection();
        ProviderContainer::setApp(&demo->c());
        {
            ShareModel share;
            QTRY_VERIFY_WITH_TIMEOUT(share.channelsLoaded(), waitMs);
            const auto titles = [&] {
                QStringList out;
                for (int r = 0; r < share.rows()->rowCount(); ++r)
                    if (share.rows()->get(r, "kind") == QStringLiteral("header"))
                        out << share.rows()->get(r, "label").toString();
                return out;
            };
            QVERIFY2(titles().contains("CHANNELS · CORVID COMMONS") && titles().contains("CHANNELS · ROOKERY WORKSHOP"),
                     qPrintable(titles().join(u'|')));
            // The query matches a server's name too.
            share.setQuery(QStringLiteral("rookery"));
            QVERIFY(!titles().isEmpty());
            QCOMPARE(titles().first(), QStringLiteral("CHANNELS · ROOKERY WORKSHOP"));
        }
        ProviderContainer::setApp(nullptr);
    }

    // Forwarding a message of one direct message to another, as the forward dialog does.
    void aMessageIsForwardedToAnotherDirectMessage()
    {
        DmListNotifier& list = demo->c().read(dmListProvider.notifier());
        const std::optional<QString> from = valueOf(list.openOrCreateDm(idOf("chough")));
        const std::optional<QString> to = valueOf(list.openOrCreateDm(idOf("jackdaw")));
        QVERIFY(from && to);
        std::unique_ptr<DmApi> api = demo->c().read(apiClientProvider)->dms();
        const auto sent = runToEnd(api->sendDmMessage(*from, QStringLiteral("the roost moves at dusk")));
        QVERIFY(sent.ok());
        ProviderContainer::setApp(&demo->c());
        {
            DmsModel dms;
            QStringList targets;
            for (const QVariant& t : dms.forwardTargets(*from))
                targets << t.toMap().value("dmChannelId").toString();
            QVERIFY(targets.contains(*to) && !targets.contains(*from));
            dms.forward(*from, sent.value->messageId(), *to, QJSValue());
            const auto forwarded = [&] {
                const auto page = runToEnd(api->getDmMessages(*to));
                return page.ok() && std::any_of(page.value->messages.cbegin(), page.value->messages.cend(), [](const Message& m) {
                           return m.forwardedSnapshot()
                               && m.forwardedSnapshot()->originalContent() == QLatin1String("the roost moves at dusk");
                       });
            };
            QTRY_VERIFY_WITH_TIMEOUT(forwarded(), waitMs);
        }
        ProviderContainer::setApp(nullptr);
    }

    void directMessagesAndGroupsArriveLive()
    {
        QTRY_COMPARE_WITH_TIMEOUT(dms(*demo).dmChannels.size(), qsizetype(2), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(dms(*chough).dmChannels.size(), qsizetype(2), waitMs);
        // Chough writes in their direct message with Demo: it moves up and counts for Demo only.
        QString pairId;
        for (const DmChannel& dm : dms(*demo).dmChannels)
            if (!dm.isGroup())
                pairId = dm.dmChannelId();
        QVERIFY(!pairId.isEmpty());
        const int before = dms(*demo).unreadFor(pairId);
        QVERIFY(runToEnd(chough->c().read(apiClientProvider)->dms()->sendDmMessage(pairId, QStringLiteral("hello from chough"))).ok());
        QTRY_COMPARE_WITH_TIMEOUT(dms(*demo).unreadFor(pairId), before + 1, waitMs);
        QCOMPARE(dms(*demo).dmChannels.first().dmChannelId(), pairId);
        demo->c().read(dmListProvider.notifier()).clearUnread(pairId);
        QCOMPARE(dms(*demo).unreadFor(pairId), 0);

        // openOrCreateDm finds the existing one-to-one and selects it.
        QCOMPARE(valueOf(demo->c().read(dmListProvider.notifier()).openOrCreateDm(idOf("chough"))), std::optional(pairId));
        QCOMPARE(dms(*demo).selectedDmId, std::optional(pairId));

        // A new group made by Chough with Demo and Jackdaw appears in Demo's list.
        const std::optional<QString> group = valueOf(chough->c().read(dmListProvider.notifier())
                                                        .createGroup({idOf("demo"), idOf("jackdaw")}, QStringLiteral("Roost")));
        QVERIFY(group);
        QTRY_VERIFY_WITH_TIMEOUT(dms(*demo).find(*group), waitMs);
        QCOMPARE(dms(*demo).find(*group)->name(), std::optional<QString>("Roost"));
        // The first message in it is counted once the list holds it.
        QVERIFY(runToEnd(chough->c().read(apiClientProvider)->dms()->sendDmMessage(*group, QStringLiteral("welcome"))).ok());
        QTRY_COMPARE_WITH_TIMEOUT(dms(*demo).unreadFor(*group), 1, waitMs);
        // Demo leaves the group: it is forgotten and unsubscribed.
        QVERIFY(!finish(demo->c().read(apiClientProvider)->dms()->leaveGroup(*group)));
        QTRY_VERIFY_WITH_TIMEOUT(!dms(*demo).find(*group), waitMs);
        QVERIFY(!demo->c().read(dmListProvider.notifier()).subscribedIds().contains(*group));
    }

    void presenceChangesReachFriends()
    {
        const QString demoId = idOf("demo");
        const QString choughId = idOf("chough");
        // Both are online for each other (READY and the sign-in announcement).
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(choughId), UserStatus::online, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(presence(*chough).getPresence(demoId), UserStatus::online, waitMs);
        // Chough sets do-not-disturb, then goes invisible (shown as offline).
        PresenceNotifier& theirs = chough->c().read(presenceNotifierProvider.notifier());
        theirs.updatePresence(UserStatus::dnd);
        theirs.applyPresence(choughId, UserStatus::dnd);
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(choughId), UserStatus::dnd, waitMs);
        QCOMPARE(presence(*chough).getPresence(choughId), UserStatus::dnd);
        theirs.updatePresence(UserStatus::invisible);
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(choughId), UserStatus::offline, waitMs);
        theirs.updatePresence(UserStatus::online);
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(choughId), UserStatus::online, waitMs);
        // A presence update naming the viewer itself, or an unknown user, changes nothing mine.
        const devservice::GatewayTarget toDemo{devservice::ListenerInfo::globalId(), demoId};
        service->control().pushFrame(QStringLiteral(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"%1","status":"offline"}})").arg(demoId), toDemo);
        service->control().pushFrame(QStringLiteral(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"ghost","status":"idle"}})"), toDemo);
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(QStringLiteral("ghost")), UserStatus::idle, waitMs);
        QCOMPARE(presence(*demo).getPresence(demoId), UserStatus::online);
        // Chough signs out: Demo sees them offline.
        chough->c().read(qorGatewayClientProvider)->disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(presence(*demo).getPresence(choughId), UserStatus::offline, waitMs);
    }

    void theGatewayDroppingKeepsTheListsAndResubscribes()
    {
        QTRY_COMPARE_WITH_TIMEOUT(dms(*demo).dmChannels.size(), qsizetype(2), waitMs);
        const QStringList subscribed = demo->c().read(dmListProvider.notifier()).subscribedIds();
        const qsizetype friendCount = friends(*demo).friendships.size();
        service->control().dropGatewayConnections(devservice::GatewayTarget{devservice::ListenerInfo::globalId(), idOf("demo")});
        // Lists stay as they were while it reconnects, and the new message still arrives.
        QCOMPARE(dms(*demo).dmChannels.size(), qsizetype(2));
        QCOMPARE(friends(*demo).friendships.size(), friendCount);
        QString pairId;
        for (const DmChannel& dm : dms(*demo).dmChannels)
            if (!dm.isGroup())
                pairId = dm.dmChannelId();
        QTest::qWait(1500);
        QVERIFY(runToEnd(chough->c().read(apiClientProvider)->dms()->sendDmMessage(pairId, QStringLiteral("still there?"))).ok());
        QTRY_VERIFY_WITH_TIMEOUT(dms(*demo).unreadFor(pairId) >= 1, 20000);
        QCOMPARE(demo->c().read(dmListProvider.notifier()).subscribedIds(), subscribed);
    }
};

QTEST_GUILESS_MAIN(PeopleStoresTest)
#include "PeopleStoresTest.moc"
