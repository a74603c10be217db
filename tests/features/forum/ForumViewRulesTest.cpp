// What the forum views decide: the entries of a thread's actions menu by role, channel type and
// status, and how the grouped list sorts threads into category sections.
#include "ForumTestData.h"

#include "features/forum/ForumGrouping.h"
#include "features/forum/ThreadActions.h"
#include "l10n/Catalogue.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using namespace ch;
using namespace ch::test;

namespace {

// Only the id and position vary between the test categories, since those are what the grouping
// rows depend on. The value goes through fromJson, so the keys here must stay the ones the parser
// reads.
ForumCategory category(const QString& id, qint64 position)
{
    return ForumCategory::fromJson(QJsonObject{{QStringLiteral("category_id"), id},
                                               {QStringLiteral("channel_id"), QStringLiteral("c1")},
                                               {QStringLiteral("name"), QStringLiteral("Cat ") + id},
                                               {QStringLiteral("position"), position}});
}

// Keeps the order threadActions returned, so a comparison with the expected string checks the
// menu's order as well as its entries.
QString values(const QList<ThreadAction>& actions)
{
    QStringList out;
    for (const ThreadAction& a : actions)
        out.append(a.value);
    return out.join(u' ');
}

} // namespace

// Qt Test pairs each table slot with the test of the same name plus _data and runs the test once
// per row, so the names must change together.
class ForumViewRulesTest : public QObject {
    Q_OBJECT
private slots:
    void actionsByRoleTypeAndStatus_data()
    {
        // Each row must stream its values in this column order and with these exact types, and
        // QFETCH below must name the same types.
        QTest::addColumn<bool>("author");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("board");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("expected");
        // An empty status stands for a thread without one; the test body turns it into nullopt.
        const QString none;
        QTest::newRow("author, board, no manage") << true << false << true << none << "edit delete";
        QTest::newRow("author, forum, no manage") << true << false << false << none << "edit delete";
        QTest::newRow("member on a forum") << false << false << false << none << "report";
        QTest::newRow("member on a board") << false << false << true << "open" << "report";
        QTest::newRow("manager on a forum") << false << true << false << none << "lock pin report delete";
        QTest::newRow("manager who wrote it, forum") << true << true << false << none << "edit lock pin delete";
        // Without a status, close, resolve and reject are all offered, the same menu as for
        // in_progress in the next row.
        QTest::newRow("manager, board, no status")
            << false << true << true << none << "lock pin assign close resolve reject priority tags report delete";
        QTest::newRow("manager, board, in progress")
            << false << true << true << "in_progress" << "lock pin assign close resolve reject priority tags report delete";
        // Closed swaps close for reopen and leaves resolve and reject in place.
        QTest::newRow("manager, board, closed")
            << false << true << true << "closed" << "lock pin assign reopen resolve reject priority tags report delete";
        // Resolved drops resolve but still offers close, not reopen.
        QTest::newRow("manager, board, resolved")
            << false << true << true << "resolved" << "lock pin assign close reject priority tags report delete";
        // For wontfix the entry that goes is reject, the action that leads to that status.
        QTest::newRow("manager, board, wontfix")
            << false << true << true << "wontfix" << "lock pin assign close resolve priority tags report delete";
        // Being the author as well adds edit at the front and removes report, while the closed
        // status still brings reopen.
        QTest::newRow("manager who wrote it, board, closed")
            << true << true << true << "closed" << "edit lock pin assign reopen resolve reject priority tags delete";
    }
    void actionsByRoleTypeAndStatus()
    {
        QFETCH(bool, author);
        QFETCH(bool, manager);
        QFETCH(bool, board);
        QFETCH(QString, status);
        QFETCH(QString, expected);
        // The last two flags are the thread's locked and pinned state, which these rows keep off;
        // the label test below turns both on.
        ThreadActionContext c{author, manager, board,
                              status.isEmpty() ? std::nullopt : std::optional<QString>(status), false, false};
        QCOMPARE(values(threadActions(c)), expected);
    }

    // The labels follow the thread's state and the user's language; warnings carry their colour.
    void labelsFollowStateAndLanguage()
    {
        // This context yields "lock pin assign reopen resolve reject priority tags report delete",
        // so index 0 is lock, 1 is pin, 3 is reopen, 5 is reject and the last is delete. A new
        // entry in the menu shifts the indexes used below.
        ThreadActionContext c{false, true, true, QStringLiteral("closed"), true, true};
        QList<ThreadAction> a = threadActions(c);
        QCOMPARE(a.at(0).label, QStringLiteral("Unlock thread"));
        QCOMPARE(a.at(1).label, QStringLiteral("Unpin"));
        QCOMPARE(a.at(3).label, QStringLiteral("Reopen"));
        QCOMPARE(a.at(5).color, 0xFFFFB74Du);
        QCOMPARE(a.last().color, 0xFFED4245u);

        QTranslator german;
        QVERIFY(german.load(l10n::catalogueFile(u"de")));
        QCoreApplication::installTranslator(&german);
        // The labels are looked up while the list is built, so it has to be built again once the
        // translator is installed.
        a = threadActions(c);
        // Removed before the comparisons, because a failing QCOMPARE returns from the test at
        // once. The labels in the list are finished strings and stay German.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(a.at(0).label, QStringLiteral("Thread entsperren"));
        QCOMPARE(a.at(1).label, QStringLiteral("Lösen"));
        QCOMPARE(a.at(3).label, QStringLiteral("Wieder öffnen"));
        QCOMPARE(a.at(5).label, QStringLiteral("Ablehnen (Wird nicht behoben)"));
        QCOMPARE(a.last().label, QStringLiteral("Thread löschen"));
    }

    void grouping_data()
    {
        QTest::addColumn<QString>("posts");  // id:category, "-" for none
        QTest::addColumn<QString>("expected");
        // Categories a (position 2), b (0), c (1), d (1).
        QTest::newRow("by position, equal positions in store order")
            << "p1:a p2:b p3:c p4:d" << "b[p2] c[p3] d[p4] a[p1]";
        // All four sections appear although only c has a thread, in position order: b, c, d, a.
        QTest::newRow("empty categories keep their sections") << "p1:c" << "b[] c[p1] d[] a[]";
        QTest::newRow("uncategorised and unknown go last, in store order")
            << "p1:- p2:a p3:gone p4:a" << "b[] c[] d[] a[p2 p4] -[p1 p3]";
    }
    void grouping()
    {
        QFETCH(QString, posts);
        QFETCH(QString, expected);
        QList<ForumPost> list;
        // Every item needs its colon, as p[1] is read without a check. A "-" makes a post with no
        // category_id at all, while "gone" makes one whose id matches no category.
        for (const QString& item : posts.split(u' ')) {
            const QStringList p = item.split(u':');
            list.append(p[1] == u"-" ? post(p[0]) : post(p[0], QStringLiteral("{\"category_id\":\"%1\"}").arg(p[1])));
        }
        // Listed out of position order on purpose of the check: 2, 0, 1, 1 must come out as b, c,
        // d, a, with c before d because equal positions keep this order.
        const QList<ForumCategory> categories{category(QStringLiteral("a"), 2), category(QStringLiteral("b"), 0),
                                              category(QStringLiteral("c"), 1), category(QStringLiteral("d"), 1)};
        QStringList out;
        // A section without a category prints as "-", so p2 and p4 in a, then p1 and p3 in none,
        // give "a[p2 p4] -[p1 p3]".
        for (const forum::CategorySection& s : forum::groupPostsByCategory(list, categories)) {
            QStringList ids;
            for (const ForumPost& p : s.posts)
                ids.append(p.postId());
            out.append((s.category ? s.category->categoryId() : QStringLiteral("-")) + u'[' + ids.join(u' ') + u']');
        }
        QCOMPARE(out.join(u' '), expected);
    }
};

// The guiless main creates a QCoreApplication, which installTranslator needs, and requires no
// display.
QTEST_GUILESS_MAIN(ForumViewRulesTest)
#include "ForumViewRulesTest.moc"
