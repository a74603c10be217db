// Two accounts of the local service talking through the conversation engine, each with its own
// container, REST client, gateways and cache: sends and echoes, edits, deletes, reactions,
// typing, read markers, paging, the cache, failures with their rollbacks, sends kept across a
// restart, gaps in the live stream, and gateway drops, restarts and invalidations amid a burst.
#include "ConversationHarness.h"
#include "ConversationSoak.h"

#include "devservice/Gateway.h"
#include "devservice/world/DmData.h"
#include "devservice/world/GatewayData.h"
#include "devservice/world/MessageData.h"
#include "core/services/AppLifecycle.h"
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
        rook->onScreen(channel());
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
        QCOMPARE(failed.error, QStringLiteral("nope"));  // the service's own words

        // Without any answer the row says what happened to the message, not to the socket.
        fixture->control().injectFault(Fault{"POST", QStringLiteral("/api/v1/channels/*/messages"), {}, 1, 0, true, std::nullopt});
        QVERIFY(runToEnd(mine.retrySend(failed.localId)).ok());
        QCOMPARE(demo->state(channel()).outgoing.size(), 1);
        QCOMPARE(demo->state(channel()).outgoing.first().error, QStringLiteral("Could not send the message — please try again"));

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
    // on its way: nothing is marked read while they are away, and the read marker that goes out
    // when the channel is on screen again goes to the channel's own server.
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
        demo->onScreen(channel());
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
        demo->onScreen(std::nullopt);

        QVERIFY(settled(*demo, channel()));
        QTest::qWait(300);
        QVERIFY(fixture->world().part<devservice::MessageData>().lastRead(demo->userId, channelId).isEmpty());
        demo->onScreen(channel());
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

    // A reader following the newest messages keeps a bounded window, in count and in the memory
    // of its list: the trimmed room at the front must not travel on with each arrival's copy.
    void aLongBurstKeepsTheWindowBounded()
    {
        ConversationNotifier& theirs = rook->open(channel());
        QVERIFY(settled(*rook, channel()));
        ConversationNotifier& mine = demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        const int count = 3 * (ConversationNotifier::windowSize + ConversationNotifier::windowSlack);
        QString last;
        for (int i = 0; i < count; ++i) {
            last = QStringLiteral("burst %1").arg(i);
            QVERIFY(runToEnd(mine.sendMessage(last, {}, {})).ok());
        }
        QVERIFY(QTest::qWaitFor([&] {
            const QList<Message>& m = rook->state(channel()).messages;
            return !m.isEmpty() && m.last().content() == last;
        }, 20000));
        const QList<Message>& held = theirs.state().messages;
        const qsizetype most = ConversationNotifier::windowSize + ConversationNotifier::windowSlack;
        QVERIFY2(held.size() <= most, qPrintable(QString::number(held.size())));
        QVERIFY2(held.capacity() <= 2 * most, qPrintable(QString::number(held.capacity())));
        QVERIFY(rook->state(channel()).hasMore);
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

    // A service that rewrites what it stores (spaces, tokens) still confirms the send it was
    // given: the echo is known by the send's own mark, the REST answer by its id.
    void echoesAreMatchedByTheSendNotItsText_data()
    {
        QTest::addColumn<bool>("directMessage");
        QTest::newRow("direct message over the gateway") << true;
        QTest::newRow("channel over REST") << false;
    }

    void echoesAreMatchedByTheSendNotItsText()
    {
        QFETCH(bool, directMessage);
        FakeClock clock;
        const ConversationRef ref = directMessage ? dm() : channel();
        ConversationNotifier& mine = demo->open(ref);
        QVERIFY(settled(*demo, ref));
        const qsizetype before = demo->state(ref).messages.size();
        fixture->control().setRewriteSentText(true);
        QVERIFY(runToEnd(mine.sendMessage(QStringLiteral("  spaced   out  "), {}, {})).ok());
        QVERIFY(QTest::qWaitFor([&] { return demo->state(ref).outgoing.isEmpty(); }, 5000));
        clock.advance(ConversationNotifier::echoTimeout);
        QTest::qWait(100);
        QVERIFY(demo->state(ref).outgoing.isEmpty());  // never marked failed
        QCOMPARE(demo->state(ref).messages.size(), before + 1);
        QCOMPARE(demo->state(ref).messages.last().content(), QStringLiteral("spaced out (as stored)"));
    }

    // The service stores a send and the connection breaks before its answer: the message is
    // listed once and the service holds it once, whether its echo comes, a retry finds it in the
    // newest page first, or the restarted client finds it there.
    void aStoredSendWhoseAnswerWasLostIsNotDoubled_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("its echo comes") << QStringLiteral("echo");
        QTest::newRow("retried") << QStringLiteral("retry");
        QTest::newRow("the client restarted") << QStringLiteral("restart");
    }

    void aStoredSendWhoseAnswerWasLostIsNotDoubled()
    {
        QFETCH(QString, then);
        QTemporaryDir kept;
        const QString cacheFile = kept.filePath(QStringLiteral("cache.sqlite"));
        const auto restart = [&] {
            demo.reset();
            demo = std::make_unique<Client>(*fixture, QStringLiteral("demo"), serverId, cacheFile);
            return demo->connect(channelId, dmChannelId);
        };
        // Without an echo: a channel the gateway was never subscribed to.
        const QString channel = then == QLatin1String("echo") ? channelId : newChannel();
        const ConversationRef ref = CsChannelRef{channel, serverId};
        QVERIFY(restart());
        demo->open(ref);
        QVERIFY(settled(*demo, ref));
        devservice::Fault lostAnswer{"POST", QStringLiteral("/api/v1/channels/*/messages"), {}, 1, 0, true, std::nullopt};
        lostAnswer.dropAfterHandling = true;
        fixture->control().injectFault(lostAnswer);
        QVERIFY(runToEnd(demo->open(ref).sendMessage(QStringLiteral("said once"), {}, {})).ok());
        auto& stored = fixture->world().part<devservice::MessageData>();
        QCOMPARE(stored.messages(channel).size(), 1);
        if (then == QLatin1String("echo")) {
            QTRY_VERIFY(demo->state(ref).outgoing.isEmpty());
        } else {
            QCOMPARE(demo->state(ref).outgoing.size(), 1);
            const OutgoingMessage failed = demo->state(ref).outgoing.first();
            QCOMPARE(failed.status, OutgoingMessage::Status::Failed);
            if (then == QLatin1String("retry")) {
                QVERIFY(runToEnd(demo->open(ref).retrySend(failed.localId)).ok());
            } else {
                QVERIFY(restart());
                demo->open(ref);
                QVERIFY(settled(*demo, ref));
                QTest::qWait(200);
            }
        }
        QVERIFY(demo->state(ref).outgoing.isEmpty());
        QCOMPARE(contentsOf(demo->state(ref).messages), QStringList{"said once"});
        QCOMPARE(stored.messages(channel).size(), 1);
        // Nothing comes back as failed later either.
        QVERIFY(restart());
        demo->open(ref);
        QVERIFY(settled(*demo, ref));
        QTest::qWait(200);
        QVERIFY(demo->state(ref).outgoing.isEmpty());
        QCOMPARE(contentsOf(demo->state(ref).messages), QStringList{"said once"});
    }

    // A send the service refuses stays as failed, in the cache database too: after a restart of
    // the client it is there again, failed, and a retry delivers it once.
    void failedSendsOutliveARestart()
    {
        QTemporaryDir kept;
        const QString cacheFile = kept.filePath(QStringLiteral("cache.sqlite"));
        const auto restart = [&] {
            demo.reset();
            demo = std::make_unique<Client>(*fixture, QStringLiteral("demo"), serverId, cacheFile);
            return demo->connect(channelId, dmChannelId);
        };
        QVERIFY(restart());
        fixture->control().setSendsFail(true);
        demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        QVERIFY(runToEnd(demo->open(channel()).sendMessage(QStringLiteral("keep me"), {}, {})).ok());
        QCOMPARE(demo->state(channel()).outgoing.size(), 1);
        QCOMPARE(demo->state(channel()).outgoing.first().status, OutgoingMessage::Status::Failed);
        const QString localId = demo->state(channel()).outgoing.first().localId;

        QVERIFY(restart());
        ConversationNotifier& again = demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).outgoing.size() == 1; }, 5000));
        const OutgoingMessage back = demo->state(channel()).outgoing.first();
        QCOMPARE(back.localId, localId);
        QCOMPARE(back.text, QStringLiteral("keep me"));
        QCOMPARE(back.status, OutgoingMessage::Status::Failed);
        QVERIFY(!back.error.isEmpty());

        fixture->control().setSendsFail(false);
        QVERIFY(runToEnd(again.retrySend(localId)).ok());
        QVERIFY(demo->state(channel()).outgoing.isEmpty());
        QCOMPARE(contentsOf(demo->state(channel()).messages), QStringList{"keep me"});

        QVERIFY(restart());
        demo->open(channel());
        QVERIFY(settled(*demo, channel()));
        QTest::qWait(200);
        QVERIFY(demo->state(channel()).outgoing.isEmpty());
        QCOMPARE(fixture->world().part<devservice::MessageData>().messages(channelId).size(), 1);
    }

    // The server says it cannot replay: what came meanwhile is fetched page by page, while the
    // older pages the reader scrolled through and the composer's reply target stay.
    void aGapIsClosedWithoutLosingTheReadersPlace()
    {
        auto& data = fixture->world().part<devservice::MessageData>();
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-10000);
        for (int i = 0; i < 80; ++i)
            data.addMessage(channelId, demo->userId, QStringLiteral("old %1").arg(i)).createdAt = start.addSecs(i);
        ConversationNotifier& theirs = rook->open(channel());
        QVERIFY(settled(*rook, channel()));
        QVERIFY(runToEnd(theirs.loadOlderMessages()).ok());
        QCOMPARE(rook->state(channel()).messages.size(), 80);
        theirs.startReply(rook->state(channel()).messages.at(3));

        // Missed by the gateway: stored without being sent to anyone.
        for (int i = 0; i < 120; ++i)
            data.addMessage(channelId, demo->userId, QStringLiteral("missed %1").arg(i));
        fixture->control().pushFrame(devservice::gatewayEventFrame(QStringLiteral("MESSAGE_BACKFILL_GAP"),
                                                                   QJsonObject{{QStringLiteral("channel_id"), channelId}},
                                                                   std::nullopt),
                                     devservice::GatewayTarget::user(rook->userId));
        QStringList history;
        for (const devservice::StoredMessage& m : data.messages(channelId))
            history.append(m.messageId);
        QVERIFY(QTest::qWaitFor([&] { return idsOf(rook->state(channel()).messages) == history; }, 10000));
        QVERIFY(rook->state(channel()).replyingToMessage.has_value());
        QCOMPARE(rook->state(channel()).replyingToMessage->content(), QStringLiteral("old 3"));
        const auto cached = runToEnd(rook->container->read(appDatabaseProvider)->latestMessages(channelId, 1000));
        QVERIFY(cached.ok());
        QCOMPARE(cached.value->size(), 200);
    }

    // Read markers move only for what the reader sees: the conversation on screen in the active
    // window. One held back goes out on return, and a burst is acknowledged a few times, not once
    // per message, ending at the newest.
    void acknowledgesOnlyWhatTheReaderSees()
    {
        auto& data = fixture->world().part<devservice::MessageData>();
        ConversationNotifier& mine = demo->open(channel());
        rook->open(channel());
        QVERIFY(settled(*demo, channel()));
        QVERIFY(settled(*rook, channel()));
        const auto acks = [&] {
            int n = 0;
            for (const devservice::JournalEntry& e : fixture->control().journal())
                n += e.userId == rook->userId && e.path.endsWith(QLatin1String("/ack")) ? 1 : 0;
            return n;
        };
        const auto send = [&](int count) {
            for (int i = 0; i < count; ++i)
                runToEnd(mine.sendMessage(QStringLiteral("m%1").arg(i), {}, {}));
            const QString newest = data.messages(channelId).last().messageId;
            const bool arrived = QTest::qWaitFor([&] {
                return !rook->state(channel()).messages.isEmpty() && rook->state(channel()).messages.last().messageId() == newest;
            }, 5000);
            return arrived ? newest : QString();
        };
        fixture->control().clearJournal();
        send(3);  // not on screen
        const std::shared_ptr<AppLifecycle> lifecycle = rook->container->read(appLifecycleProvider);
        lifecycle->notify(Qt::ApplicationInactive);
        rook->onScreen(channel());  // on screen, in a window in the background
        QTest::qWait(300);
        QCOMPARE(acks(), 0);
        lifecycle->notify(Qt::ApplicationActive);
        const QString seen = rook->state(channel()).messages.last().messageId();
        QTRY_COMPARE(data.lastRead(rook->userId, channelId), seen);
        QCOMPARE(acks(), 1);

        const QString newest = send(20);
        QTRY_COMPARE_WITH_TIMEOUT(data.lastRead(rook->userId, channelId), newest, 5000);
        QTest::qWait(int(ConversationNotifier::ackInterval.count()) + 200);
        QVERIFY2(acks() <= 4, qPrintable(QString::number(acks())));
    }

    // Senders give one typing notice per 2 s while typing on: a typist who never pauses stays
    // listed from the first notice on (an expiry of 1 s would drop them for half of each
    // interval), and leaves once the notices stop.
    void aTypistWhoNeverPausesStaysListed()
    {
        FakeClock clock;
        demo->open(channel());
        ConversationNotifier& theirs = rook->open(channel());
        QVERIFY(settled(*demo, channel()));
        QVERIFY(settled(*rook, channel()));
        theirs.setTyping();
        QVERIFY(QTest::qWaitFor([&] { return demo->state(channel()).typingUserIds == QStringList{rook->userId}; }, 5000));
        for (int step = 0; step < 24; ++step) {
            clock.advance(std::chrono::milliseconds(250));
            theirs.setTyping();
            QTest::qWait(20);
            QVERIFY2(demo->state(channel()).typingUserIds == QStringList{rook->userId}, qPrintable(QString::number(step)));
        }
        clock.advance(ConversationNotifier::typingExpiry + std::chrono::milliseconds(100));
        QVERIFY(demo->state(channel()).typingUserIds.isEmpty());
    }

    // More unread than one page: older pages are loaded until the first unread message is, and
    // the divider stands above it, own messages counted like the others.
    void theDividerStandsAboveTheFirstUnread()
    {
        auto& data = fixture->world().part<devservice::MessageData>();
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-10000);
        for (int i = 0; i < 150; ++i)
            data.addMessage(channelId, i % 7 == 0 ? demo->userId : rook->userId, QStringLiteral("m%1").arg(i))
                .createdAt = start.addSecs(i);
        demo->container->read(unreadCountsProvider.notifier()).setChannelCount(channelId, 110);
        demo->onScreen(channel());
        demo->open(channel());
        const QString firstUnread = data.messages(channelId).at(40).messageId;
        QTRY_COMPARE_WITH_TIMEOUT(demo->state(channel()).firstUnreadMessageId, std::optional<QString>(firstUnread), 10000);
        QVERIFY(demo->state(channel()).messages.size() >= 110);
    }

    // Gateway restarts and sessions ended for good amid a burst: the reader's conversation and
    // cache hold the channel's whole history, once each, in order.
    void aBurstSurvivesRestartsAndInvalidations()
    {
        const SoakFigures figures = runConversationSoak(*fixture, serverId, SoakOptions{200, 2, 2});
        qInfo().noquote() << describe(figures);
        QCOMPARE(figures.sent, 200);
        QVERIFY2(figures.clean(), qPrintable(describe(figures)));
        QCOMPARE(figures.state.listed, 200);
    }
};

QTEST_GUILESS_MAIN(ConversationNotifierTest)
#include "ConversationNotifierTest.moc"
