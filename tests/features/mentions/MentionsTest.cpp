// The mentions inbox and the self-held roles against the local service: the demo world's
// mentions in Corvid Commons and two direct messages, paging, marking read, dismissing with its
// rollback, live mentions from the gateways, the rail count and the held roles.
#include "support/SignedInClients.h"

#include "core/notifications/AppEventBus.h"
#include "core/notifications/FakeClipPlayer.h"
#include "core/notifications/NotificationService.h"
#include "core/notifications/PlatformNotifier.h"
#include "core/notifications/RecordingPlatformNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/services/AppLifecycle.h"
#include "core/servers/ServerState.h"
#include "devservice/Gateway.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/mentions/MentionsNotifier.h"
#include "features/mentions/MentionsScreenModel.h"
#include "features/mentions/SelfHeldRolesNotifier.h"
#include "features/servers/RailPeople.h"
#include "features/common/ServerPermissions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
// Upper limit in milliseconds for the waits. A wait ends as soon as its condition holds, so the
// full ten seconds pass only when a test is about to fail.
constexpr int waitMs = 10000;
}

// Qt Test runs init() before each test function and each data row and cleanup() after it, so every
// case starts from a fresh service with the same seeded mentions and none sees another's marks or
// dismissals. Input comes in three ways: through the notifier's own methods, through records
// written straight into the service's world, and through gateway frames sent by push(). Results
// are read from the published state and from the service's request journal.
class MentionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // Both plain pointers are taken from signedIn and must be set again whenever it is replaced,
    // as init() and aMentionInAServerMessageNotifiesOnce() do.
    DevServiceFixture* service = nullptr;
    ClientHarness* client = nullptr;

    ProviderContainer& c() { return client->c(); }
    MentionsNotifier& inbox() { return c().read(mentionsProvider.notifier()); }
    // Reads the provider anew on every call, so a QTRY macro that evaluates state() repeatedly
    // sees what has been published in the meantime.
    const MentionsState& state() { return c().read(mentionsProvider); }

    QString demoId() { return service->demoUser()->userId; }
    QString userId(const QString& handle) { return service->world().userByHandle(handle)->userId; }
    // Counts journal entries since the last clearJournal(). The path is matched as a prefix, so
    // "/api/v1/mentions" also counts "/api/v1/mentions/read". The listener is "global" for the
    // direct message side, or the id of a server for that server's own backend.
    int requests(const QByteArray& method, const QString& path, const QString& listener)
    {
        int n = 0;
        for (const devservice::JournalEntry& e : service->control().journal())
            n += e.method == method && e.path.startsWith(path) && e.listener == listener;
        return n;
    }
    // Pushes the event to the demo account's connections on the listener, once they are open.
    void push(const QString& listener, const QString& name, const QJsonObject& data)
    {
        const QString frame = devservice::gatewayEventFrame(name, data, std::nullopt);
        // Once: the QTRY macros evaluate their expression more than once.
        int reached = 0;
        // pushFrame() returns how many connections took the frame. It is repeated while that is 0,
        // because the client may still be connecting; the first delivery ends the wait, so the
        // event is not sent twice. A failed QVERIFY returns from this helper only: the calling
        // test is marked as failed but runs on.
        QVERIFY(QTest::qWaitFor([&] {
            reached = service->control().pushFrame(frame, devservice::GatewayTarget{listener, demoId()});
            return reached > 0;
        }, waitMs));
        // Two connections of the same account would deliver the event twice and spoil every count
        // that the callers compare.
        QCOMPARE(reached, 1);
    }
    // Mentions of the demo account in its direct message with Magpie, oldest first.
    void addDmMentions(int count)
    {
        auto& messages = service->world().part<devservice::MessageData>();
        // One new channel for the whole batch, so these mentions stay apart from the two direct
        // messages that the demo world already holds.
        const QString channelId = devservice::World::newId();
        for (int i = 0; i < count; ++i) {
            // The text carries the user's id after the @, which is the wire form of a mention. The
            // running number keeps the texts distinct.
            devservice::StoredMessage& m =
                messages.addMessage(channelId, userId("magpie"), QStringLiteral("@%1 #%2").arg(demoId()).arg(i));
            messages.recordMentions(m, QStringLiteral("global"), QStringLiteral("dm"), QString(), QStringLiteral("Magpie"));
        }
    }
    // Builds the payload of a MESSAGE_CREATE. The display name is "Jackdaw" whatever author is
    // passed, and the notification test expects it as the title. The creation time is a fixed one;
    // a test that needs a present message replaces it.
    QJsonObject message(const QString& channel, const QString& serverId, const QString& author, const QJsonArray& mentions)
    {
        return QJsonObject{{"message_id", devservice::World::newId()}, {"channel_id", channel}, {"server_id", serverId},
                           {"author_id", author},   {"content", "hello"},     {"created_at", "2026-01-01T10:00:00Z"},
                           {"mentions", mentions},  {"author", QJsonObject{{"user_id", author}, {"global_handle", "x"},
                                                                           {"display_name", "Jackdaw"}}}};
    }

private slots:
    // When a check in here fails, Qt Test skips the test function and goes on to cleanup(), so the
    // tests may rely on a signed-in client with its servers loaded.
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        service = &signedIn->service();
        client = signedIn->signIn();
        QVERIFY(client);
        // The server list has to be there before select() below, which looks for the server by its
        // name.
        QVERIFY(SignedInClients::serversLoaded(*client, 5));
        // The gateway clients and the inbox are kept for the whole test: the pushed events need an
        // open connection and an inbox that goes on listening between two reads.
        signedIn->keep(*client, csGatewayClientsProvider);
        signedIn->keep(*client, mentionsProvider);
        signedIn->select(*client, QStringLiteral("Corvid Commons"));
    }
    void cleanup() { signedIn.reset(); }

    void loadsBothFeedsNewestFirstAndCountsUnread()
    {
        // Every server's feed counts, whichever is selected: Commons with one read and one
        // unread mention, Night Owls with one unread; the direct messages: two unread ones.
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);
        // The badge on the rail has to show the same number as the inbox state.
        QCOMPARE(RailPeople::mentionsBadgeCount(c()), 4);
        // finish() waits for the coroutine, and a false result counts as success throughout these
        // tests. The items can therefore be read directly afterwards, without another wait.
        QVERIFY(!finish(inbox().load()));
        const MentionsState& s = state();
        // Two mentions in Commons, one in Night Owls and two direct messages. The list is one
        // longer than the unread count of 4, because the read mention in Commons is listed too.
        QCOMPARE(s.items.size(), 5);
        // The three server mentions and the two direct messages fit into the first page of their
        // feeds, so the first load already finds both ends.
        QVERIFY(s.csExhausted && s.qorExhausted);
        QVERIFY(!s.isLoading);
        int dms = 0;
        QHash<QString, int> servers;
        for (int i = 0; i < s.items.size(); ++i) {
            // Neighbours are compared across the merged list, which shows that the feeds are
            // interleaved by time and not put one after the other. Equal times are allowed.
            if (i > 0)
                QVERIFY(s.items[i - 1].createdAt.microseconds() >= s.items[i].createdAt.microseconds());
            const MentionInboxItem& item = s.items[i];
            // The preview is shown as it is: the mention reads as the name, not the wire token.
            QVERIFY2(item.preview.contains(QStringLiteral("@Demo")) && !item.preview.contains(demoId()),
                     qPrintable(item.preview));
            if (item.kind == MentionSourceKind::dm) {
                ++dms;
                QVERIFY(item.dmChannelId);
            } else {
                QCOMPARE(item.kind, MentionSourceKind::channelMessage);
                ++servers[*item.serverId];
            }
        }
        QCOMPARE(dms, 2);
        QCOMPARE(servers.value(service->serverNamed("Corvid Commons").serverId), 2);
        QCOMPARE(servers.value(service->serverNamed("Night Owls").serverId), 1);
    }

    // Opened from the rail, the inbox has no server selected: the servers' mentions are listed
    // all the same, each from its own server, and the marks go there.
    void serverMentionsWithoutASelectedServer()
    {
        // init() has selected Commons, so the selection must be cleared before the load for this
        // case to arise.
        c().read(serverProvider.notifier()).clearSelection();
        QVERIFY(!finish(inbox().load()));
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        int inCommons = 0;
        // An item without a server id compares unequal to the id, since an empty optional never
        // equals a value, and so it is not counted.
        for (const MentionInboxItem& item : state().items)
            inCommons += item.serverId == commons;
        QCOMPARE(inCommons, 2);
        QCOMPARE(state().items.size(), 5);
        QVERIFY(!finish(inbox().refreshUnreadCount()));
        QCOMPARE(state().globalUnread, 4);
        // Cleared right before the mark, so that the count below covers nothing sent earlier.
        service->control().clearJournal();
        QVERIFY(!finish(inbox().markAllRead()));
        QCOMPARE(requests("POST", "/api/v1/mentions/read", commons), 1);
        // Asks the services again: the zero now has to come from their records and not just from
        // what the client set when it marked.
        QVERIFY(!finish(inbox().refreshUnreadCount()));
        QCOMPARE(state().globalUnread, 0);
    }

    void pagesUntilBothFeedsAreExhausted()
    {
        // With the two seeded ones this makes 37 direct messages, more than one page, while the
        // server feed keeps its 3 mentions.
        addDmMentions(35);
        QVERIFY(!finish(inbox().load()));
        // The first page brings 30 of the 37 direct messages and the 3 server mentions, 33 items
        // together. One feed is at its end and the other is not, so the two flags have to be kept
        // apart.
        QCOMPARE(state().items.size(), 3 + 30);
        QVERIFY(state().csExhausted);
        QVERIFY(!state().qorExhausted);
        QVERIFY(!finish(inbox().loadMore()));
        // The second page brings the remaining 7 direct messages: 33 + 7 = 40. A server mention
        // fetched a second time would show up here as a larger number.
        QCOMPARE(state().items.size(), 3 + 37);
        QVERIFY(state().qorExhausted);
        // Nothing further is asked for.
        service->control().clearJournal();
        // With both flags set, loadMore() still ends normally but must not send a request.
        QVERIFY(!finish(inbox().loadMore()));
        QCOMPARE(requests("GET", "/api/v1/mentions", "global"), 0);
    }

    void markAllReadSendsOneMarkPerFeed()
    {
        // The count fetched at start lands first, so that it cannot undo the zero of the mark.
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);
        QVERIFY(!finish(inbox().load()));
        // The newest mention of each feed, by the listener that serves it.
        QHash<QString, QString> newest;
        for (const MentionInboxItem& item : state().items) {
            // The key is the same string that the journal records as the listener, so the two can
            // be matched in the loop over the journal below.
            const QString feed = item.kind == MentionSourceKind::dm ? QStringLiteral("global") : *item.serverId;
            // The items run from newest to oldest, so the first one met for a feed is its newest,
            // and later ones must not replace it.
            if (!newest.contains(feed))
                newest.insert(feed, item.mentionId);
        }
        service->control().clearJournal();
        QVERIFY(!finish(inbox().markAllRead()));
        QCOMPARE(state().globalUnread, 0);
        // The state remembers one id for the whole inbox, that of the newest item in the merged
        // list, although a separate id goes to each feed.
        QCOMPARE(state().lastReadMentionId, std::optional<QString>(state().items.first().mentionId));
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        const QString owls = service->serverNamed("Night Owls").serverId;
        QCOMPARE(requests("POST", "/api/v1/mentions/read", commons), 1);
        QCOMPARE(requests("POST", "/api/v1/mentions/read", owls), 1);
        QCOMPARE(requests("POST", "/api/v1/mentions/read", "global"), 1);
        // Each mark has to carry the newest id of the feed it is sent to. Sending the overall
        // newest id everywhere would pass the three counts above but fail here.
        for (const devservice::JournalEntry& e : service->control().journal()) {
            if (e.path != "/api/v1/mentions/read")
                continue;
            const QString sent = QJsonDocument::fromJson(e.body).object().value("last_read_mention_id").toString();
            QCOMPARE(sent, newest.value(e.listener));
        }
        // The service agrees.
        QVERIFY(!finish(inbox().refreshUnreadCount()));
        QCOMPARE(state().globalUnread, 0);
    }

    // The services answer a count asked while the marks are on their way with the unread mentions
    // from before them: such a count must not bring them back.
    void aCountAskedWhileMarkingAllReadKeepsThemRead()
    {
        // The list has to be loaded first, because the marks are made from its items; on an empty
        // list nothing would be sent and there would be no overlap to test.
        QVERIFY(!finish(inbox().load()));
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);
        // The fault applies to the mark requests and leaves the count requests alone, so the count
        // can be answered while the marks are still open.
        service->control().injectFault(devservice::Fault{"POST", QStringLiteral("/api/v1/mentions/read"), {}, -1, 300, false, std::nullopt});
        // A QCoro task starts at once and runs to its first suspension. The marks are thus under
        // way when the next line asks for the count, and finish() is called on them only
        // afterwards.
        QCoro::Task<void> marking = inbox().markAllRead();
        QVERIFY(!finish(inbox().refreshUnreadCount()));
        QVERIFY(!finish(std::move(marking)));
        QCOMPARE(state().globalUnread, 0);
        // Asked once more with the marks done: now the services themselves have to answer with
        // zero.
        QVERIFY(!finish(inbox().refreshUnreadCount()));
        QCOMPARE(state().globalUnread, 0);
    }

    void markAllReadOnAnEmptyListSendsNothing()
    {
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);
        // load() has not been called, so the list is empty while the count is 4. There is no
        // newest mention whose id a mark could carry, and the count goes to zero in the client
        // alone.
        service->control().clearJournal();
        QVERIFY(!finish(inbox().markAllRead()));
        QCOMPARE(state().globalUnread, 0);
        QCOMPARE(state().lastReadMentionId, std::nullopt);
        QCOMPARE(requests("POST", "/api/v1/mentions/read", "global"), 0);
    }

    void dismissIsOptimisticAndRolledBackOnFailure_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void dismissIsOptimisticAndRolledBackOnFailure()
    {
        QFETCH(bool, fails);
        // The dismissal counts down from the published count. A count asked for before a later
        // one (each publish of the held roles asks again) is dropped, so the test's own request
        // may never be published: wait for the held roles to settle and for the count itself.
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        QTRY_VERIFY_WITH_TIMEOUT(c().read(selfHeldRolesProvider).contains(commons), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);
        QVERIFY(!finish(inbox().load()));
        // Taken as a copy, because deleteMention() changes the list in the state and a reference
        // into it would not survive that.
        const MentionInboxItem dm = [&] {
            for (const MentionInboxItem& i : state().items)
                if (i.kind == MentionSourceKind::dm)
                    return i;
            return MentionInboxItem{};
        }();
        // The mention must be unread, since dismissing a read one would leave the unread count as
        // it is and the step from 4 to 3 could not be seen.
        QVERIFY(!dm.isRead);
        if (fails) {
            devservice::Fault fault;
            fault.method = "DELETE";
            // The path holds the id of this mention, so no other request is refused.
            fault.path = QStringLiteral("/api/v1/mentions/") + dm.mentionId;
            fault.reply = devservice::Reply::json(QJsonObject{{"detail", "no"}}, 500);
            service->control().injectFault(fault);
        }
        // The task runs up to its first suspension before the call returns. The two checks that
        // follow therefore see the optimistic state, 5 - 1 = 4 items and 4 - 1 = 3 unread, before
        // the service has answered.
        auto task = inbox().deleteMention(dm);
        QCOMPARE(state().items.size(), 4);
        QCOMPARE(state().globalUnread, 3);
        QVERIFY(!finish(std::move(task)));
        // A refusal puts both back, to 5 items and 4 unread; an accepted dismissal leaves them at
        // 4 and 3.
        QCOMPARE(state().items.size(), fails ? 5 : 4);
        QCOMPARE(state().globalUnread, fails ? 4 : 3);
        // One request in either case: a refused dismissal is not tried again.
        QCOMPARE(requests("DELETE", "/api/v1/mentions/" + dm.mentionId, "global"), 1);
        // Loading anew compares the client's result with the service's records, where a refused
        // mention still exists.
        QVERIFY(!finish(inbox().load()));
        QCOMPARE(state().items.size(), fails ? 5 : 4);
    }

    // Each row names the kind of mention and by how much the count must rise. For "everyone",
    // "online" and "channel" the kind is also sent as the mention's type on the wire.
    void liveEventsRaiseTheCount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("raised");
        QTest::newRow("the user") << "user" << 1;
        QTest::newRow("everyone") << "everyone" << 1;
        QTest::newRow("online") << "online" << 1;
        QTest::newRow("a held role") << "heldRole" << 1;
        QTest::newRow("another role") << "otherRole" << 0;
        QTest::newRow("a channel") << "channel" << 0;
        QTest::newRow("own message") << "own" << 0;
        QTest::newRow("another backend's server") << "foreign" << 0;
        QTest::newRow("direct message") << "dm" << 1;
    }
    void liveEventsRaiseTheCount()
    {
        QFETCH(QString, kind);
        QFETCH(int, raised);
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        auto& roles = service->world().part<devservice::ServerData>();
        // The role is written straight into the service's records, and the test pushes no event
        // for it. That is why the held roles have to be invalidated before the client can know of
        // it.
        const QString held = roles.addRole(commons, "Watch", 0).roleId;
        roles.profile(commons, demoId()).roleIds.append(held);
        // The held roles are fetched anew for the server now selected.
        c().invalidate(selfHeldRolesProvider);
        // The inbox decides on role mentions by the held roles, so the event may not be pushed
        // before the new role has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(c().read(selfHeldRolesInServerProvider(commons)).contains(held), waitMs);
        // The starting count must be published first. One that came in after the push would
        // replace the raised count.
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);

        QJsonArray mentions;
        QString author = userId("jackdaw");
        QString serverId = commons;
        if (kind == "user" || kind == "own" || kind == "foreign" || kind == "dm")
            mentions.append(QJsonObject{{"type", "user"}, {"id", demoId()}, {"name", "Demo"}});
        else if (kind == "heldRole")
            mentions.append(QJsonObject{{"type", "role"}, {"id", held}, {"name", "Watch"}});
        else if (kind == "otherRole")
            mentions.append(QJsonObject{{"type", "role"}, {"id", devservice::World::newId()}, {"name", "Other"}});
        else
            mentions.append(QJsonObject{{"type", kind}, {"id", ""}, {"name", kind}});
        // The message still mentions the demo user, but is written by the same user, so it must
        // not count.
        if (kind == "own")
            author = demoId();
        // The frame arrives on the Commons connection but names Night Owls as its server. Such a
        // mismatch must be ignored even though the user is mentioned and belongs to both servers.
        if (kind == "foreign")
            serverId = service->serverNamed("Night Owls").serverId;

        // Declared before the subscription, whose callback holds a reference to it: locals are
        // destroyed in reverse order, so the subscription ends first.
        int notified = 0;
        Subscription bus = AppEventBus::instance().stream().listen([&](const AppNotificationEvent& e) {
            notified += std::holds_alternative<MentionNotification>(e);
        });
        const QString channel = service->channelOf("Corvid Commons", "general");
        if (kind == "dm") {
            // A direct message has its own event and a flatter payload, with the author's name
            // beside the id and no server id.
            push("global", "DM_MESSAGE_CREATE",
                 QJsonObject{{"dm_channel_id", "dm-1"}, {"author_id", author}, {"author_name", "Jackdaw"},
                             {"content", "hi"}, {"mentions", mentions}});
        } else {
            push(commons, "MESSAGE_CREATE", message(channel, serverId, author, mentions));
        }
        if (raised) {
            // For a raised row the total goes from 4 to 5, while the entry of the channel itself
            // is 1. Direct messages are entered under their dm_channel_id.
            QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4 + raised, waitMs);
            QCOMPARE(state().perChannelUnread.value(kind == "dm" ? QStringLiteral("dm-1") : channel), 1);
            // Server mentions are notified; direct messages have their own notifications.
            QTRY_COMPARE_WITH_TIMEOUT(notified, kind == "dm" ? 0 : 1, waitMs);
        } else {
            // That nothing happens cannot be waited for as a condition, so the event is given a
            // fixed time to arrive before the unchanged count is checked.
            QTest::qWait(300);
            QCOMPARE(state().globalUnread, 4);
            QCOMPARE(notified, 0);
        }
    }

    // A server message that mentions the user is heard by the channel list and by the inbox, each
    // putting it on the bus: with the window in the background it raises one desktop notification,
    // the mention's; a plain message of the channel still raises its own.
    void aMentionInAServerMessageNotifiesOnce()
    {
        auto platform = std::make_shared<RecordingPlatformNotifier>();
        auto lifecycle = std::make_shared<AppLifecycle>();
        auto sounds = std::make_shared<PlayerLog>();
        // The overrides are handed over at sign-in, so the client made by init() cannot be used.
        // The pair is replaced, and the pointers to the service and the client are set again
        // before anything uses them.
        signedIn = std::make_unique<SignedInClients>();
        service = &signedIn->service();
        client = signedIn->signIn(
            QStringLiteral("demo"),
            {overrideWithValue(platformNotifierProvider, std::shared_ptr<PlatformNotifier>(platform)),
             overrideWithValue(appLifecycleProvider, lifecycle),
             overrideWith(soundServiceProvider, [sounds](Ref&) {
                 return std::make_shared<SoundService>([sounds] { return std::make_unique<FakeClipPlayer>(sounds); });
             })});
        QVERIFY(client);
        QVERIFY(SignedInClients::serversLoaded(*client, 5));
        signedIn->keep(*client, csGatewayClientsProvider);
        signedIn->keep(*client, mentionsProvider);
        // The channel list and the inbox both have to be alive, or there would be only one source
        // for the notification and nothing to tell apart. The notification service is kept because
        // it is what listens to the bus.
        signedIn->keep(*client, channelProvider);
        signedIn->keep(*client, notificationServiceProvider);
        signedIn->select(*client, QStringLiteral("Corvid Commons"));
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(commons)));
        QTRY_COMPARE_WITH_TIMEOUT(state().globalUnread, 4, waitMs);
        // With the application inactive the notification service turns to desktop notifications,
        // which the recorder collects.
        lifecycle->notify(Qt::ApplicationInactive);

        const QString channel = service->channelOf("Corvid Commons", "general");
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        QJsonObject mentioning = message(channel, commons, userId("jackdaw"),
                                         QJsonArray{QJsonObject{{"type", "user"}, {"id", demoId()}, {"name", "Demo"}}});
        // insert() replaces the fixed time that message() has set.
        mentioning.insert("created_at", now);
        push(commons, "MESSAGE_CREATE", mentioning);
        QTRY_COMPARE_WITH_TIMEOUT(platform->shown.size(), 1, waitMs);
        // The first notification ends the wait above at once. A second one for the same message
        // could follow a little later, so the count is checked again after a pause.
        QTest::qWait(300);
        QCOMPARE(platform->shown.size(), 1);
        QCOMPARE(platform->shown.first().title, QStringLiteral("Jackdaw"));
        QCOMPARE(platform->shown.first().payload, std::optional<QString>(QStringLiteral("ch:") + channel));

        QJsonObject plain = message(channel, commons, userId("jackdaw"), QJsonArray{});
        plain.insert("created_at", now);
        push(commons, "MESSAGE_CREATE", plain);
        QTRY_COMPARE_WITH_TIMEOUT(platform->shown.size(), 2, waitMs);
        // The title tells the two sources apart: a mention carries the author's name, while the
        // channel's own notification is titled "Message".
        QCOMPARE(platform->shown.last().title, QStringLiteral("Message"));
    }

    void heldRolesFollowTheGateway()
    {
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        // Kept alive so that a change of roles has a permission value to renew; the renewed
        // request is looked for in the journal further down.
        signedIn->keep(*client, myServerPermissionsProvider(commons));
        QTRY_VERIFY_WITH_TIMEOUT(c().read(selfHeldRolesProvider).contains(commons), waitMs);
        // A server that is not in the map gives an empty set and not a failure.
        QCOMPARE(c().read(selfHeldRolesInServerProvider(QStringLiteral("unknown"))), QSet<QString>());
        // The service has no record of this role. It can get into the client's set only by the
        // event being applied, not by fetching the roles again.
        const QString role = devservice::World::newId();
        const auto update = [&](const QString& user, const QString& action) {
            push(commons, "MEMBER_ROLE_UPDATE",
                 QJsonObject{{"server_id", commons}, {"user_id", user}, {"role_id", role}, {"action", action}});
        };
        // Cleared after the first loads, so that the single GET expected below is the one caused
        // by the role change.
        service->control().clearJournal();
        update(demoId(), "add");
        QTRY_VERIFY_WITH_TIMEOUT(c().read(selfHeldRolesInServerProvider(commons)).contains(role), waitMs);
        // The server's permission bits are fetched again.
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", "/api/v1/servers/" + commons, commons), 1, waitMs);
        update(userId("jackdaw"), "remove");
        update(demoId(), "remove");
        QTRY_VERIFY_WITH_TIMEOUT(!c().read(selfHeldRolesInServerProvider(commons)).contains(role), waitMs);
        // Removing the last role takes an id out of the server's set, whereas leaving removes the
        // server's whole entry from the map, which is what the next line asks for.
        push(commons, "MEMBER_LEAVE", QJsonObject{{"server_id", commons}, {"user_id", demoId()}});
        QTRY_VERIFY_WITH_TIMEOUT(!c().read(selfHeldRolesProvider).contains(commons), waitMs);
    }

    void contextLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("channelName");
        QTest::addColumn<QString>("label");
        QTest::newRow("post") << int(MentionSourceKind::forumPost) << "ideas" << "Post in #ideas";
        QTest::newRow("comment") << int(MentionSourceKind::forumComment) << "ideas" << "Comment in #ideas";
        QTest::newRow("named dm") << int(MentionSourceKind::dm) << "Magpie" << "Magpie";
        QTest::newRow("group without a name") << int(MentionSourceKind::dm) << "" << "Group DM";
        QTest::newRow("channel") << int(MentionSourceKind::channelMessage) << "general" << "#general";
        QTest::newRow("channel without a name") << int(MentionSourceKind::channelMessage) << "" << "Channel";
        // A kind that the client does not know is labelled like a channel, "#" and the name.
        QTest::newRow("unknown") << int(MentionSourceKind::unknown) << "x" << "#x";
    }
    void contextLabels()
    {
        QFETCH(int, kind);
        QFETCH(QString, channelName);
        QFETCH(QString, label);
        MentionInboxItem item;
        item.kind = MentionSourceKind(kind);
        // An empty name in the table stands for no name at all: the optional stays unset, which
        // leads to "Group DM" or "Channel".
        if (!channelName.isEmpty())
            item.channelName = channelName;
        QCOMPARE(MentionsScreenModel::contextLabel(item), label);
    }

    void rowsJumpToTheirPlace()
    {
        // The screen model is created without a container argument, so the application's container
        // has to be set before it.
        ProviderContainer::setApp(&c());
        MentionsScreenModel screen;
        QVERIFY(!finish(inbox().load()));
        // The rows follow the state with a delay, so they are waited for although the load has
        // ended.
        QTRY_COMPARE(screen.rows()->rowCountValue(), 5);
        QCOMPARE(screen.body(), QStringLiteral("list"));
        // Night Owls is selected first, so that a jump to a mention in Commons has to change the
        // selection and the check in the loop cannot hold by chance.
        c().read(serverProvider.notifier()).selectServer(service->serverNamed("Night Owls").serverId);
        for (const MentionInboxItem& item : state().items) {
            const QString path = screen.jumpTarget(item.mentionId);
            if (item.kind == MentionSourceKind::dm) {
                QCOMPARE(path, QStringLiteral("/dms/") + *item.dmChannelId);
            } else {
                QCOMPARE(path, QStringLiteral("/servers/%1/channels/%2").arg(*item.serverId, *item.channelId));
                // jumpTarget() does more than build a path: it also selects the server of the
                // mention, so that the opened channel and the selected server agree.
                QCOMPARE(c().read(serverProvider).selectedServerId, item.serverId);
            }
        }
        // An id that is not in the list gives an empty path.
        QCOMPARE(screen.jumpTarget(QStringLiteral("missing")), QString());
        // The container belongs to this test's client and goes with it in cleanup(), so the global
        // pointer to it is cleared before that.
        ProviderContainer::setApp(nullptr);
    }
};

// Runs on a QCoreApplication without a GUI, which is enough because no visual item is created
// here.
QTEST_GUILESS_MAIN(MentionsTest)
#include "MentionsTest.moc"
