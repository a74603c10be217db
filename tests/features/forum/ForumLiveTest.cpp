// Two accounts on two clients against the local service, as the app assembles them: each sees the
// other's new thread, comment, vote and status change live in its forum stores.
#include "ForumTestData.h"

#include "features/conversation/ConversationHarness.h"
#include "features/forum/ForumProviders.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;

// Connects the client's gateway and subscribes the board, as the channel list does.
bool follow(Client& client, const QString& channelId)
{
    const bool up = QTest::qWaitFor([&] {
        auto cs = client.container->read(activeCsGatewayClientProvider);
        return cs && cs->state() == GatewayConnectionState::connected && cs->sessionId();
    }, waitMs);
    if (up) {
        client.container->read(activeCsGatewayClientProvider)->subscribe(channelId, std::nullopt);
        QTest::qWait(100);  // the SUBSCRIBE frame reaches the service
    }
    return up;
}

} // namespace

class ForumLiveTest : public QObject {
    Q_OBJECT

private slots:
    void twoAccountsSeeEachOther()
    {
        DevServiceFixture service;
        const QString serverId = service.serverNamed(QStringLiteral("Rookery Workshop")).serverId;
        const QString board = service.channelOf(QStringLiteral("Rookery Workshop"), QStringLiteral("tasks"));
        Client demo(service, QStringLiteral("demo"), serverId);
        Client chough(service, QStringLiteral("chough"), serverId);
        QVERIFY(follow(demo, board));
        QVERIFY(follow(chough, board));
        const ForumKey key{board, serverId};
        for (Client* c : {&demo, &chough})
            c->keep.push_back(c->container->listen(forumProvider(key), [](const auto*, const auto&) {}));
        auto list = [&](Client& c) -> const ForumState& { return c.container->read(forumProvider(key)); };
        QTRY_VERIFY_WITH_TIMEOUT(list(chough).posts.size() == 5 && !list(chough).isLoading, waitMs);
        // The demo board: every status, assignees, categories and comments.
        QStringList seen;
        for (const ForumPost& p : list(chough).posts)
            seen.append(p.status().value_or(QString()) + (p.assigneeId() ? "@" : "") + (p.categoryId() ? "#" : "")
                        + QString::number(p.commentCount()));
        QCOMPARE(seen, QStringList({"open0", "wontfix0", "resolved@#2", "open#1", "in_progress@#2"}));

        // Demo opens a thread: it comes first in Chough's list.
        ForumNewPost fresh;
        fresh.title = QStringLiteral("The rail forgets its folders");
        fresh.body = QStringLiteral("After a restart.");
        fresh.priority = QStringLiteral("high");
        const auto created = runToEnd(demo.container->read(apiClientProvider)->forum()->createPost(board, fresh));
        QVERIFY(created.ok());
        const QString postId = created.value->postId();
        QTRY_COMPARE_WITH_TIMEOUT(list(chough).posts.value(0).postId(), postId, waitMs);
        QCOMPARE(list(chough).posts.size(), 6);

        // Both open it; Chough comments, Demo votes and moves it on.
        for (Client* c : {&demo, &chough})
            c->keep.push_back(c->container->listen(forumPostProvider(postId), [](const auto*, const auto&) {}));
        auto thread = [&](Client& c) -> const ForumPostState& { return c.container->read(forumPostProvider(postId)); };
        QTRY_VERIFY_WITH_TIMEOUT(thread(demo).post && thread(chough).post, waitMs);
        ForumPostNotifier& choughThread = chough.container->read(forumPostProvider(postId).notifier());
        const auto comment = runToEnd(choughThread.createComment(QStringLiteral("Same here"), {}));
        QVERIFY(comment.ok() && *comment.value);
        QTRY_COMPARE_WITH_TIMEOUT(describeAll(thread(demo).comments), QStringList{comment.value->value().commentId() + ":Same here"}, waitMs);
        QCOMPARE(thread(chough).comments.size(), 1);  // the answer and the echo count once
        QCOMPARE(thread(chough).post->commentCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(list(demo).posts.value(0).unreadCommentCount(), 1, waitMs);

        ForumPostNotifier& demoThread = demo.container->read(forumPostProvider(postId).notifier());
        QVERIFY(runToEnd(demoThread.votePost(1)).ok());
        QCOMPARE(thread(demo).post->myVote(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(thread(chough).post->upvotes(), 1, waitMs);
        QCOMPARE(thread(chough).post->myVote(), 0);  // a broadcast never carries the other's vote

        ForumPostChange status;
        status.status = QStringLiteral("in_progress");
        const auto moved = runToEnd(demoThread.moderatePost(status));
        QVERIFY(moved.ok() && *moved.value);
        QTRY_COMPARE_WITH_TIMEOUT(thread(chough).post->status(), std::optional<QString>("in_progress"), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(list(chough).posts.value(0).status(), std::optional<QString>("in_progress"), waitMs);
        QCOMPARE(thread(chough).post->upvotes(), 1);
        QCOMPARE(thread(chough).post->myVote(), 0);
        QCOMPARE(thread(chough).comments.size(), 1);
    }
};

QTEST_GUILESS_MAIN(ForumLiveTest)
#include "ForumLiveTest.moc"
