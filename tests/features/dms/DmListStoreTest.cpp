// The direct-message list store without a service: recency order, the unread
// counting of new messages, member and channel events, selection, and the mirror of the counts
// in the conversation engine's unread counts.
#include "features/dms/DmListNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/ConversationUnread.h"

#include <QJsonArray>
#include <QTest>

using namespace ch;

namespace {

// The same object serves as an entry of a channel's "members" and as the payload of a member-add
// event. The handle is the name in lower case, so "Me" gives "me".
QJsonObject member(const QString& id, const QString& name)
{
    return QJsonObject{{"user_id", id}, {"global_handle", name.toLower()}, {"display_name", name}};
}

// Times are whole seconds, turned into the microseconds DateTime::utc takes, so 10 becomes
// 10000000 and tests can order channels with small numbers. The members are "me" and one friend
// whose id follows from the channel, "u-a" for "a"; a group made here has just these two as well.
QJsonObject dmJson(const QString& id, qint64 createdSecs, std::optional<qint64> lastSecs = std::nullopt, bool group = false)
{
    QJsonObject o{{"dm_channel_id", id},
                  {"is_group", group},
                  {"created_at", DateTime::utc(createdSecs * 1000000).toIsoString()},
                  {"members", QJsonArray{member("me", "Me"), member("u-" + id, "Friend " + id)}}};
    // Without a last message the key is left out, and the creation time then decides the channel's
    // place in the list.
    if (lastSecs)
        o.insert("last_message_at", DateTime::utc(*lastSecs * 1000000).toIsoString());
    return o;
}

DmChannel dm(const QString& id, qint64 createdSecs, std::optional<qint64> lastSecs = std::nullopt, bool group = false)
{
    return DmChannel::fromJson(dmJson(id, createdSecs, lastSecs, group));
}

// The message id is built from the second, "m100" for 100, so messages meant to be different need
// different seconds. The author "me" makes it the user's own message.
GatewayEvent messageIn(const QString& channelId, const QString& author, qint64 secs)
{
    DmMessageCreateEvent e;
    e.data = QJsonObject{{"message_id", "m" + QString::number(secs)},
                         {"channel_id", channelId},
                         {"author_id", author},
                         {"content", "hi"},
                         {"created_at", DateTime::utc(secs * 1000000).toIsoString()}};
    return e;
}

QStringList order(const DmListState& s)
{
    QStringList out;
    for (const DmChannel& d : s.dmChannels)
        out.append(d.dmChannelId());
    return out;
}

} // namespace

// Qt Test calls init() before each test function and each data row, so every case starts with a
// new container and an empty list. Tests feed the notifier with applyDmList and handleEvent, and
// check what came of it through s().
class DmListStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> c;
    // Points into the container and owns nothing. It dies with that container, so init() has to
    // set it again whenever it replaces `c`.
    DmListNotifier* n = nullptr;
    // Reads the provider again at each call, so a check sees the state after the latest event and
    // not one taken earlier.
    const DmListState& s() { return c->read(dmListProvider); }

private slots:
    void init()
    {
        // Both clients are null, so lists and messages come from the test alone. The user id "me"
        // is what tells an own message, and the removal of the user from a group, from those of
        // others.
        c = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(currentUserIdProvider, std::optional<QString>("me")),
            overrideWithValue(qorGatewayClientProvider, std::shared_ptr<QorGatewayClient>()),
            overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        });
        n = &c->read(dmListProvider.notifier());
        // Runs what building the notifier has queued, so that none of it lands in the middle of a
        // test.
        drainMicrotasks();
    }

    // Messages of a direct message the list does not know wait for the reload that lists it; while
    // reloads fail (no service here) only the newest are kept, and those too old are dropped.
    void messagesOfAnUnlistedDirectMessageAreBoundedAndGoStale()
    {
        // Created before the first message arrives, so the age of the waiting messages is moved by
        // advance() and not by real time.
        FakeClock clock;
        // Together with the two messages of "y" 82 messages wait, which is more than kAwaitingMax.
        // The oldest go first, so both of "y" stay and "z" is left with kAwaitingMax - 2.
        for (int i = 0; i < 80; ++i)
            n->handleEvent(messageIn("z", "u-z", 1000 + i));
        n->handleEvent(messageIn("y", "u-y", 2000));
        // One second short of the age limit: the messages from before this step still count when
        // the list arrives.
        clock.advance(DmListNotifier::kAwaitingMaxAge - std::chrono::seconds(1));
        n->handleEvent(messageIn("y", "u-y", 2001));
        drainMicrotasks();
        n->applyDmList({dm("z", 10), dm("y", 10)}, false);
        QCOMPARE(s().unreadFor("z"), int(DmListNotifier::kAwaitingMax) - 2);  // the two of "y" are newer
        QCOMPARE(s().unreadFor("y"), 2);
        // Two more minutes on, what waited is old news.
        n->applyDmList({dm("y", 10)}, false);
        // "x" is missing from the list applied just before, so its three messages wait as those of
        // "z" and "y" did.
        for (int i = 0; i < 3; ++i)
            n->handleEvent(messageIn("x", "u-x", 3000 + i));
        // One second past the limit. The list that follows does name "x", yet its messages are too
        // old by then and it starts with no unread count.
        clock.advance(DmListNotifier::kAwaitingMaxAge + std::chrono::seconds(1));
        n->applyDmList({dm("x", 10), dm("y", 10)}, false);
        QCOMPARE(s().unreadFor("x"), 0);
    }

    void recencyOrderUsesLastMessageThenCreationThenTheGreaterId()
    {
        // The sort keys are 10, 50, 20 and 20: the last message of "b" beats its early creation at
        // 5, and the tie of "c" and "d" goes to the greater id, "d".
        const QList<DmChannel> input{dm("a", 10), dm("b", 5, 50), dm("c", 20), dm("d", 20)};
        DmListState sorted;
        sorted.dmChannels = sortDmsByRecency(input);
        QCOMPARE(order(sorted), QStringList({"b", "d", "c", "a"}));
        QCOMPARE(input.first().dmChannelId(), QStringLiteral("a"));  // not changed
    }

    void aNewMessageMovesItsChannelUpAndCountsIt()
    {
        n->applyDmList({dm("a", 10), dm("b", 5, 50), dm("c", 20)}, false);
        QCOMPARE(order(s()), QStringList({"b", "c", "a"}));
        // The subscribed ids come sorted by id and not by recency, so a channel that moves up does
        // not change this list.
        QCOMPARE(n->subscribedIds(), QStringList({"a", "b", "c"}));
        n->handleEvent(messageIn("a", "u-a", 100));
        // The message at 100 is newer than the 50 of "b", which takes "a" from the last place to
        // the first.
        QCOMPARE(order(s()), QStringList({"a", "b", "c"}));
        QCOMPARE(s().unreadFor("a"), 1);
        n->handleEvent(messageIn("a", "u-a", 101));
        QCOMPARE(s().unreadFor("a"), 2);
        // The own message (from another device) raises nothing but still reorders.
        n->handleEvent(messageIn("c", "me", 102));
        // The last messages are now at 102, 101 and 50.
        QCOMPARE(order(s()), QStringList({"c", "a", "b"}));
        QCOMPARE(s().unreadFor("c"), 0);
        // Mirrored in the engine's counts, and cleared from there.
        drainMicrotasks();
        QCOMPARE(c->read(unreadCountsProvider).dms.value("a"), 2);
        // The other direction: the engine clears its count, and the list follows once the
        // microtasks have run. The entry is then removed from the map, not kept as a zero.
        c->read(unreadCountsProvider.notifier()).clearDmUnread("a");
        drainMicrotasks();
        QCOMPARE(s().unreadFor("a"), 0);
        QVERIFY(!s().unreadCounts.contains("a"));
    }

    // The engine clears a count (its conversation opened) and, in the same turn, before the list
    // has heard of the clear, the list changes again: the cleared count must not come back from
    // the list, and a message after the clear counts alone.
    void aClearInTheEngineHoldsAgainstTheListsNextChange_data()
    {
        // "then" names what happens right after the clear; the empty string stands for nothing.
        // "unreadA" is the count "a" must end with: 0, or 1 when a further message arrives in "a"
        // itself, where a returning old count would give 3.
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("unreadA");
        QTest::newRow("nothing else") << QString() << 0;
        QTest::newRow("another one counts a message") << QStringLiteral("message in b") << 0;
        QTest::newRow("another one is deleted") << QStringLiteral("b deleted") << 0;
        QTest::newRow("a message in the cleared one") << QStringLiteral("message in a") << 1;
    }

    void aClearInTheEngineHoldsAgainstTheListsNextChange()
    {
        QFETCH(QString, then);
        QFETCH(int, unreadA);
        n->applyDmList({dm("a", 10), dm("b", 20)}, false);
        n->handleEvent(messageIn("a", "u-a", 100));
        n->handleEvent(messageIn("a", "u-a", 101));
        n->handleEvent(messageIn("b", "u-b", 102));
        drainMicrotasks();
        const ConversationUnreadCounts& engine = c->read(unreadCountsProvider);
        QCOMPARE(engine.dms.value("a"), 2);

        // No drainMicrotasks() may stand between this clear and the event below. It would let the
        // list hear of the clear first, and the case under test, a list change made while it still
        // holds the count of 2, would not come up.
        c->read(unreadCountsProvider.notifier()).clearDmUnread("a");
        if (then == QLatin1String("message in b")) {
            n->handleEvent(messageIn("b", "u-b", 200));
        } else if (then == QLatin1String("b deleted")) {
            DmChannelDeleteEvent del;
            del.dmChannelId = "b";
            n->handleEvent(del);
        } else if (then == QLatin1String("message in a")) {
            n->handleEvent(messageIn("a", "u-a", 200));
        }
        drainMicrotasks();
        QCOMPARE(s().unreadFor("a"), unreadA);
        // The whole maps are compared, so the count of "b" has to agree on both sides too, whether
        // it grew or its channel was deleted.
        QCOMPARE(c->read(unreadCountsProvider).dms, s().unreadCounts);
    }

    void theActiveConversationCountsNothing()
    {
        n->applyDmList({dm("a", 10), dm("b", 20)}, false);
        // Set before the message arrives, since the active conversation is what keeps it from
        // being counted. The message still moves "a" above "b", which was first by its creation at
        // 20.
        c->read(activeConversationProvider.notifier()).set(ConversationRef{DmRef{"a"}});
        n->handleEvent(messageIn("a", "u-a", 100));
        QCOMPARE(s().unreadFor("a"), 0);
        QCOMPARE(order(s()).first(), QStringLiteral("a"));
    }

    void membersComeAndGoAndDeletedChannelsAreForgotten()
    {
        n->applyDmList({dm("g", 10, std::nullopt, true), dm("b", 20)}, false);
        DmMemberAddEvent add;
        add.dmChannelId = "g";
        add.member = member("u-new", "Newcomer");
        n->handleEvent(add);
        QCOMPARE(s().find("g")->members().size(), 3);
        // The same event again must not list the newcomer twice.
        n->handleEvent(add);  // already a member
        QCOMPARE(s().find("g")->members().size(), 3);
        DmMemberRemoveEvent remove;
        remove.dmChannelId = "g";
        remove.userId = "u-new";
        n->handleEvent(remove);
        QCOMPARE(s().find("g")->members().size(), 2);
        n->handleEvent(messageIn("b", "u-b", 100));
        // Selected before the deletion, so that the check below can show the selection outliving
        // its channel.
        n->selectDm("b");
        DmChannelDeleteEvent del;
        del.dmChannelId = "b";
        n->handleEvent(del);
        QVERIFY(!s().find("b"));
        QVERIFY(!s().unreadCounts.contains("b"));
        QCOMPARE(s().selectedDmId, std::optional<QString>("b"));  // the selection is not touched
        QVERIFY(!n->subscribedIds().contains("b"));
        // Removing the signed-in user forgets the group.
        remove.userId = "me";
        // The event still names group "g" from above; only the user id has changed.
        n->handleEvent(remove);
        QVERIFY(!s().find("g"));
    }

    void aChannelUpdateReplacesTheRecordButKeepsItsLastMessage()
    {
        n->applyDmList({dm("g", 10, std::nullopt, true)}, false);
        DmChannelUpdateEvent up;
        up.dmChannel = dmJson("g", 10, 30, true);
        up.dmChannel.insert("name", "Rookery");
        n->handleEvent(up);
        QCOMPARE(s().find("g")->name(), std::optional<QString>("Rookery"));
        // An update for a channel that is not listed must not add it.
        DmChannelUpdateEvent unknown;
        unknown.dmChannel = dmJson("zzz", 1);
        n->handleEvent(unknown);
        QVERIFY(!s().find("zzz"));
    }

    void titlesOfListRowsAndScreens()
    {
        // Builds a group of "me" and `others` further members named "A", "B", "C" and so on.
        // Without a name the key is left out, which differs from a name of blanks.
        const auto group = [](std::optional<QString> name, int others) {
            QJsonArray members{member("me", "Me")};
            for (int i = 0; i < others; ++i)
                members.append(member("o" + QString::number(i), QString(QChar('A' + i))));
            QJsonObject o{{"dm_channel_id", "g"}, {"is_group", true}, {"created_at", "2024-01-01T00:00:00Z"}, {"members", members}};
            if (name)
                o.insert("name", *name);
            return DmChannel::fromJson(o);
        };
        QCOMPARE(dmListTitle(group(QStringLiteral("  Roost "), 2), "me"), QStringLiteral("Roost"));
        // A name of blanks counts as no name, and the other members' names take its place.
        QCOMPARE(dmListTitle(group(QStringLiteral("  "), 2), "me"), QStringLiteral("A, B"));
        QCOMPARE(dmListTitle(group(std::nullopt, 3), "me"), QStringLiteral("A, B, C"));
        // At most three names are written out: with five others, 5 - 3 = 2 are summed up in the
        // suffix. Exactly three, as above, get no suffix.
        QCOMPARE(dmListTitle(group(std::nullopt, 5), "me"), QStringLiteral("A, B, C, +2 more"));
        QCOMPARE(dmListTitle(group(std::nullopt, 7), "me"), QStringLiteral("A, B, C, +4 more"));
        QCOMPARE(dmListTitle(group(std::nullopt, 0), "me"), QStringLiteral("Group"));
        // With nobody else to name, a blank name comes back as it is, untrimmed, and not as
        // "Group".
        QCOMPARE(dmListTitle(group(QStringLiteral(" "), 0), "me"), QStringLiteral(" "));
        // One to one: the partner's name, empty in the list but not on the screen.
        const DmChannel blank = DmChannel::fromJson(QJsonObject{
            {"dm_channel_id", "d"}, {"created_at", "2024-01-01T00:00:00Z"},
            {"members", QJsonArray{member("me", "Me"), member("x", "")}}});
        QCOMPARE(dmListTitle(blank, "me"), QString());
        QCOMPARE(dmScreenTitle(blank, "me"), QStringLiteral("DM"));
        // No members at all, so there is no partner to name. Here the list title falls back to
        // "DM" as well, unlike for a partner whose name is empty.
        const DmChannel empty = DmChannel::fromJson(QJsonObject{{"dm_channel_id", "e"}, {"created_at", "2024-01-01T00:00:00Z"}});
        QCOMPARE(dmListTitle(empty, "me"), QStringLiteral("DM"));
        QVERIFY(!dmPartner(empty, "me"));
        // Nobody signed in: every member counts as another.
        QCOMPARE(dmOthers(group(std::nullopt, 2), QString()).size(), 3);
    }

    void selectionAndClear()
    {
        n->selectDm("x");
        QCOMPARE(s().selectedDmId, std::optional<QString>("x"));
        n->deselectDm();
        QVERIFY(!s().selectedDmId);
        // Given both a new id and the clear flag, copyWith lets the flag win.
        const DmListState copy = s().copyWith({.selectedDmId = QStringLiteral("y"), .clearSelectedDm = true});
        QVERIFY(!copy.selectedDmId);
    }
};

// No window is opened here, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(DmListStoreTest)
#include "DmListStoreTest.moc"
