// The pure parts of the conversation engine: keys, the state's copy rules and the reducers.
#include "features/conversation/ConversationReducers.h"
#include "features/common/ConversationRef.h"
#include "features/conversation/ConversationState.h"

#include <QtTest>

using namespace ch;
using namespace ch::reducers;

namespace {

// Messages built here share one conversation and one author, so a test varies just id, time and
// text. The seconds are turned into microseconds, the unit that DateTime::utc takes: second 10
// becomes 10'000'000. The text goes in through copyWith because the constructor call used here
// carries no content.
Message msg(const QString& id, qint64 second, const QString& content = QString())
{
    return Message(id, QStringLiteral("c1"), QStringLiteral("u1"), DateTime::utc(second * 1'000'000)).copyWith({.content = content});
}

// Reduces a list to its ids in list order, so one comparison checks membership, order and
// duplicates at once, and a failure prints readable names.
QStringList ids(const QList<Message>& list)
{
    QStringList out;
    for (const Message& m : list)
        out.append(m.messageId());
    return out;
}

// The starting values matter to the patch test: the status "scanning" and the thumbnail key "old"
// let it tell a field that was overwritten from one that was kept.
MessageAttachment attachment(const QString& id)
{
    return MessageAttachment::fromJson(QJsonObject{{QStringLiteral("attachment_id"), id},
                                                   {QStringLiteral("filename"), QStringLiteral("a.png")},
                                                   {QStringLiteral("content_type"), QStringLiteral("image/png")},
                                                   {QStringLiteral("size_bytes"), 10},
                                                   {QStringLiteral("status"), QStringLiteral("scanning")},
                                                   {QStringLiteral("thumbnail_key"), QStringLiteral("old")},
                                                   {QStringLiteral("created_at"), QStringLiteral("2024-01-01T00:00:00Z")}});
}

// Id and title are the parts that vary, so after a patch the title shows which version of an embed
// with the same id is in the list.
MessageEmbed embed(const QString& id, const QString& title)
{
    return MessageEmbed::fromJson(QJsonObject{{QStringLiteral("embed_id"), id},
                                              {QStringLiteral("url"), QStringLiteral("https://x.test")},
                                              {QStringLiteral("title"), title}});
}

} // namespace

// Qt Test runs the private slots by itself. A slot named like another plus "_data" fills a table,
// and its partner then runs once for each row, fetching the columns by name with QFETCH. Column
// names and types must therefore match between the two.
class ConversationReducersTest : public QObject {
    Q_OBJECT

private slots:
    void keysCompareByKindAndEveryField()
    {
        const ConversationRef a = CsChannelRef{QStringLiteral("c"), QStringLiteral("s")};
        QCOMPARE(a, ConversationRef(CsChannelRef{QStringLiteral("c"), QStringLiteral("s")}));
        QVERIFY(a != ConversationRef(CsChannelRef{QStringLiteral("c"), QStringLiteral("t")}));
        // Both refs hold the id "c" and the channel's server id is empty, so nothing but the kind
        // separates them. A comparison by id alone would mix up a direct conversation with a
        // channel.
        QVERIFY(ConversationRef(DmRef{QStringLiteral("c")}) != ConversationRef(CsChannelRef{QStringLiteral("c"), QString()}));
        // Equal keys must hash equally or a QHash lookup would miss an existing entry. Unequal
        // keys may still collide, which is why inequality is checked on the refs and not on their
        // hashes.
        QCOMPARE(qHash(CsChannelRef{QStringLiteral("c"), QStringLiteral("s")}),
                 qHash(CsChannelRef{QStringLiteral("c"), QStringLiteral("s")}));
        QCOMPARE(conversationIdOf(a), QStringLiteral("c"));
        QCOMPARE(conversationIdOf(DmRef{QStringLiteral("d")}), QStringLiteral("d"));
    }

    void copyWithClearFlagsWinAndErrorStays()
    {
        ConversationState s;
        s.error = QStringLiteral("old");
        s.partnerLastReadMessageId = QStringLiteral("m1");
        s.replyingToMessage = msg(QStringLiteral("r"), 1);
        // Each cleared field is also given a new value in the same call, to show that the flag
        // beats the value. One flag, clearPartnerRead, empties both the read message id and the
        // read time. For the error there is no such flag: a nullopt means "not given", so the
        // "old" text survives.
        const ConversationState next = s.copyWith({.partnerReadAt = DateTime::utc(5),
                                                   .replyingToMessage = msg(QStringLiteral("r2"), 2),
                                                   .error = std::nullopt,
                                                   .clearPartnerRead = true,
                                                   .clearReplying = true});
        QVERIFY(!next.partnerLastReadMessageId);
        QVERIFY(!next.partnerReadAt);
        QVERIFY(!next.replyingToMessage);
        QCOMPARE(next.error, std::optional<QString>(QStringLiteral("old")));
        // An empty change must give back an equal state, so that no field is lost or reset on the
        // way through copyWith.
        QCOMPARE(s.copyWith({}), s);
    }

    void insertKeepsTheListWhenTheIdIsKnown()
    {
        const QList<Message> list{msg(QStringLiteral("a"), 10), msg(QStringLiteral("b"), 20)};
        const QList<Message> same = insertMessage(list, msg(QStringLiteral("a"), 10, QStringLiteral("other copy")));
        // isSharedWith asks for more than equality: both lists must still use the same data block,
        // so the known id causes no copy of the list. The differing text of the second "a" is
        // ignored, as an insert does not act as an update.
        QVERIFY(same.isSharedWith(list));
    }

    // A message lands at its place in the conversation's order, however late it arrives: a
    // replay of older messages after newer live ones reorders nothing. One millisecond holds
    // several messages: their ids, which the services issue in time order, decide.
    void insertKeepsTheConversationsOrder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest at the end") << "d" << qint64(30) << QStringList{"a", "b", "c", "d"};
        // The list under test is a at 10, b at 20 and c at 25, so second 15 falls between a and b
        // although it arrives last.
        QTest::newRow("a replayed older one") << "x" << qint64(15) << QStringList{"a", "x", "b", "c"};
        QTest::newRow("older than all") << "o" << qint64(1) << QStringList{"o", "a", "b", "c"};
        // Here the time ties with b at 20 and the ids decide: "bb" sorts after "b", yet stays
        // before c, whose time is later.
        QTest::newRow("same time, later id") << "bb" << qint64(20) << QStringList{"a", "b", "bb", "c"};
        // "a0" sorts before "b", so it goes in front of b at the same second. It stays behind a
        // because a is ten seconds older; the id counts just between equal times.
        QTest::newRow("same time, earlier id") << "a0" << qint64(20) << QStringList{"a", "a0", "b", "c"};
    }

    void insertKeepsTheConversationsOrder()
    {
        QFETCH(QString, id);
        QFETCH(qint64, second);
        QFETCH(QStringList, expected);
        const QList<Message> list{msg(QStringLiteral("a"), 10), msg(QStringLiteral("b"), 20), msg(QStringLiteral("c"), 25)};
        QCOMPARE(ids(insertMessage(list, msg(id, second))), expected);
    }

    // Cached messages carry local wall-clock times, pages UTC ones: the order compares instants.
    void orderComparesInstantsAcrossTimeBases()
    {
        // Both messages come from one epoch second, the first expressed in local time and the
        // second in UTC one millisecond later. If wall-clock fields were compared, a machine east
        // of UTC would put the first one hours ahead and the order would flip.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        const Message cached(QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("u1"),
                             DateTime::fromQDateTime(at.toLocalTime()));
        const Message later(QStringLiteral("m2"), QStringLiteral("c1"), QStringLiteral("u1"),
                            DateTime::utc((1'700'000'000LL * 1000 + 1) * 1000));
        // Checked in both directions, since a comparison used for ordering must not hold both ways
        // for the same pair.
        QVERIFY(comesBefore(cached, later));
        QVERIFY(!comesBefore(later, cached));
    }

    // What a gap's pages bring is merged in: page copies win, the rest goes to its place, and
    // older pages already loaded stay.
    void fetchedMessagesMergeIntoTheirPlace()
    {
        const QList<Message> current{msg(QStringLiteral("a"), 1), msg(QStringLiteral("b"), 2, QStringLiteral("old")),
                                     msg(QStringLiteral("live"), 9)};
        // The fetched list overlaps the current one at b, with a newer text, and holds c twice, as
        // overlapping pages could. The result must list c once, take b's text from the page, and
        // leave "live" at second 9 behind d at second 4.
        const QList<Message> fetched{msg(QStringLiteral("b"), 2, QStringLiteral("new")), msg(QStringLiteral("c"), 3),
                                     msg(QStringLiteral("d"), 4), msg(QStringLiteral("c"), 3)};
        const QList<Message> merged = mergeFetched(current, fetched);
        QCOMPARE(ids(merged), (QStringList{"a", "b", "c", "d", "live"}));
        QCOMPARE(merged[1].content(), QStringLiteral("new"));
    }

    void updateDeleteAndPrepend()
    {
        const QList<Message> list{msg(QStringLiteral("a"), 10, QStringLiteral("hi")), msg(QStringLiteral("b"), 20)};
        // An update for an id that is not listed changes nothing; it does not add the message.
        QCOMPARE(updateMessage(list, msg(QStringLiteral("x"), 1)), list);
        QCOMPARE(updateMessage(list, msg(QStringLiteral("a"), 10, QStringLiteral("edited"))).first().content(),
                 QStringLiteral("edited"));

        // A soft delete keeps the message in its place with its text intact and just records the
        // time given by the caller.
        const QList<Message> deleted = softDeleteMessage(list, QStringLiteral("a"), DateTime::utc(99));
        QVERIFY(deleted.first().isDeleted());
        QCOMPARE(deleted.first().content(), QStringLiteral("hi"));
        QCOMPARE(deleted.first().deletedAt(), std::optional<DateTime>(DateTime::utc(99)));

        // The older page overlaps the list at a. Unlike mergeFetched, where the fetched copy
        // replaces the current one, prependOlder keeps what is already listed, so a's text remains
        // "hi".
        const QList<Message> page{msg(QStringLiteral("o"), 1), msg(QStringLiteral("a"), 10, QStringLiteral("page copy"))};
        const QList<Message> merged = prependOlder(page, list);
        QCOMPARE(ids(merged), (QStringList{"o", "a", "b"}));
        QCOMPARE(merged[1].content(), QStringLiteral("hi"));  // the current copy wins
    }

    void typingListHasNoDuplicates()
    {
        const QStringList list{QStringLiteral("u1")};
        // Setting a user who is already typing returns the same shared list, so a repeated typing
        // event costs no copy and shows no change.
        QVERIFY(setTyping(list, QStringLiteral("u1")).isSharedWith(list));
        QCOMPARE(setTyping(list, QStringLiteral("u2")), (QStringList{"u1", "u2"}));
    }

    void reactions_data()
    {
        QTest::addColumn<QString>("start");   // "msg:emoji=count,…;" and own "msg:emoji"
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("isMe");
        QTest::addColumn<QString>("counts");  // of message m after the change, "" when it has none
        QTest::addColumn<bool>("mine");       // whether the emoji is in the user's set of m after

        QTest::newRow("first add") << "" << "👍" << true << true << "👍=1" << true;
        QTest::newRow("add keeps order") << "👍=2" << "🔥" << true << false << "👍=2,🔥=1" << false;
        // The count goes from 1 to 2 even though the mark is already the user's own: the set of
        // own reactions does not hold back the count.
        QTest::newRow("add by me when already mine") << "👍=1!" << "👍" << true << true << "👍=2" << true;
        // At zero the emoji goes, and as it was the last one, the entry of m goes too, from the
        // counts as well as from the user's own marks.
        QTest::newRow("remove to zero drops the message") << "👍=1!" << "👍" << false << true << "" << false;
        // Removing an emoji that has no count leaves the others alone and creates no zero or
        // negative entry.
        QTest::newRow("remove a missing count") << "🔥=3" << "👍" << false << false << "🔥=3" << false;
        QTest::newRow("remove without entry") << "" << "👍" << false << false << "" << false;
        // The count falls from 2 to 1, but since someone else took the reaction back, the user's
        // own mark must remain.
        QTest::newRow("another user leaves my mark") << "👍=2!" << "👍" << false << false << "👍=1" << true;
    }

    void reactions()
    {
        QFETCH(QString, start);
        QFETCH(QString, emoji);
        QFETCH(bool, added);
        QFETCH(bool, isMe);
        QFETCH(QString, counts);
        QFETCH(bool, mine);

        ReactionCounts reactions;
        OwnReactions own;
        // Each part reads "emoji=count", with a trailing "!" when the reaction is also the user's
        // own: "👍=1!" gives a count of 1 and a mark in own. Skipping empty parts matters for an
        // empty start, which must create no entry for m and would otherwise have no count to read
        // at kv[1].
        for (const QString& part : start.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool isMine = part.endsWith(QLatin1Char('!'));
            const QStringList kv = QString(part).remove(QLatin1Char('!')).split(QLatin1Char('='));
            reactions[QStringLiteral("m")].append({kv[0], kv[1].toLongLong()});
            if (isMine)
                own[QStringLiteral("m")].insert(kv[0]);
        }
        // Taken before the call so that the comparison further down can show that applyReaction
        // works on its own copy.
        const ReactionCounts before = reactions;
        const ReactionResult r = applyReaction(reactions, own, QStringLiteral("m"), emoji, added, isMe);
        QStringList written;
        for (const EmojiCount& c : r.reactions.value(QStringLiteral("m")))
            written.append(QStringLiteral("%1=%2").arg(c.emoji).arg(c.count));
        QCOMPARE(written.join(QLatin1Char(',')), counts);
        // The entry itself must be gone when no counts are left. An empty list under the key would
        // pass the text comparison above, so its absence is checked separately.
        QCOMPARE(r.reactions.contains(QStringLiteral("m")), !counts.isEmpty());
        QCOMPARE(r.myReactions.value(QStringLiteral("m")).contains(emoji), mine);
        // The same rule for the own marks: a message is either absent or has at least one emoji,
        // never an empty set.
        QVERIFY(!r.myReactions.contains(QStringLiteral("m")) || !r.myReactions[QStringLiteral("m")].isEmpty());
        QCOMPARE(reactions, before);  // the input is left alone
        // A change by another user must leave the whole map of own marks as it was, not just the
        // emoji in question.
        if (!isMe)
            QCOMPARE(r.myReactions, own);
    }

    void attachmentPatchAlwaysSetsTheStatus()
    {
        // Two attachments on one message, so the test can see that patching x leaves y untouched.
        const QList<Message> list{msg(QStringLiteral("a"), 1).copyWith({.attachments = QList<MessageAttachment>{attachment(QStringLiteral("x")), attachment(QStringLiteral("y"))}})};
        const QList<Message> patched =
            patchAttachment(list, {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("ready"), std::nullopt,
                                   QStringLiteral("image/webp"), 1200, QList<qint64>{1, 2}, QStringLiteral("voice")});
        const MessageAttachment& x = patched.first().attachments().first();
        QCOMPARE(x.status(), QStringLiteral("ready"));
        QCOMPARE(x.thumbnailKey(), std::optional<QString>(QStringLiteral("old")));
        QCOMPARE(x.contentType(), QStringLiteral("image/webp"));
        QCOMPARE(x.durationMs(), std::optional<qint64>(1200));
        QCOMPARE(x.kind(), QStringLiteral("voice"));
        QCOMPARE(patched.first().attachments().at(1), list.first().attachments().at(1));
        // With an unknown message id there is nothing to patch, and the list comes back still
        // sharing its data.
        QVERIFY(patchAttachment(list, {QStringLiteral("nope"), QStringLiteral("x"), QStringLiteral("ready")}).isSharedWith(list));
    }

    void embedPatchReplacesAndMovesToTheEnd()
    {
        const QList<Message> list{msg(QStringLiteral("a"), 1).copyWith({.embeds = QList<MessageEmbed>{embed(QStringLiteral("e1"), QStringLiteral("one")), embed(QStringLiteral("e2"), QStringLiteral("two"))}})};
        // The patched e1 is taken out and appended, so the order turns from e1, e2 into e2, e1 and
        // the size stays 2. Code that relies on an embed's index must not carry it across a patch.
        const QList<Message> patched = patchEmbed(list, embed(QStringLiteral("e1"), QStringLiteral("new")), QStringLiteral("a"));
        QCOMPARE(patched.first().embeds().size(), 2);
        QCOMPARE(patched.first().embeds().at(0).embedId(), QStringLiteral("e2"));
        QCOMPARE(patched.first().embeds().at(1).title(), std::optional<QString>(QStringLiteral("new")));
    }

    // Cache rows, the newest page and live arrivals become one list without duplicates or holes.
    void newestPageMerge_data()
    {
        QTest::addColumn<QStringList>("current");  // "id@second", "*" marks a cached one
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("expected");

        // The page shares b and c with the cache, so no gap can lie between them, and the older
        // cached a may stay in front.
        QTest::newRow("overlap keeps older cache")
            << QStringList{"*a@1", "*b@2", "*c@3"} << QStringList{"b@2", "c@3", "d@4"} << true << QStringList{"a", "b", "c", "d"};
        // No id is shared and the page is full, so unknown messages may lie between b at 2 and x
        // at 10. The cached rows are dropped so that the list does not hide that hole.
        QTest::newRow("a full page without overlap cuts the hole")
            << QStringList{"*a@1", "*b@2"} << QStringList{"x@10", "y@11"} << true << QStringList{"x", "y"};
        // The page is not full, so nothing older exists on the server; the cached a, which it does
        // not list, must go.
        QTest::newRow("a short page is the whole history")
            << QStringList{"*a@1", "*b@2"} << QStringList{"b@2", "c@3"} << false << QStringList{"b", "c"};
        // b at 2 lies inside the page's span from 1 to 3 but is missing from it, so the cached row
        // is outdated and is removed even though the lists overlap.
        QTest::newRow("deleted on the server meanwhile")
            << QStringList{"*a@1", "*b@2", "*c@3"} << QStringList{"a@1", "c@3"} << true << QStringList{"a", "c"};
        // n is not marked as cached, so its absence from the page does not mean it was deleted; it
        // keeps its place after b.
        QTest::newRow("live arrivals during the load stay")
            << QStringList{"*a@1", "n@9"} << QStringList{"a@1", "b@2"} << false << QStringList{"a", "b", "n"};
        QTest::newRow("the echo already listed is not doubled")
            << QStringList{"n@9"} << QStringList{"a@1", "n@9"} << false << QStringList{"a", "n"};
    }

    void newestPageMerge()
    {
        QFETCH(QStringList, current);
        QFETCH(QStringList, page);
        QFETCH(bool, full);
        QFETCH(QStringList, expected);
        QSet<QString> cached;
        // Turns specs such as "*a@1" into messages and, as a side effect, collects the starred ids
        // in cached. Both lists must therefore be built before mergeNewestPage gets that set.
        const auto build = [&](const QStringList& spec) {
            QList<Message> out;
            for (QString s : spec) {
                const bool isCached = s.startsWith(QLatin1Char('*'));
                s.remove(QLatin1Char('*'));
                const QStringList parts = s.split(QLatin1Char('@'));
                if (isCached)
                    cached.insert(parts[0]);
                out.append(msg(parts[0], parts[1].toLongLong()));
            }
            return out;
        };
        const QList<Message> cur = build(current);
        const QList<Message> pg = build(page);
        QCOMPARE(ids(mergeNewestPage(cur, pg, cached, full)), expected);
    }

    // The NEW divider stands at clamp(length − unread, 0, length − 1), every message counted,
    // the user's own included.
    void unreadDivider_data()
    {
        QTest::addColumn<QStringList>("authors");  // one author per message, oldest first; "me" is the user
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("expected");  // message index, empty for no divider

        const QStringList ten{"p", "me", "p", "p", "me", "p", "p", "me", "p", "p"};
        // Ten messages less 3 unread gives index 7, the first of the last three.
        QTest::newRow("3 of 10") << ten << 3 << "7";
        // 10 − 20 is −10, which is clamped to 0: with more unread than loaded, the divider goes
        // above the oldest message listed.
        QTest::newRow("20 of 10") << ten << 20 << "0";
        // Zero is a case of its own. The clamp alone would give index 9 and put a divider above
        // the newest message although nothing is unread.
        QTest::newRow("0 of 10") << ten << 0 << "";
        QTest::newRow("own message newest") << QStringList{"p", "p", "me"} << 1 << "2";
        QTest::newRow("no messages") << QStringList{} << 2 << "";
    }

    void unreadDivider()
    {
        QFETCH(QStringList, authors);
        QFETCH(int, unread);
        QFETCH(QString, expected);
        QList<Message> list;
        // The index serves as the message id, so the expected column can name a position directly.
        // The index also sets the time, which keeps the list oldest first.
        for (qsizetype i = 0; i < authors.size(); ++i)
            list.append(Message(QString::number(i), QStringLiteral("c1"), authors[i], DateTime::utc(i * 1'000'000)));
        const std::optional<QString> id = unreadDividerId(list, unread);
        // No divider is folded into an empty string to match the table; the ids here are never
        // empty, so the two cannot be confused.
        QCOMPARE(id.value_or(QString()), expected);
    }
    // The copy of a send whose answer was lost: the user's own message with its trimmed text,
    // reply target and attachments, not dated before the send (less the clocks' slack), and not
    // already the copy of another send.
    void storedCopyOfASend_data()
    {
        QTest::addColumn<QString>("change");  // what differs in the stored message
        QTest::addColumn<bool>("found");
        QTest::newRow("the same, spaces trimmed by the service") << "" << true;
        QTest::newRow("another author") << "author" << false;
        QTest::newRow("another text") << "text" << false;
        QTest::newRow("another reply target") << "reply" << false;
        QTest::newRow("no attachment") << "attachments" << false;
        QTest::newRow("claimed by another send") << "claimed" << false;
        QTest::newRow("dated within the slack before the send") << "slightlyEarlier" << true;
        QTest::newRow("dated well before the send") << "earlier" << false;
    }

    void storedCopyOfASend()
    {
        QFETCH(QString, change);
        QFETCH(bool, found);
        const qint64 sentSecond = 1000;
        // The outgoing text keeps its outer spaces while the stored one is plain "hello", so a
        // match needs trimming. The send time is in milliseconds here, whereas msg takes seconds.
        OutgoingMessage send{QStringLiteral("l1"), QStringLiteral("  hello  "), {QStringLiteral("a1")}, false,
                             QStringLiteral("r1"), OutgoingMessage::Status::Failed, {}, sentSecond * 1000};
        qint64 second = sentSecond + 1;
        // Derived from the slack constant, so the rows follow when it changes: this one lies a
        // second inside the limit, the next one a second beyond it.
        if (change == QLatin1String("slightlyEarlier"))
            second = sentSecond - storedCopySlackMs / 1000 + 1;
        if (change == QLatin1String("earlier"))
            second = sentSecond - storedCopySlackMs / 1000 - 1;
        Message stored = msg(QStringLiteral("m1"), second, change == QLatin1String("text") ? QStringLiteral("hi") : QStringLiteral("hello"));
        stored = stored.copyWith({.replyToId = change == QLatin1String("reply") ? QStringLiteral("r2") : QStringLiteral("r1")});
        if (change != QLatin1String("attachments"))
            stored = stored.copyWith({.attachments = QList<MessageAttachment>{attachment(QStringLiteral("a1"))}});
        // The message in front has another text, no reply target and no attachment, so a match
        // must pick m1 by its content and not take whatever comes first.
        const QList<Message> list{msg(QStringLiteral("m0"), second - 1, QStringLiteral("older")), stored};
        // The author is varied on the asking side: the stored message stays by u1 and the search
        // is made for u2. Each failing row breaks one condition while the rest still hold, so it
        // shows that this condition counts.
        const QString author = change == QLatin1String("author") ? QStringLiteral("u2") : QStringLiteral("u1");
        const QSet<QString> claimed = change == QLatin1String("claimed") ? QSet<QString>{QStringLiteral("m1")} : QSet<QString>{};
        const std::optional<Message> copy = storedCopyOf(list, send, author, claimed);
        QCOMPARE(copy.has_value(), found);
        if (found)
            QCOMPARE(copy->messageId(), QStringLiteral("m1"));
    }
};

// Starts the tests with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(ConversationReducersTest)
#include "ConversationReducersTest.moc"
