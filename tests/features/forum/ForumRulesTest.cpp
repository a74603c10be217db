// The forum's pure rules as tables: votes, reactions and their rollbacks, the read mark and the
// first-unread marker, partial post updates, and the board's values.
#include "ForumTestData.h"

#include "features/forum/BoardValues.h"
#include "features/forum/ForumRules.h"
#include "l10n/Catalogue.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using namespace ch;
using namespace ch::forum;
using namespace ch::test;

namespace {

// Reads the "up/down/score/mine" notation of the tables. All four fields must be present because
// they are taken by index. A minus sign is part of its field, so "3/2/1/-1" gives an own vote of
// -1.
VoteTally tally(const QString& text)
{
    const QStringList p = text.split(u'/');
    return {p[0].toLongLong(), p[1].toLongLong(), p[2].toLongLong(), p[3].toLongLong()};
}

// The inverse of tally(), so votes are compared as text and a failing row prints both tallies in
// the notation of its table.
QString text(const VoteTally& t)
{
    return QStringLiteral("%1/%2/%3/%4").arg(t.upvotes).arg(t.downvotes).arg(t.score).arg(t.myVote);
}

QList<ForumComment> comments(const QString& ids)
{
    QList<ForumComment> out;
    // Skipping empty parts makes "" an empty list; without it the "nothing loaded" row would hold
    // one comment with an empty id.
    for (const QString& id : ids.split(u' ', Qt::SkipEmptyParts))
        out.append(comment(id));
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner ending in _data runs once per
// row of that table, and a row that fails does not keep the later rows from running.
class ForumRulesTest : public QObject {
    Q_OBJECT

private slots:
    void votes_data()
    {
        QTest::addColumn<QString>("before");  // up/down/score/mine
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("after");
        QTest::newRow("up from none") << "3/1/2/0" << 1 << "4/1/3/1";
        QTest::newRow("down from none") << "3/1/2/0" << -1 << "3/2/1/-1";
        // Repeating the vote already held takes it back: with mine at 1, another 1 lowers the up
        // count from 3 to 2 and leaves mine at 0. The value 0 in the withdraw rows reaches the
        // same result directly.
        QTest::newRow("up again withdraws") << "3/1/2/1" << 1 << "2/1/1/0";
        // Changing sides moves both counters: up goes from 3 to 2, down from 1 to 2, and the score
        // becomes 2 - 2 = 0.
        QTest::newRow("up turned down") << "3/1/2/1" << -1 << "2/2/0/-1";
        QTest::newRow("down turned up") << "3/1/2/-1" << 1 << "4/0/4/1";
        QTest::newRow("withdraw up") << "3/1/2/1" << 0 << "2/1/1/0";
        QTest::newRow("withdraw down") << "3/1/2/-1" << 0 << "3/0/3/0";
        // The incoming score of 99 has no influence; the result is 4 - 1 = 3.
        QTest::newRow("score recomputed from the counters") << "3/1/99/0" << 1 << "4/1/3/1";
    }
    void votes()
    {
        QFETCH(QString, before);
        QFETCH(int, value);
        QFETCH(QString, after);
        QCOMPARE(text(applyVote(tally(before), value)), after);
    }

    // A rollback has two parts. The own vote goes back to the snapshot in both rows, while the
    // counters go back only if no event has set them since.
    void voteRollback_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("countedMeanwhile");
        QTest::addColumn<QString>("after");
        // The snapshot is 3/1/2/0; the current tally holds the local up vote or an event's counters.
        QTest::newRow("back to the snapshot") << "4/1/3/1" << false << "3/1/2/0";
        // Someone else's vote arrived while the request ran: the server's counters stay.
        QTest::newRow("counters from an event stay") << "4/1/3/1" << true << "4/1/3/0";
    }
    void voteRollback()
    {
        QFETCH(QString, current);
        QFETCH(bool, countedMeanwhile);
        QFETCH(QString, after);
        QCOMPARE(text(rollbackVote(tally(current), tally("3/1/2/0"), countedMeanwhile)), after);
    }

    // In the described form each reaction is a space, the emoji and its count, with a star when
    // the own account takes part. A new reaction goes behind the existing ones.
    void ownReactionToggle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("new entry") << R"([{"emoji":"🔥","count":1}])" << " 🔥1 👍1*";
        QTest::newRow("one more") << R"([{"emoji":"👍","count":2}])" << " 👍3*";
        QTest::newRow("one less") << R"([{"emoji":"👍","count":2,"me":true}])" << " 👍1";
        // The count drops from 1 to 0, and an entry at zero is removed rather than kept, so the
        // description is empty.
        QTest::newRow("only mine: gone") << R"([{"emoji":"👍","count":1,"me":true}])" << "";
    }
    void ownReactionToggle()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(describe(toggleOwnReaction(reactions(before), QStringLiteral("👍"))), after);
    }

    void customEmojiToggleHasNoIdLocally()
    {
        const QList<MessageReaction> out = toggleOwnReaction({}, QStringLiteral(":corvid:"));
        // The size check comes first because QCOMPARE leaves the function on failure, which keeps
        // out[0] from being reached on an empty list.
        QCOMPARE(out.size(), 1);
        QVERIFY(!out[0].emojiId());
    }

    // The count of an event is a total, not a difference: 2 becomes 5 even though the event is a
    // removal. The adding flag matters only for an emoji not yet listed, where it decides whether
    // an entry is made.
    void reactionEvents_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("after");
        const char* mine = R"([{"emoji":"👍","count":2,"me":true}])";
        QTest::newRow("count set, own flag kept") << mine << 5 << false << " 👍5*";
        QTest::newRow("new entry on add") << "[]" << 2 << true << " 👍2";
        QTest::newRow("unlisted on remove: nothing") << "[]" << 2 << false << "";
        // A total of zero wins over the adding flag and over the own flag: the entry goes.
        QTest::newRow("zero removes") << mine << 0 << true << "";
        QTest::newRow("zero of unlisted: nothing") << "[]" << 0 << false << "";
    }
    void reactionEvents()
    {
        QFETCH(QString, before);
        QFETCH(int, count);
        QFETCH(bool, adding);
        QFETCH(QString, after);
        QCOMPARE(describe(applyReactionCount(reactions(before), QStringLiteral("👍"), count, adding)), after);
    }

    // Only the toggled emoji is rolled back, not the whole list, so changes to other emoji since
    // the snapshot survive.
    void reactionRollback_data()
    {
        QTest::addColumn<QString>("snapshot");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("countedMeanwhile");
        QTest::addColumn<QString>("after");
        QTest::newRow("an added entry goes") << R"([{"emoji":"🔥","count":1}])" << R"([{"emoji":"🔥","count":1},{"emoji":"👍","count":1,"me":true}])"
                                             << false << " 🔥1";
        QTest::newRow("a removed entry comes back") << R"([{"emoji":"👍","count":1,"me":true}])" << "[]" << false << " 👍1*";
        // The snapshot has one reaction without the own account, the current state two with it.
        // The event's total of 2 stays and only the own flag is taken from the snapshot, hence no
        // star.
        QTest::newRow("an event's count stays, own flag back") << R"([{"emoji":"👍","count":1}])" << R"([{"emoji":"👍","count":2,"me":true}])"
                                                               << true << " 👍2";
        QTest::newRow("other emoji changed meanwhile stay") << "[]" << R"([{"emoji":"👍","count":1,"me":true},{"emoji":"🔥","count":4}])"
                                                            << false << " 🔥4";
    }
    void reactionRollback()
    {
        QFETCH(QString, snapshot);
        QFETCH(QString, current);
        QFETCH(bool, countedMeanwhile);
        QFETCH(QString, after);
        QCOMPARE(describe(rollbackReaction(reactions(current), reactions(snapshot), QStringLiteral("👍"), countedMeanwhile)), after);
    }

    void firstUnread_data()
    {
        QTest::addColumn<QString>("mark");  // "-": none
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("first");  // "-": none
        QTest::newRow("nothing loaded") << "a1" << "" << "-";
        QTest::newRow("nothing read") << "-" << "a1 a2" << "a1";
        QTest::newRow("empty mark counts as none") << "" << "a1 a2" << "a1";
        QTest::newRow("after the loaded mark") << "a2" << "a1 a2 a3" << "a3";
        QTest::newRow("all read") << "a3" << "a1 a2 a3" << "-";
        // The mark a15 is not among the loaded comments, so its place is found by comparing ids:
        // a10 lies before it and a20 is the first one after it.
        QTest::newRow("mark not loaded: first later id") << "a15" << "a10 a20 a30" << "a20";
        // Ids of digits compare by value: 10 comes after 9.
        QTest::newRow("numeric ids by value") << "9" << "8 10 11" << "10";
        // No loaded id comes after z9, so everything on the page counts as read.
        QTest::newRow("mark beyond the page") << "z9" << "a1 a2" << "-";
    }
    void firstUnread()
    {
        QFETCH(QString, mark);
        QFETCH(QString, comments);
        QFETCH(QString, first);
        // The fetched variable hides the helper of the same name, so the call needs the leading
        // colons. The dash stands for a missing mark because the empty string is a case of its own
        // in the table.
        const auto result = firstUnreadCommentId(mark == u"-" ? std::nullopt : std::optional(mark), ::comments(comments));
        QCOMPARE(result.value_or(QStringLiteral("-")), first);
    }

    void readMarkNeverGoesBack_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("advances");
        QTest::newRow("no mark yet") << "-" << "a2" << true;
        QTest::newRow("forward") << "a1" << "a2" << true;
        QTest::newRow("same") << "a2" << "a2" << false;
        // The mark a9 is not in the loaded page "a1 a2", yet a2 still must not replace it, or
        // comments already read would turn unread again.
        QTest::newRow("the first page of a thread read further") << "a9" << "a2" << false;
    }
    void readMarkNeverGoesBack()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, advances);
        QCOMPARE(readMarkAdvances(from == u"-" ? std::nullopt : std::optional(from), to, ::comments("a1 a2")), advances);
    }

    // Absent, null and empty are different inputs: an absent field keeps its value, a null status
    // clears it, and an empty category id clears the category. Every row starts from the same
    // post, built in postUpdate().
    void postUpdate_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("after");  // "error": the update does not read
        const int list = int(PostUpdateScope::List);
        const int thread = int(PostUpdateScope::Thread);
        QTest::newRow("status null clears") << list << R"({"status":null})" << "p1 priority=low category=k1 unread=1";
        QTest::newRow("status absent stays") << list << R"({"priority":"high"})" << "p1 status=open priority=high category=k1 unread=1";
        QTest::newRow("title null stays") << list << R"({"title":null})" << "p1 status=open priority=low category=k1 unread=1";
        QTest::newRow("empty category clears") << list << R"({"category_id":""})" << "p1 status=open priority=low unread=1";
        QTest::newRow("assignee set") << list << R"({"assignee_id":"u-b","pinned":true})"
                                      << "p1 status=open priority=low assignee=u-b category=k1 pinned=1 unread=1";
        // The thread scope takes the vote counters, giving 4/0/4 with the own vote still 0, and
        // the post stays unread although the update says otherwise.
        QTest::newRow("own vote and read marks never taken") << thread << R"({"my_vote":1,"unread":false,"upvotes":4,"score":4})"
                                                             << "p1 status=open priority=low category=k1 unread=1 votes=4/0/4/0";
        QTest::newRow("list ignores counters") << list << R"({"upvotes":4,"comment_count":9})"
                                               << "p1 status=open priority=low category=k1 unread=1";
        QTest::newRow("wrong kind") << list << R"({"pinned":"yes"})" << "error";
        QTest::newRow("bad date") << list << R"({"last_activity_at":"soon"})" << "error";
    }
    void postUpdate()
    {
        QFETCH(int, scope);
        QFETCH(QString, data);
        QFETCH(QString, after);
        const ForumPost before = post(QStringLiteral("p1"), R"({"status":"open","priority":"low","category_id":"k1","unread":true})");
        QString result;
        // An update that does not read makes patchPost() throw. Turning the exception into the
        // word "error" lets good and bad updates share one expected column.
        try {
            result = describe(patchPost(before, QJsonDocument::fromJson(data.toUtf8()).object(), PostUpdateScope(scope)));
        } catch (const std::exception&) {
            result = QStringLiteral("error");
        }
        QCOMPARE(result, after);
    }

    void reorderTouchesOnlyItsCategory()
    {
        const QList<ForumPost> posts{post("p1", R"({"category_id":"k1"})"), post("p2"), post("p3", R"({"category_id":"k1"})")};
        // A position is the index in the given id list, counting ids that are skipped: p2 is
        // outside k1 and gets none, but p1 still lands on 2. For the repeated p3 the last index,
        // 3, wins over 0. The posts themselves keep their order in the list.
        QCOMPARE(describeAll(applyReorder(posts, QStringLiteral("k1"), {"p3", "p2", "p1", "p3"})),
                 QStringList({"p1 category=k1 pos=2", "p2", "p3 category=k1 pos=3"}));
        // No category means the posts without one, so only p2 is touched.
        QCOMPARE(describeAll(applyReorder(posts, std::nullopt, {"p2"})), QStringList({"p1 category=k1", "p2 pos=0", "p3 category=k1"}));
        QCOMPARE(applyReorder(posts, std::nullopt, {}), posts);
    }

    void boardValues_data()
    {
        QTest::addColumn<bool>("status");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::addColumn<uint>("color");
        QTest::newRow("open") << true << "open" << "Open" << "Offen" << 0xFF7C4DFFu;
        QTest::newRow("in progress") << true << "in_progress" << "In Progress" << "In Bearbeitung" << 0xFFFFB74Du;
        QTest::newRow("resolved") << true << "resolved" << "Resolved" << "Gelöst" << 0xFF00E676u;
        QTest::newRow("closed") << true << "closed" << "Closed" << "Geschlossen" << 0xFF72767Du;
        QTest::newRow("wontfix") << true << "wontfix" << "Won't Fix" << "Wird nicht behoben" << 0xFF72767Du;
        QTest::newRow("unknown status as itself") << true << "archived" << "archived" << "archived" << 0xFF72767Du;
        // The English label looks the same as for "open", but the untranslated German label and
        // the fallback colour show that the value was not recognised.
        QTest::newRow("case counts") << true << "Open" << "Open" << "Open" << 0xFF72767Du;
        QTest::newRow("low") << false << "low" << "Low" << "Niedrig" << 0xFF72767Du;
        QTest::newRow("medium") << false << "medium" << "Medium" << "Mittel" << 0xFF7C4DFFu;
        QTest::newRow("high") << false << "high" << "High" << "Hoch" << 0xFFFFB74Du;
        QTest::newRow("critical") << false << "critical" << "Critical" << "Kritisch" << 0xFFED4245u;
        QTest::newRow("unknown priority as itself") << false << "urgent" << "urgent" << "urgent" << 0xFF72767Du;
    }
    void boardValues()
    {
        QFETCH(bool, status);
        QFETCH(QString, wire);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QFETCH(uint, color);
        // A lambda, because the label has to be looked up twice: once without a translator, which
        // gives the English text, and once with the German one installed.
        auto label = [&] { return status ? boardStatusLabel(wire) : boardPriorityLabel(wire); };
        QCOMPARE(label(), english);
        QCOMPARE(status ? boardStatusColor(wire) : boardPriorityColor(wire), quint32(color));
        QTranslator de;
        QVERIFY(de.load(l10n::catalogueFile(u"de")));
        QCoreApplication::installTranslator(&de);
        const QString translated = label();
        // The translator applies to the whole application, so it is removed before the comparison,
        // which leaves the function when it fails.
        QCoreApplication::removeTranslator(&de);
        QCOMPARE(translated, german);
    }

    void boardOrders()
    {
        // The comparison covers the sequence as well as the members, so reordering the values
        // fails here too.
        QCOMPARE(boardStatuses(), QStringList({"open", "in_progress", "resolved", "closed", "wontfix"}));
        QCOMPARE(boardPriorities(), QStringList({"low", "medium", "high", "critical"}));
    }
};

// Supplies main() with a QCoreApplication, which installing a translator relies on, and needs no
// display. The moc include after it is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(ForumRulesTest)
#include "ForumRulesTest.moc"
