// The forum screens' view models against the local service: the board's grouped rows, collapse and
// filters; a thread's instant vote, a comment, a moderator's lock and what a member may do then.
#include "ForumTestData.h"

#include "features/conversation/ConversationHarness.h"
#include "features/forum/ForumChannelModel.h"
#include "features/forum/ForumProviders.h"
#include "features/forum/ForumThreadModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;

// Each row as kind:title (threads) or kind:label/count (headers).
QStringList describe(const KeyedListModel& rows)
{
    QStringList out;
    for (int i = 0; i < rows.rowCountValue(); ++i) {
        const QString kind = rows.get(i, QStringLiteral("kind")).toString();
        if (kind == u"post")
            out.append(rows.get(i, QStringLiteral("title")).toString());
        else if (kind == u"header")
            out.append(QStringLiteral("[%1 %2]").arg(rows.get(i, QStringLiteral("sectionLabel")).toString(),
                                                     rows.get(i, QStringLiteral("sectionCount")).toString()));
        else
            out.append(u'<' + kind + u'>');
    }
    return out;
}

} // namespace

class ForumViewModelsTest : public QObject {
    Q_OBJECT

private slots:
    void boardRowsGroupCollapseAndFilter()
    {
        DevServiceFixture service;
        const QString serverId = service.serverNamed(QStringLiteral("Rookery Workshop")).serverId;
        const QString board = service.channelOf(QStringLiteral("Rookery Workshop"), QStringLiteral("tasks"));
        Client demo(service, QStringLiteral("demo"), serverId);
        ForumChannelModel model(*demo.container);
        model.setChannelType(QStringLiteral("board"));
        model.setServerId(serverId);
        model.setChannelId(board);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading() && model.rows()->rowCountValue() == 7, waitMs);
        const QStringList all = describe(*model.rows());
        QCOMPARE(all.value(0), QStringLiteral("[🐞 Bugs 2]"));
        QCOMPARE(all.value(3), QStringLiteral("[✨ Features 1]"));
        QCOMPARE(model.rows()->get(1, QStringLiteral("statusLabel")).toString(), QStringLiteral("Resolved"));
        QVERIFY(model.hasTags());
        QCOMPARE(model.tags()->get(0, QStringLiteral("label")).toString(), QStringLiteral("All"));

        // A collapsed section keeps its header and count, and hides its threads.
        const QString bugs = model.rows()->get(0, QStringLiteral("categoryId")).toString();
        model.toggleCollapsed(bugs);
        QCOMPARE(describe(*model.rows()).mid(0, 2), QStringList({"[🐞 Bugs 2]", "[✨ Features 1]"}));
        QCOMPARE(model.rows()->rowCountValue(), 5);
        model.toggleCollapsed(bugs);
        QCOMPARE(describe(*model.rows()), all);

        // One status filter counts one; the list reloads with only open threads.
        model.toggleStatus(QStringLiteral("open"));
        QCOMPARE(model.activeFilterCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading() && model.rows()->rowCountValue() == 5, waitMs);
        for (int i = 0; i < model.rows()->rowCountValue(); ++i) {
            if (model.rows()->get(i, QStringLiteral("kind")).toString() == u"post")
                QCOMPARE(model.rows()->get(i, QStringLiteral("statusLabel")).toString(), QStringLiteral("Open"));
        }
        model.togglePriority(QStringLiteral("low"));
        QCOMPARE(model.activeFilterCount(), 2);
        model.clearFilters();
        QCOMPARE(model.activeFilterCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading() && describe(*model.rows()) == all, waitMs);

        // The same board as a forum channel shows no board badges.
        model.setChannelType(QStringLiteral("forum"));
        QCOMPARE(model.rows()->get(1, QStringLiteral("statusLabel")).toString(), QString());
    }

    void threadVoteCommentLockAndMemberActions()
    {
        DevServiceFixture service;
        const QString serverId = service.serverNamed(QStringLiteral("Rookery Workshop")).serverId;
        const QString board = service.channelOf(QStringLiteral("Rookery Workshop"), QStringLiteral("tasks"));
        Client demo(service, QStringLiteral("demo"), serverId);
        Client chough(service, QStringLiteral("chough"), serverId);
        ForumNewPost fresh;
        fresh.title = QStringLiteral("<b>Bold</b> title");
        const auto created = runToEnd(demo.container->read(apiClientProvider)->forum()->createPost(board, fresh));
        QVERIFY(created.ok());
        const QString postId = created.value->postId();

        ForumThreadModel mine(*demo.container);
        mine.setProperty("channelId", board);
        mine.setProperty("channelType", QStringLiteral("board"));
        mine.setServerId(serverId);
        mine.setPostId(postId);
        QTRY_VERIFY_WITH_TIMEOUT(mine.loaded() && !mine.isLoading(), waitMs);
        QCOMPARE(mine.post().value(QStringLiteral("title")).toString(), QStringLiteral("<b>Bold</b> title"));

        // The vote shows before the server answers, and goes back when the server refuses it.
        devservice::Fault slow{"PUT", QStringLiteral("/api/v1/posts/*/vote"), {}, 1, 1500, false, std::nullopt};
        slow.reply = devservice::Reply::error(500, QStringLiteral("no"), QStringLiteral("no"));
        service.control().injectFault(slow);
        mine.votePost(1);
        QTRY_COMPARE_WITH_TIMEOUT(mine.post().value(QStringLiteral("score")).toInt(), 1, 500);
        QCOMPARE(mine.post().value(QStringLiteral("myVote")).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(mine.post().value(QStringLiteral("myVote")).toInt(), 0, waitMs);
        QCOMPARE(mine.post().value(QStringLiteral("score")).toInt(), 0);
        mine.votePost(1);
        QTRY_COMPARE_WITH_TIMEOUT(mine.post().value(QStringLiteral("score")).toInt(), 1, waitMs);

        QSignalSpy commented(&mine, &ForumThreadModel::commented);
        mine.submitComment(QStringLiteral("  first  "), {});
        mine.submitComment(QStringLiteral("second, while the first is on its way"), {});
        QTRY_COMPARE_WITH_TIMEOUT(commented.size(), 1, waitMs);
        QTest::qWait(200);
        QCOMPARE(mine.comments()->rowCountValue(), 1);
        QCOMPARE(mine.comments()->get(0, QStringLiteral("content")).toString(), QStringLiteral("first"));

        // This harness gives the client no server list, so its permission bits stay 0 and the
        // author's own entry is all the menu offers (editing in place has no view yet). The
        // server still lets the owner lock; the lock reaches the member's screen, where a
        // comment is refused with the permission text and no action is offered.
        QCOMPARE(mine.actions().size(), 1);
        QCOMPARE(mine.actions().at(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("delete"));
        mine.runAction(QStringLiteral("lock"));
        // The member's screen loads after the service has the lock: it hears no event for a
        // channel its client has not subscribed.
        const auto lockReceived = [&] {
            for (const devservice::JournalEntry& entry : service.control().journal())
                if (entry.method != "GET" && entry.path.contains(postId) && entry.body.contains("locked"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(lockReceived(), waitMs);
        ForumThreadModel theirs(*chough.container);
        theirs.setProperty("channelType", QStringLiteral("board"));
        theirs.setServerId(serverId);
        theirs.setPostId(postId);
        QTRY_VERIFY_WITH_TIMEOUT(theirs.loaded() && theirs.post().value(QStringLiteral("locked")).toBool(), waitMs);
        QVERIFY(theirs.actions().isEmpty());
        QSignalSpy failed(&theirs, &ForumThreadModel::failed);
        theirs.submitComment(QStringLiteral("me too"), {});
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, waitMs);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("You don't have permission to comment on this post."));

        // Deleting ends in `deleted`.
        QSignalSpy deleted(&mine, &ForumThreadModel::deleted);
        mine.deleteThread();
        QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, waitMs);
    }
};

QTEST_MAIN(ForumViewModelsTest)
#include "ForumViewModelsTest.moc"
