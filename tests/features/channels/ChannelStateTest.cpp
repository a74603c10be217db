// The server list and the channel state of a signed-in client against the local service, with
// other accounts acting on the same servers: unread counts seeded per address and moved live by
// their posts, the counting rules, leaving, and server and channel changes arriving as events.
#include "support/SignedInClients.h"

#include "features/channels/ChannelNotifier.h"
#include "features/servers/ServerGatewayBridge.h"

#include "devservice/world/GatewayData.h"

#include "core/api/SelectedCsUrl.h"
#include "core/auth/UserSession.h"
#include "core/notifications/AppEventBus.h"
#include "core/notifications/MutePreferences.h"
#include "core/servers/ServerState.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;

} // namespace

class ChannelStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* client = nullptr;
    QList<NewMessageNotification> notices;  // from the app event bus
    QNetworkAccessManager nam;

    ProviderContainer& c() { return client->c(); }
    const ServerState& servers() { return c().read(serverProvider); }
    const ChannelState& channels() { return c().read(channelProvider); }
    ChannelNotifier& channelNotifier() { return c().read(channelProvider.notifier()); }

    QString userId(const QString& handle) { return service->world().userByHandle(handle)->userId; }
    int unread(const QString& serverName, const QString& channelName)
    {
        return channels().unreadOf(service->channelOf(serverName, channelName));
    }

    // A request as another account makes it; the answer's status.
    int as(const QString& handle, const QByteArray& method, const QString& base, const QString& path,
           const QJsonObject& body = {})
    {
        QNetworkRequest request(DevServiceFixture::url(base, path));
        request.setRawHeader("Authorization", "Bearer " + service->signIn(userId(handle)).accessToken.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = nam.sendCustomRequest(request, method, QJsonDocument(body).toJson());
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    int post(const QString& handle, const QString& serverName, const QString& channelName, const QString& text)
    {
        return as(handle, "POST", service->serverNamed(serverName).csUrl,
                  QStringLiteral("/api/v1/channels/%1/messages").arg(service->channelOf(serverName, channelName)),
                  QJsonObject{{"content", text}});
    }

    // A MESSAGE_CREATE frame pushed to the demo account's connections on one listener.
    void pushMessage(const QString& listenerId, const QString& channelId, const QString& createdAt,
                     const QString& author = QStringLiteral("someone"))
    {
        const QJsonObject message{{"message_id", devservice::World::newId()}, {"channel_id", channelId},
                                  {"author_id", author}, {"content", "pushed"}, {"created_at", createdAt}};
        const QJsonObject frame{{"t", "MESSAGE_CREATE"}, {"d", message}};
        QVERIFY(service->control().pushFrame(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)),
                                             devservice::GatewayTarget{listenerId, userId("demo")}) > 0);
    }

    void loadServer(const QString& name)
    {
        const QString id = service->serverNamed(name).serverId;
        c().read(serverProvider.notifier()).selectServer(id);
        QVERIFY(!finish(channelNotifier().loadChannels(id)));
        QCOMPARE(channels().loadedServerId(), std::optional<QString>(id));
    }

    bool subscribed(const char* server, const char* channel)
    {
        const QString listener = service->world().listenerIdOf(service->serverNamed(server).serverId);
        return !service->world().part<devservice::GatewayData>().subscribers(listener, service->channelOf(server, channel)).isEmpty();
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        service = &signedIn->service();
        client = signedIn->signIn();
        QVERIFY(client);
        signedIn->keep(*client, serverGatewayBridgeProvider);
        notices.clear();
        signedIn->keep(AppEventBus::instance().stream().listen([this](const AppNotificationEvent& event) {
            if (const auto* message = std::get_if<NewMessageNotification>(&event))
                notices << *message;
        }));
        QVERIFY(SignedInClients::serversLoaded(*client, 5));
        // Seeded from every address that answers, and subscribed there.
        QTRY_COMPARE_WITH_TIMEOUT(unread("Corvid Commons", "announcements"), 3, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(unread("Night Owls", "general"), 2, waitMs);
        // The debate's seed plus Wren's mention of the demo user.
        QTRY_COMPARE_WITH_TIMEOUT(unread("Owl Parliament", "debate"), 2, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(c().read(csGatewayClientsProvider)->size() == 3, waitMs);
        for (const auto& [url, gateway] : c().read(csGatewayClientsProvider)->entries)
            QTRY_COMPARE_WITH_TIMEOUT(gateway->state(), GatewayConnectionState::connected, waitMs);
        // A connected gateway may not have subscribed yet: what is posted before that is not
        // heard live, and the counts below would miss it on a busy machine.
        for (const auto& [server, channel] : {std::pair{"Corvid Commons", "announcements"}, {"Night Owls", "general"},
                                              {"Night Owls", "moonwatch"}, {"Owl Parliament", "debate"}})
            QTRY_VERIFY_WITH_TIMEOUT(subscribed(server, channel), waitMs);
    }
    void cleanup() { signedIn.reset(); }

    void seedsOncePerAddress()
    {
        // Commons, Rookery and the address Night Owls shares with Owl Parliament; Far Nest has
        // none that answers, and the rest goes on without it.
        int seeds = 0;
        for (const devservice::JournalEntry& entry : service->control().journal())
            seeds += entry.path == QLatin1String("/api/v1/channels/unread") ? 1 : 0;
        QCOMPARE(seeds, 3);
        QVERIFY(servers().find(service->serverNamed("Far Nest").serverId));
        // General's two and Jackdaw's mention of the demo user in moonwatch.
        QCOMPARE(channels().unreadOfServer(service->serverNamed("Night Owls").serverId), 3);
    }

    void postsOfOthersMoveTheCounts()
    {
        // Servers that are not open count live on their own addresses.
        QCOMPARE(post("magpie", "Corvid Commons", "announcements", "Big news"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(unread("Corvid Commons", "announcements"), 4, waitMs);
        QCOMPARE(post("wren", "Owl Parliament", "debate", "Seconded"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(unread("Owl Parliament", "debate"), 3, waitMs);

        // The open server's channels, from their seeded counts (moonwatch holds one mention).
        loadServer("Night Owls");
        QCOMPARE(post("jackdaw", "Night Owls", "moonwatch", "The moon is up"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(unread("Night Owls", "moonwatch"), 2, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty() && notices.last().body == QLatin1String("The moon is up"), waitMs);
        QCOMPARE(notices.last().title, std::nullopt);
        QVERIFY(!notices.last().isDm);

        // Own messages and the channel on screen do not count; a muted channel counts silently.
        const qsizetype heard = notices.size();
        QCOMPARE(post("demo", "Night Owls", "moonwatch", "mine"), 201);
        c().read(activeConversationProvider.notifier())
            .set(ConversationRef{CsChannelRef{service->channelOf("Night Owls", "moonwatch"), service->serverNamed("Night Owls").serverId}});
        QCOMPARE(post("magpie", "Night Owls", "moonwatch", "seen"), 201);
        c().read(mutePreferencesProvider.notifier()).toggleChannel(service->channelOf("Night Owls", "general"));
        QCOMPARE(post("magpie", "Night Owls", "general", "quiet"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(unread("Night Owls", "general"), 3, waitMs);
        QCOMPARE(unread("Night Owls", "moonwatch"), 2);
        QCOMPARE(notices.size(), heard);

        channelNotifier().clearUnread(service->channelOf("Night Owls", "general"));
        QCOMPARE(unread("Night Owls", "general"), 0);

        // The conversation engine reads the same counts, and a conversation opened or seen
        // clears its channel's badge.
        const QString moonwatch = service->channelOf("Night Owls", "moonwatch");
        QCOMPARE(c().read(conversationUnreadProvider(ConversationRef{CsChannelRef{moonwatch, {}}})), 2);
        c().read(unreadCountsProvider.notifier()).clearUnread(ConversationRef{CsChannelRef{moonwatch, {}}});
        QTRY_COMPARE_WITH_TIMEOUT(unread("Night Owls", "moonwatch"), 0, waitMs);
        QCOMPARE(post("magpie", "Corvid Commons", "announcements", "More news"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(unread("Corvid Commons", "announcements"), 5, waitMs);
        const QString announcements = service->channelOf("Corvid Commons", "announcements");
        QCOMPARE(c().read(conversationUnreadProvider(ConversationRef{CsChannelRef{announcements, {}}})), 5);
    }

    void pushedMessages_data()
    {
        QTest::addColumn<int>("ageMs");       // before the subscription
        QTest::addColumn<bool>("fromOther");  // delivered by another server's gateway
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("expected");
        QTest::newRow("half a second before") << 500 << false << true << 1;
        QTest::newRow("two seconds before") << 2000 << false << true << 0;
        QTest::newRow("spoofed by another server") << 0 << true << true << 0;
        QTest::newRow("unreadable") << 0 << false << false << 0;
    }
    void pushedMessages()
    {
        QFETCH(int, ageMs);
        QFETCH(bool, fromOther);
        QFETCH(bool, readable);
        QFETCH(int, expected);
        loadServer("Rookery Workshop");
        const QString channelId = service->channelOf("Rookery Workshop", "general");
        const int before = channels().unreadOf(channelId);
        const QString listener = fromOther ? service->serverNamed("Night Owls").serverId : service->serverNamed("Rookery Workshop").serverId;
        const QString created = QDateTime::currentDateTimeUtc().addMSecs(-ageMs - 200).toString(Qt::ISODateWithMs);
        pushMessage(listener, channelId, readable ? created : QStringLiteral("not a time"));
        // A counted message behind it on the same connection: once it shows, the row's message
        // has been handled.
        const QString marker = fromOther ? service->channelOf("Night Owls", "general") : service->channelOf("Rookery Workshop", "showcase");
        const int markerBefore = channels().unreadOf(marker);
        pushMessage(listener, marker, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        QTRY_COMPARE_WITH_TIMEOUT(channels().unreadOf(marker), markerBefore + 1, waitMs);
        QCOMPARE(channels().unreadOf(channelId) - before, expected);
    }

    void aSingleSubscriptionKnowsItsServer()
    {
        // A channel subscribed on its own (a voice channel before a join) that neither the load
        // nor the seed listed: its messages count and notify all the same.
        loadServer("Rookery Workshop");
        const QString serverId = service->serverNamed("Rookery Workshop").serverId;
        const QString backroom = service->world().addChannel(serverId, QStringLiteral("backroom"), QStringLiteral("text")).channelId;
        QVERIFY(!channels().channelServerMap.contains(backroom));
        QVERIFY(!finish(channelNotifier().subscribeChannel(backroom)));
        QCOMPARE(channels().channelServerMap.value(backroom), serverId);
        QTest::qWait(300);  // the SUBSCRIBE reaches the service
        QCOMPARE(post("magpie", "Rookery Workshop", "backroom", "in the back"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(channels().unreadOf(backroom), 1, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty() && notices.last().channelId == backroom, waitMs);
    }

    void unknownChannelKindsAreLeftOut()
    {
        devservice::CommunityServer& rookery = service->serverNamed("Rookery Workshop");
        const qsizetype known = qsizetype(rookery.channels.size());
        service->world().addChannel(rookery.serverId, QStringLiteral("stage"), QStringLiteral("stage"));
        loadServer("Rookery Workshop");
        QCOMPARE(channels().channels.size(), known);
        QVERIFY(!channels().isLoading);
    }

    void leavingDropsOnlyThatServer()
    {
        loadServer("Night Owls");
        const QString owls = service->serverNamed("Night Owls").serverId;
        QVERIFY(!finish(c().read(serverProvider.notifier()).leaveServer(owls)));
        QVERIFY(!servers().find(owls));
        QCOMPARE(servers().selectedServerId, std::nullopt);
        QCOMPARE(c().read(selectedCsUrlProvider), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(channels().channels.isEmpty(), waitMs);
        QCOMPARE(channels().unreadOfServer(owls), 0);
        // The server at the same address, and the others, keep their counts.
        QCOMPARE(unread("Owl Parliament", "debate"), 2);
        QCOMPARE(unread("Corvid Commons", "announcements"), 3);
        QVERIFY(!service->serverNamed("Night Owls").memberIds.contains(userId("demo")));

        // The owner cannot leave: the error reaches the caller and nothing changes.
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        QVERIFY(finish(c().read(serverProvider.notifier()).leaveServer(commons)));
        QVERIFY(servers().find(commons));
    }

    void serverAndChannelEventsArrive()
    {
        loadServer("Night Owls");
        devservice::CommunityServer& owls = service->serverNamed("Night Owls");
        const qsizetype before = channels().channels.size();
        QCOMPARE(as("magpie", "POST", owls.csUrl, "/api/v1/servers/" + owls.serverId + "/channels",
                    {{"name", "stargazing"}, {"type", "text"}}), 201);
        QTRY_COMPARE_WITH_TIMEOUT(channels().channels.size(), before + 1, waitMs);

        QCOMPARE(as("magpie", "PATCH", owls.csUrl, "/api/v1/servers/" + owls.serverId, {{"name", "Owls at Night"}}), 200);
        QTRY_COMPARE_WITH_TIMEOUT(servers().find(owls.serverId)->name(), QStringLiteral("Owls at Night"), waitMs);

        const QString parliament = service->serverNamed("Owl Parliament").serverId;
        QCOMPARE(as("magpie", "DELETE", service->globalUrl(), "/api/v1/community-servers/" + parliament), 204);
        QTRY_VERIFY_WITH_TIMEOUT(!servers().find(parliament), waitMs);
        QCOMPARE(servers().selectedServerId, std::optional<QString>(owls.serverId));
        QCOMPARE(channels().unreadOfServer(parliament), 0);
    }

    void eventsFollowTheClientsAfterARebuild()
    {
        // A new list object (the same servers) makes every gateway client anew while the server
        // bridge and the channel state listen; the events then come only from the new clients.
        loadServer("Night Owls");
        devservice::CommunityServer& owls = service->serverNamed("Night Owls");
        for (int round = 0; round < 2; ++round) {
            const CsGatewayClientsPtr old = c().read(csGatewayClientsProvider);
            QList<Server> copy;
            for (const Server& server : servers().servers)
                copy.append(server);
            c().read(serverProvider.notifier()).setServers(std::move(copy));
            QTRY_VERIFY_WITH_TIMEOUT(c().read(csGatewayClientsProvider) != old, waitMs);
            for (const auto& [url, gateway] : old->entries)
                QVERIFY(gateway->isDisposed());
            QCOMPARE(c().read(csGatewayClientsProvider)->size(), 3);
            for (const auto& [url, gateway] : c().read(csGatewayClientsProvider)->entries)
                QTRY_COMPARE_WITH_TIMEOUT(gateway->state(), GatewayConnectionState::connected, waitMs);
            QVERIFY(!c().read(activeCsGatewayClientProvider)->isDisposed());

            const QString name = QStringLiteral("Owls round %1").arg(round);
            QCOMPARE(as("magpie", "PATCH", owls.csUrl, "/api/v1/servers/" + owls.serverId, {{"name", name}}), 200);
            QTRY_COMPARE_WITH_TIMEOUT(servers().find(owls.serverId)->name(), name, waitMs);
            // The update is a new list object too: the clients are made anew once more.
            for (const auto& [url, gateway] : c().read(csGatewayClientsProvider)->entries)
                QTRY_COMPARE_WITH_TIMEOUT(gateway->state(), GatewayConnectionState::connected, waitMs);
            QTest::qWait(1000);
            const int before = unread("Corvid Commons", "announcements");
            QCOMPARE(post("magpie", "Corvid Commons", "announcements", "after a rebuild"), 201);
            QTRY_COMPARE_WITH_TIMEOUT(unread("Corvid Commons", "announcements"), before + 1, waitMs);
            QTest::qWait(300);
            QCOMPARE(unread("Corvid Commons", "announcements"), before + 1);
        }
    }
};

QTEST_GUILESS_MAIN(ChannelStateTest)
#include "ChannelStateTest.moc"
