// Two accounts of the local service talking through the conversation engine, each with its own
// container, REST client, gateways and cache: sends and echoes, edits, deletes, reactions,
// typing, read markers, paging, the cache, failures with their rollbacks, and a gateway drop in
// the middle of a burst.
#include "ConversationHarness.h"

#include "devservice/Gateway.h"
#include "devservice/world/DmData.h"
#include "devservice/world/GatewayData.h"
#include "devservice/world/MessageData.h"
#include "features/conversation/ConversationLog.h"

#include <QtTest>

using namespace ch;
using namespace ch::test;

class ConversationNotifierTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    QString serverId;
    QString channelId;
    QString dmChannelId;
    std::unique_ptr<Client> demo;
    std::unique_ptr<Client> rook;

    ConversationRef channel() const { return CsChannelRef{channelId, serverId}; }
    ConversationRef dm() const { return DmRef{dmChannelId}; }

    // A fresh text channel for every test, so that each starts from an empty history.
    QString newChannel()
    {
        return fixture->world().addChannel(serverId, QStringLiteral("t%1").arg(++channels), QStringLiteral("text")).channelId;
    }
    int channels = 0;

    bool settled(Client& c, const ConversationRef& ref)
    {
        return QTest::qWaitFor([&] { return !c.state(ref).isLoading; }, 10000);
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        const devservice::CommunityServer& commons = fixture->world().servers().front();
        serverId = commons.serverId;
        const QString rookId = fixture->world().userByHandle(QStringLiteral("chough"))->userId;
        const QString demoId = fixture->demoUser()->userId;
        dmChannelId = fixture->world().part<devservice::DmData>().oneToOne(demoId, rookId)->dmChannelId;
    }

    void init()
    {
        channelId = newChannel();
        demo = std::make_unique<Client>(*fixture, QStringLiteral("demo"), serverId);
        rook = std::make_unique<Client>(*fixture, QStringLiteral("chough"), serverId);
        QVERIFY(demo->connect(channelId, dmChannelId));
        QVERIFY(rook->connect(channelId, dmChannelId));
    }

    void cleanup()
    {
        fixture->control().clearFaults();
        fixture->world().part<devservice::GatewayData>().setDmCommandEcho(true);
        demo.reset();
        rook.reset();
    }

    void channelRoundTripBetweenTwoAccounts()
    {
        ConversationNotifier& mine = demo->open(channel());
        ConversationNotifier& theirs = rook->open(channel());
        QVERIFY(settled(*demo, channel()));
        QVERIFY(settled(*rook, channel()));

        // Sent over REST, echoed over the gateway: listed once on both sides.
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("  hello rook  "), {}, {})).ok());
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).messages.size() == 1; }, 5000));
        QTest::qWait(200);
        QCOMPARE(contentsOf(demo->state(channel()).messages), QStringList{"hello rook"});
        QCOMPARE(contentsOf(rook->state(channel()).messages), QStringList{"hello rook"});
        QVERIFY(demo->state(channel()).outgoing.isEmpty());
        const QString id = demo->state(channel()).messages.first().messageId();

        // Rook's notifier acknowledged it; demo hears the read marker.
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).partnerLastReadMessageId == id; }, 5000));

        // The edit reaches the other side.
        QVERIFY(runToEnd(mine.editMessage(id, QStringLiteral("hello, rook"))).ok());
        QCOMPARE(demo->state(channel()).messages.first().content(), QStringLiteral("hello, rook"));
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).messages.first().content() == QStringLiteral("hello, rook"); }, 5000));

        // Rook's reaction: rook's own mark at once, the count on both sides from the events.
        QVERIFY(runToEnd(theirs.toggleReaction(id, QStringLiteral("🔥"))).ok());
        QVERIFY(rook->state(channel()).myReactions.value(id).contains(QStringLiteral("🔥")));
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).reactions.value(id) == EmojiCounts{{QStringLiteral("🔥"), 1}}; }, 5000));
        QVERIFY(!demo->state(channel()).myReactions.contains(id));
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).reactions.value(id) == EmojiCounts{{QStringLiteral("🔥"), 1}}; }, 5000));

        // Typing shows on the other side only, and goes again.
        theirs.setTyping();
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).typingUserIds == QStringList{rook->userId}; }, 5000));
        QVERIFY(rook->state(channel()).typingUserIds.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).typingUserIds.isEmpty(); }, 6000));

        // The delete reaches the other side.
        QVERIFY(runToEnd(mine.deleteMessage(id)).ok());
        QVERIFY(demo->state(channel()).messages.first().isDeleted());
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).messages.first().isDeleted(); }, 5000));
    }

    void directMessageOverTheGatewayAndRest()
    {
        ConversationNotifier& mine = demo->open(dm());
        QVERIFY(settled(*demo, dm()));
        rook->open(dm());
        QVERIFY(settled(*rook, dm()));
        const qsizetype before = demo->state(dm()).messages.size();
        QVERIFY(before >= 3);  // the demo world's conversation

        QVERIFY(mine.transport().sendsOverGateway({}, false));
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("over the gateway"), {}, {})).ok());
        QCOMPARE(demo->state(dm()).outgoing.size(), 1);  // shown on the echo
        QVERIFY(QTest::qWaitFor([&] { return demo->state(dm()).outgoing.isEmpty(); }, 5000));
        QCOMPARE(demo->state(dm()).messages.size(), before + 1);
        QVERIFY(QTest::qWaitFor([&] { return rook->state(dm()).messages.size() == before + 1; }, 5000));
        QCOMPARE(rook->state(dm()).messages.last().content(), QStringLiteral("over the gateway"));

        // A reply over REST (gamble forces it) is inserted from the answer.
        mine.startReply(demo->state(dm()).messages.last());
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("over rest"), {}, {}, true)).ok());
        QVERIFY(!demo->state(dm()).replyingToMessage);
        QCOMPARE(demo->state(dm()).messages.last().content(), QStringLiteral("over rest"));
        QVERIFY(demo->state(dm()).messages.last().replyToId().has_value());
        QTest::qWait(200);
        QCOMPARE(demo->state(dm()).messages.size(), before + 2);  // the echo of the REST send is not doubled
    }

    void aLostEchoIsKeptForARetry()
    {
        FakeClock clock;
        ConversationNotifier& mine = demo->open(dm());
        QVERIFY(settled(*demo, dm()));
        const qsizetype before = demo->state(dm()).messages.size();
        fixture->world().part<devservice::GatewayData>().setDmCommandEcho(false);

        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("into the void"), {}, {})).ok());
        clock.advance(ConversationNotifier::echoTimeout);
        QCOMPARE(demo->state(dm()).outgoing.size(), 1);
        const OutgoingMessage failed = demo->state(dm()).outgoing.first();
        QCOMPARE(failed.status, OutgoingMessage::Status::Failed);
        QCOMPARE(failed.text, QStringLiteral("into the void"));
        QVERIFY(!failed.error.isEmpty());

        QVERIFY(runToEnd(mine.retrySend(failed.localId)).ok());  // over REST this time
        QVERIFY(demo->state(dm()).outgoing.isEmpty());
        QCOMPARE(demo->state(dm()).messages.size(), before + 1);
        QCOMPARE(demo->state(dm()).messages.last().content(), QStringLiteral("into the void"));
    }

    void failuresRollBackAndKeepTheText()
    {
        ConversationNotifier& mine = demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("keep me"), {}, {})).ok());
        const QString id = demo->state(channel()).messages.first().messageId();
        QSignalSpy notices(&mine, &ConversationNotifier::noticeShown);

        using devservice::Fault;
        using devservice::Reply;
        const auto fail = [&](const char* method, const QString& path, int status) {
            fixture->control().injectFault(Fault{method, path, {}, 1, 0, false, Reply::error(status, QStringLiteral("nope"), QStringLiteral("nope"))});
        };

        fail("DELETE", QStringLiteral("/api/v1/messages/*"), 500);
        QVERIFY(runToEnd(mine.deleteMessage(id)).ok());
        QVERIFY(!demo->state(channel()).messages.first().isDeleted());
        QCOMPARE(notices.size(), 1);

        fail("PATCH", QStringLiteral("/api/v1/messages/*"), 500);
        QVERIFY(runToEnd(mine.editMessage(id, QStringLiteral("changed"))).ok());
        QCOMPARE(demo->state(channel()).messages.first().content(), QStringLiteral("keep me"));
        QCOMPARE(notices.size(), 2);

        fail("PUT", QStringLiteral("/api/v1/channels/*/messages/*/reactions/*"), 500);
        QVERIFY(runToEnd(mine.toggleReaction(id, QStringLiteral("👍"))).ok());
        QVERIFY(!demo->state(channel()).myReactions.contains(id));

        fail("POST", QStringLiteral("/api/v1/channels/*/messages"), 503);
        mine.startReply(demo->state(channel()).messages.first());
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("second"), {}, {})).ok());
        QCOMPARE(demo->state(channel()).messages.size(), 1);
        QCOMPARE(demo->state(channel()).outgoing.size(), 1);
        const OutgoingMessage failed = demo->state(channel()).outgoing.first();
        QCOMPARE(failed.status, OutgoingMessage::Status::Failed);
        QCOMPARE(failed.replyToId, std::optional<QString>(id));

        QVERIFY(runToEnd(mine.retrySend(failed.localId)).ok());
        QVERIFY(demo->state(channel()).outgoing.isEmpty());
        QCOMPARE(contentsOf(demo->state(channel()).messages), (QStringList{"keep me", "second"}));
        QCOMPARE(demo->state(channel()).messages.last().replyToId(), std::optional<QString>(id));

        // Blank text sends nothing and keeps the reply target.
        mine.startReply(demo->state(channel()).messages.first());
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("   "), {}, {})).ok());
        QVERIFY(demo->state(channel()).replyingToMessage.has_value());
        QVERIFY(demo->state(channel()).outgoing.isEmpty());
    }

    // The user leaves the server (for home, or another server) while the channel's page is still
    // on its way: the read marker that follows the page still goes to the channel's own server.
    void leavingWhileThePageLoadsStillMarksItReadThere_data()
    {
        QTest::addColumn<bool>("toAnotherServer");
        QTest::newRow("to home") << false;
        QTest::newRow("to another server") << true;
    }

    void leavingWhileThePageLoadsStillMarksItReadThere()
    {
        QFETCH(bool, toAnotherServer);
        const QString newest =
            fixture->world().part<devservice::MessageData>().addMessage(channelId, rook->userId, QStringLiteral("unread")).messageId;
        const QString pagePath = QStringLiteral("/api/v1/channels/%1/messages").arg(channelId);
        fixture->control().injectFault(devservice::Fault{"GET", pagePath, {}, 1, 300, false, std::nullopt});
        fixture->control().clearJournal();
        demo->open(channel());
        QVERIFY(QTest::qWaitFor([&] {
            const auto journal = fixture->control().journal();
            return std::any_of(journal.begin(), journal.end(), [&](const auto& e) { return e.path == pagePath; });
        }, 5000));
        if (toAnotherServer)
            demo->container->read(selectedCsUrlProvider.notifier()).select(
                fixture->service().csUrl(std::next(fixture->world().servers().begin())->serverId));
        else
            demo->container->read(serverProvider.notifier()).clearSelection();

        QVERIFY(settled(*demo, channel()));
        QTRY_COMPARE(fixture->world().part<devservice::MessageData>().lastRead(demo->userId, channelId), newest);
        QStringList acks;
        for (const devservice::JournalEntry& entry : fixture->control().journal())
            if (entry.path.endsWith(QLatin1String("/ack")))
                acks.append(entry.listener);
        QCOMPARE(acks, QStringList{serverId});
    }

    // Opening and the first load mark the list's count read only while the conversation is the
    // one on screen; opened out of sight it keeps the count, and still places the divider.
    void clearsTheCountOnlyWhileOnScreen_data()
    {
        QTest::addColumn<QString>("onScreen");
        QTest::addColumn<int>("left");
        QTest::newRow("this conversation") << QStringLiteral("this") << 0;
        QTest::newRow("none") << QString() << 2;
        QTest::newRow("another conversation") << QStringLiteral("another") << 2;
    }

    void clearsTheCountOnlyWhileOnScreen()
    {
        QFETCH(QString, onScreen);
        QFETCH(int, left);
        auto& data = fixture->world().part<devservice::MessageData>();
        for (const char* text : {"one", "two", "three"})
            data.addMessage(channelId, rook->userId, QString::fromLatin1(text));
        demo->container->read(unreadCountsProvider.notifier()).setChannelCount(channelId, 2);
        if (onScreen == QLatin1String("this"))
            demo->container->read(activeConversationProvider.notifier()).set(channel());
        else if (onScreen == QLatin1String("another"))
            demo->container->read(activeConversationProvider.notifier()).set(dm());
        demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        QCOMPARE(demo->container->read(unreadCountsProvider).channels.value(channelId), left);
        QCOMPARE(demo->state(channel()).firstUnreadMessageId, demo->state(channel()).messages.at(1).messageId());
    }

    void pagesTheCacheAndTheDivider()
    {
        auto& data = fixture->world().part<devservice::MessageData>();
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-10000);
        QStringList expected;
        for (int i = 0; i < 120; ++i) {
            devservice::StoredMessage& m = data.addMessage(channelId, rook->userId, QStringLiteral("m%1").arg(i));
            m.createdAt = start.addSecs(i);
            expected.append(m.content);
        }
        demo->container->read(unreadCountsProvider.notifier()).setChannelCount(channelId, 3);
        demo->container->read(activeConversationProvider.notifier()).set(channel());
        ConversationNotifier& mine = demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        QCOMPARE(demo->state(channel()).messages.size(), 50);
        QCOMPARE(demo->state(channel()).firstUnreadMessageId, demo->state(channel()).messages.at(47).messageId());
        QCOMPARE(demo->container->read(unreadCountsProvider).channels.value(channelId), 0);

        // A jump to an old message pages until it is loaded.
        const QString fifth = data.messages(channelId).at(5).messageId;
        const auto revealed = runToEnd(mine.revealMessage(fifth));
        QVERIFY(revealed.ok() && *revealed.value);
        QCOMPARE(contentsOf(demo->state(channel()).messages), expected);
        QVERIFY(demo->state(channel()).hasMore);
        QVERIFY(runToEnd(mine.loadOlderMessages()).ok());
        QVERIFY(!demo->state(channel()).hasMore);

        // Reopened: the newest cached rows show at once, then merge with the page; rows deleted
        // on the server meanwhile go.
        demo->closeAll();
        QTest::qWait(50);
        data.removeMessage(data.messages(channelId).at(110).messageId);
        demo->open(channel());
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).messages.size() == 50 && demo->state(channel()).isLoading == false; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).messages.size() == 50 && !contentsOf(demo->state(channel()).messages).contains(QStringLiteral("m110")); }, 5000));
        QStringList tail = expected.mid(69);
        tail.removeAll(QStringLiteral("m110"));
        QCOMPARE(contentsOf(demo->state(channel()).messages), tail);
    }

    // A burst from demo while rook's gateway connection drops and resumes: rook sees every
    // message exactly once, in order.
    void dropAndResumeInTheMiddleOfABurst()
    {
        rook->open(channel());
        QVERIFY(settled(*rook, channel()));
        demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        ConversationNotifier& mine = demo->container->read(conversationProvider(channel()).notifier());
        const auto rookGateway = rook->container->read(activeCsGatewayClientProvider);
        QList<GatewayConnectionState> states;
        Subscription watching = rookGateway->connectionState().listen([&](GatewayConnectionState s) { states.append(s); });
        QStringList sent;
        for (int i = 0; i < 30; ++i) {
            if (i == 12)
                fixture->control().dropGatewayConnections(devservice::GatewayTarget::user(rook->userId));
            sent.append(QStringLiteral("burst %1").arg(i));
            QVERIFY(runToEnd(mine.sendMessage(sent.last(), {}, {})).ok());
        }
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).messages.size() >= 30; }, 15000));
        QTest::qWait(300);
        QCOMPARE(contentsOf(rook->state(channel()).messages), sent);
        QCOMPARE(contentsOf(demo->state(channel()).messages), sent);
        QVERIFY(states.contains(GatewayConnectionState::reconnecting) || states.contains(GatewayConnectionState::connecting));
        QCOMPARE(states.last(), GatewayConnectionState::connected);
    }

    void aReplayedOrForeignEventChangesNothing()
    {
        ConversationNotifier& theirs = rook->open(channel());
        QVERIFY(settled(*rook, channel()));
        QVERIFY(runToEnd(demo->open(channel()).sendMessage(QStringLiteral("once"), {}, {})).ok());
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).messages.size() == 1; }, 5000));
        const QJsonObject json = fixture->world().part<devservice::MessageData>().messageJson(
            fixture->world().part<devservice::MessageData>().messages(channelId).first(), rook->userId);
        const auto push = [&](const QString& name, const QJsonObject& d) {
            fixture->control().pushFrame(devservice::gatewayEventFrame(name, d, std::nullopt),
                                         devservice::GatewayTarget::user(rook->userId));
        };
        push(QStringLiteral("MESSAGE_CREATE"), json);  // a replay
        QJsonObject foreign = json;
        foreign.insert(QStringLiteral("channel_id"), QStringLiteral("another"));
        foreign.insert(QStringLiteral("message_id"), QStringLiteral("x1"));
        push(QStringLiteral("MESSAGE_CREATE"), foreign);
        push(QStringLiteral("MESSAGE_CREATE"), QJsonObject{{QStringLiteral("channel_id"), channelId}});  // malformed
        push(QStringLiteral("MESSAGE_REACTION_ADD"), QJsonObject{{QStringLiteral("channel_id"), channelId}, {QStringLiteral("message_id"), QStringLiteral("unknown")}, {QStringLiteral("user_id"), demo->userId}, {QStringLiteral("emoji"), QStringLiteral("👍")}});
        push(QStringLiteral("ATTACHMENT_UPDATE"), QJsonObject{{QStringLiteral("channel_id"), channelId}, {QStringLiteral("message_id"), QStringLiteral("unknown")}, {QStringLiteral("attachment_id"), QStringLiteral("a")}, {QStringLiteral("status"), QStringLiteral("ready")}});
        QTest::qWait(300);
        QCOMPARE(contentsOf(rook->state(channel()).messages), QStringList{"once"});
        // The stream survived the malformed frame.
        QVERIFY(runToEnd(demo->open(channel()).sendMessage(QStringLiteral("twice"), {}, {})).ok());
        QVERIFY(QTest::qWaitFor([&] { return rook->state(channel()).messages.size() == 2; }, 5000));
        Q_UNUSED(theirs);
    }
};

QTEST_GUILESS_MAIN(ConversationNotifierTest)
#include "ConversationNotifierTest.moc"
