// The thread store against a scripted forum area and a gateway fed by the test: loading with
// comment pages, the read mark and the new-comments marker, every event on an open thread, and
// the operations as tables over success, failure and echoes before or after the answer.
#include "ForumTestData.h"
#include "ScriptedForum.h"

#include "support/LogCapture.h"

#include "features/forum/ForumPostChanges.h"
#include "features/forum/ForumProviders.h"

#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

const QString p1 = QStringLiteral("p1");

// The server's side of one thread: the post as raw JSON and the comments already cut into pages. A
// test fills it in, and answer() reads it anew for each request.
struct ServerThread {
    QJsonObject post = postObject(QStringLiteral("p1"));
    QList<QList<ForumComment>> pages;

    std::any answer(const ScriptedCall& call) const
    {
        if (call.op == u"getPost")
            return ForumPost::fromJson(post);
        if (call.op == u"listComments") {
            // The cursor is the page index written as text. A request without one converts to 0
            // and gets the first page; with two pages, page 0 hands out "1" and page 1 hands out
            // no cursor, which ends the paging. An index outside the list gives an empty page, so
            // a thread with no pages still loads.
            const int i = call.args.value(QStringLiteral("cursor")).toString().toInt();
            ForumCommentPage page{pages.value(i), std::nullopt};
            if (i + 1 < pages.size())
                page.nextCursor = QString::number(i + 1);
            return page;
        }
        if (call.op == u"markPostRead")
            return 0;
        // Other operations get an empty value here. operations() and assigneeAndModeration()
        // answer those calls by hand, at the moment their step asks for it.
        return {};
    }
};

// "a1 a2" gives two comments with the texts "text a1" and "text a2"; an empty string gives none.
QList<ForumComment> comments(const QString& ids)
{
    QList<ForumComment> out;
    for (const QString& id : ids.split(u' ', Qt::SkipEmptyParts))
        out.append(comment(id));
    return out;
}

// Runs one operation named by its row ("votePost 1", "updateComment a1 new", …) and writes its
// result as text: "true", "false", "none", a comment id, or "threw".
QCoro::Task<void> runOperation(ForumPostNotifier& n, QString op, QString* result)
{
    // The words are split at single spaces, so an argument cannot contain one. `op` is taken by
    // value and lives in the coroutine frame across each co_await, while `n` and `result` are not
    // copied and the caller has to keep `result` alive until the end.
    const QStringList a = op.split(u' ');
    try {
        if (a[0] == u"votePost")
            co_await n.votePost(a[1].toInt());
        else if (a[0] == u"voteComment")
            co_await n.voteComment(a[1], a[2].toInt());
        else if (a[0] == u"togglePostReaction")
            co_await n.togglePostReaction(a[1], std::nullopt);
        else if (a[0] == u"toggleCommentReaction")
            co_await n.toggleCommentReaction(a[1], a[2], std::nullopt);
        else if (a[0] == u"createComment") {
            // "none" means that the call returned without a comment, which is kept apart from
            // "threw", where the error reached the caller.
            const std::optional<ForumComment> c = co_await n.createComment(a[1], {});
            *result = c ? c->commentId() : QStringLiteral("none");
            co_return;
        } else if (a[0] == u"updateComment")
            *result = (co_await n.updateComment(a[1], a[2], {}, {})) ? u"true"_qs : u"false"_qs;
        else if (a[0] == u"deleteComment")
            *result = (co_await n.deleteComment(a[1])) ? u"true"_qs : u"false"_qs;
        else if (a[0] == u"editPost")
            *result = (co_await n.editPost(a[1], QStringLiteral("body"), {}, {})) ? u"true"_qs : u"false"_qs;
        // Votes and reaction toggles return nothing, so they arrive here with an empty result.
        // "done" therefore says that the call came back, not that the server accepted it: the
        // failure rows of votes expect "done" too.
        if (result->isEmpty())
            *result = QStringLiteral("done");
    } catch (...) {
        *result = QStringLiteral("threw");
    }
}

// The answer a step "answer {json}" gives to the operation.
std::any answerFor(const QString& op, const QJsonObject& json)
{
    // The prefix covers votes on posts and on comments. Keys missing from the step read as 0, so
    // {"upvotes":2,"score":2,"my_vote":-1} answers with 0 downvotes.
    if (op.startsWith(u"vote"))
        return ForumVoteResult{json.value("downvotes").toInteger(), json.value("my_vote").toInteger(), json.value("score").toInteger(),
                               json.value("upvotes").toInteger()};
    if (op.startsWith(u"toggle"))
        return ForumReactionToggle{};
    // The step's JSON is laid over a minimal comment, so it needs the id and the fields that
    // matter to the row; the rest, such as the post id "p1", comes from commentObject().
    if (op.startsWith(u"createComment") || op.startsWith(u"updateComment"))
        return ForumComment::fromJson(commentObject(json.value("comment_id").toString(), QString::fromUtf8(QJsonDocument(json).toJson())));
    // The answer is a fresh post and not the seeded one with changes: votes and reactions that the
    // step leaves out are absent from it.
    if (op.startsWith(u"editPost"))
        return ForumPost::fromJson(postObject(p1, QString::fromUtf8(QJsonDocument(json).toJson())));
    return 0;
}

} // namespace

// init() gives each test, and each row of a table, its own stores and its own server. A test first
// sets `server` or the responder, then calls thread(), which opens the provider and lets the load
// run, and after that pushes events or starts operations and compares the state.
class ForumThreadStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedStores> stores;
    // Has to be filled before thread(), because opening the thread already sends the requests that
    // read it.
    ServerThread server;

    // Settling before returning lets the load finish, so callers start from a loaded thread
    // whenever the responder answers.
    ForumPostNotifier& thread()
    {
        ForumPostNotifier& n = stores->open(forumPostProvider, p1);
        ScriptedStores::settle();
        return n;
    }
    // Reads the container on each call, so a check after a push or an answer sees the state of
    // that moment.
    const ForumPostState& state() { return stores->container->read(forumPostProvider(p1)); }
    // The whole thread as one string: the post, then the comments in list order, joined by " | ".
    // Comparing it also catches changes to parts that an event or operation should have left
    // alone.
    QString picture()
    {
        QStringList parts{state().post ? describe(*state().post) : QStringLiteral("no post")};
        parts += describeAll(state().comments);
        return parts.join(QStringLiteral(" | "));
    }
    void push(const QString& line)
    {
        // Only the first space separates the event name from its payload, so the JSON may contain
        // spaces itself.
        const qsizetype space = line.indexOf(u' ');
        stores->push(line.left(space), QJsonDocument::fromJson(line.mid(space + 1).toUtf8()).object());
    }

private slots:
    void init()
    {
        stores = std::make_unique<ScriptedStores>();
        server = ServerThread{};
        // Captures `this` and not a copy of `server`, so what a test assigns later is what the
        // requests see.
        stores->scripted.responder = [this](const ScriptedCall& call) { return server.answer(call); };
    }
    void cleanup() { stores.reset(); }

    // The post was read up to a1 and counts two unread comments, a2 on the first page and a3 on
    // the second. Opening it sets the marker to a2, and loading the second page must not move that
    // marker.
    void loadMarksReadAndKeepsTheMarker()
    {
        server.post = postObject(p1, R"({"last_read_comment_id":"a1","unread":true,"unread_comment_count":2,"comment_count":3})");
        server.pages = {comments("a1 a2"), comments("a3")};
        thread();
        QCOMPARE(stores->scripted.of("getPost").size(), std::size_t(1));
        // One page is fetched on opening; the second waits for loadMoreComments().
        QCOMPARE(stores->scripted.of("listComments").size(), std::size_t(1));
        // The divider stays where it was when the thread opened, while the mark moves on.
        QCOMPARE(state().firstUnreadCommentId, std::optional<QString>("a2"));
        // The mark goes to the last comment that is loaded. a3 is still on the server's second
        // page and is not named.
        QCOMPARE(stores->scripted.last("markPostRead")->args.value("last").toString(), QStringLiteral("a2"));
        QCOMPARE(state().post->lastReadCommentId(), std::optional<QString>("a2"));
        QVERIFY(!state().post->unread());
        // The count drops to 0 at once, although a3 has not been loaded yet.
        QCOMPARE(state().post->unreadCommentCount(), 0);
        startGuarded(stores->container->read(forumPostProvider(p1).notifier()).loadMoreComments());
        ScriptedStores::settle();
        QCOMPARE(describeAll(state().comments), QStringList({"a1:text a1", "a2:text a2", "a3:text a3"}));
        QCOMPARE(state().firstUnreadCommentId, std::optional<QString>("a2"));
        QVERIFY(!state().hasMoreComments);
    }

    void readMarkNeverMovesBack()
    {
        // The user read up to c5 elsewhere; the first page ends at c2.
        server.post = postObject(p1, R"({"last_read_comment_id":"c5"})");
        // c5 is not on the first page, so nothing loaded is known to come after it. Marking c2
        // would move the mark back from c5, hence no markPostRead and no marker after the load.
        server.pages = {comments("c1 c2"), comments("c5 c6")};
        ForumPostNotifier& n = thread();
        QVERIFY(stores->scripted.of("markPostRead").empty());
        QVERIFY(!state().firstUnreadCommentId);
        startGuarded(n.loadMoreComments());
        ScriptedStores::settle();
        // With c5 now in the list, the comment after it becomes the first unread one.
        QCOMPARE(state().firstUnreadCommentId, std::optional<QString>("c6"));
        // The last loaded comment is now c6, which lies beyond c5, so a mark may be sent again.
        startGuarded(n.markRead());
        ScriptedStores::settle();
        QCOMPARE(stores->scripted.last("markPostRead")->args.value("last").toString(), QStringLiteral("c6"));
    }

    // With no comment to name, the read mark is still sent but leaves out "last". The unread flag
    // is cleared while the last read comment stays unset.
    void threadWithoutComments()
    {
        server.post = postObject(p1, R"({"unread":true})");
        thread();
        QVERIFY(!state().firstUnreadCommentId);
        QVERIFY(!stores->scripted.last("markPostRead")->args.contains("last"));
        QVERIFY(!state().post->lastReadCommentId());
        QVERIFY(!state().post->unread());
    }

    void failedLoad()
    {
        // Only the post request fails; the comments still answer with an empty page. The failure
        // of the post alone has to end the load as an error.
        stores->scripted.responder = [](const ScriptedCall& call) -> std::any {
            if (call.op == u"getPost")
                throw ApiError(ApiNetworkError{QString()});
            return ForumCommentPage{};
        };
        // Has to exist before thread(), because the load that writes the line runs in there.
        LogCapture log(QStringLiteral("ForumPostNotifier."));
        thread();
        QVERIFY(!state().post);
        QVERIFY(!state().isLoading);
        // The state carries a fixed sentence for the user, while the error itself goes to the log,
        // in exactly one line.
        QCOMPARE(state().error, std::optional<QString>("Could not load this post — please try again"));
        QCOMPARE(log.lines.size(), 1);
        QVERIFY(log.lines[0].startsWith(QStringLiteral("ForumPostNotifier.load error: ")));
    }

    void events_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("expected");
        // These strings describe what events() seeds, so they have to follow any change to the
        // JSON there. `base` is the untouched picture, expected by the rows whose event must have
        // no effect.
        const QString post = QStringLiteral("p1 comments=2 votes=2/0/2/1 👍2*");
        const QString a1 = QStringLiteral("a1:text a1 votes=1/0/1/1 🔥1*");
        const QString base = post + " | " + a1 + " | a2:text a2";
        // The event has no my_vote. The counters become 5/1/4 and the last number stays 1.
        QTest::newRow("post vote keeps my vote") << QStringList{R"(FORUM_VOTE_UPDATE {"target":"post","id":"p1","upvotes":5,"downvotes":1,"score":4})"}
                                                 << "p1 comments=2 votes=5/1/4/1 👍2* | " + a1 + " | a2:text a2";
        QTest::newRow("vote of an unloaded comment") << QStringList{R"(FORUM_VOTE_UPDATE {"target":"comment","id":"a9","upvotes":5})"} << base;
        // The event gives the new count of 4 and says nothing of the own flag, so the star has to
        // survive from the loaded post.
        QTest::newRow("reaction count, own flag kept") << QStringList{R"(FORUM_REACTION_ADD {"target":"post","post_id":"p1","emoji":"👍","count":4})"}
                                                       << "p1 comments=2 votes=2/0/2/1 👍4* | " + a1 + " | a2:text a2";
        // Without a count the reaction is dropped whole: 🔥1* disappears instead of staying at its
        // old number.
        QTest::newRow("reaction add without count removes")
            << QStringList{R"(FORUM_REACTION_ADD {"target":"comment","comment_id":"a1","emoji":"🔥"})"}
            << post + " | a1:text a1 votes=1/0/1/1 | a2:text a2";
        QTest::newRow("reaction of another post") << QStringList{R"(FORUM_REACTION_ADD {"target":"post","post_id":"p2","emoji":"👍","count":9})"}
                                                  << base;
        // The same event arrives twice. a3 is listed once and the post's count goes from 2 to 3,
        // not to 4.
        QTest::newRow("new comment counted once")
            << QStringList{R"(FORUM_COMMENT_CREATE {"comment_id":"a3","post_id":"p1","channel_id":"c1","author_id":"u-b","content":"hi","created_at":"2026-01-01T00:00:00Z"})",
                           R"(FORUM_COMMENT_CREATE {"comment_id":"a3","post_id":"p1","channel_id":"c1","author_id":"u-b","content":"hi","created_at":"2026-01-01T00:00:00Z"})"}
            << "p1 comments=3 votes=2/0/2/1 👍2* | " + a1 + " | a2:text a2 | a3:hi";
        QTest::newRow("comment of another thread")
            << QStringList{R"(FORUM_COMMENT_CREATE {"comment_id":"a3","post_id":"p2","channel_id":"c1","author_id":"u-b","content":"hi","created_at":"2026-01-01T00:00:00Z"})"}
            << base;
        // The payload says my_vote 0 and has no reactions, yet the loaded vote of 1 and 🔥1* stay.
        // The text and the counters 3/0/3 are taken from it.
        QTest::newRow("edited comment keeps my vote and reactions")
            << QStringList{R"(FORUM_COMMENT_UPDATE {"comment_id":"a1","post_id":"p1","channel_id":"c1","author_id":"u-a","content":"edited","upvotes":3,"score":3,"my_vote":0,"created_at":"2026-01-01T00:00:00Z"})"}
            << post + " | a1:edited votes=3/0/3/1 🔥1* | a2:text a2";
        // The content is a number and required keys are absent, so the event is ignored as a whole
        // and the comment is not half changed.
        QTest::newRow("edit that does not read") << QStringList{R"(FORUM_COMMENT_UPDATE {"comment_id":"a1","content":5})"} << base;
        // The comment keeps its place in the list with its text emptied, and the post still counts
        // 2 comments.
        QTest::newRow("deleted comment stays as a tombstone") << QStringList{R"(FORUM_COMMENT_DELETE {"comment_id":"a2","post_id":"p1"})"}
                                                              << post + " | " + a1 + " | a2: deleted";
        // Only the status changes. The absent counters keep their values, and my_vote 0 and the
        // empty reaction list do not overwrite the viewer's own vote and 👍2*.
        QTest::newRow("partial post update keeps the rest")
            << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p1","channel_id":"c1","status":"closed","my_vote":0,"reactions":[]})"}
            << "p1 status=closed comments=2 votes=2/0/2/1 👍2* | " + a1 + " | a2:text a2";
        QTest::newRow("update of another post") << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p2","channel_id":"c1","title":"x"})"} << base;
    }
    void events()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, expected);
        // The post and a1 both start with an own vote and an own reaction, so a row notices when
        // an event wipes them.
        server.post = postObject(p1, R"({"comment_count":2,"upvotes":2,"score":2,"my_vote":1,"reactions":[{"emoji":"👍","count":2,"me":true}]})");
        server.pages = {{comment("a1", R"({"upvotes":1,"score":1,"my_vote":1,"reactions":[{"emoji":"🔥","count":1,"me":true}]})"), comment("a2")}};
        thread();
        for (const QString& e : events)
            push(e);
        QCOMPARE(picture(), expected);
    }

    // The post and its comment carry an attachment with the same id, f1, so only the event's
    // comment_id tells which copy is meant.
    void attachmentStatus()
    {
        const QString attachment = QStringLiteral(
            R"({"attachment_id":"f1","filename":"a.png","content_type":"image/png","size_bytes":5,"status":"scanning","created_at":"2026-01-01T00:00:00Z"})");
        server.post = postObject(p1, QStringLiteral(R"({"attachments":[%1]})").arg(attachment));
        server.pages = {{comment("a1", QStringLiteral(R"({"attachments":[%1]})").arg(attachment))}};
        thread();
        push(R"(FORUM_ATTACHMENT_UPDATE {"attachment_id":"f1","status":"available","thumbnail_key":"t1"})");
        QCOMPARE(state().post->attachments()[0].status(), QStringLiteral("available"));
        QCOMPARE(state().post->attachments()[0].thumbnailKey(), std::optional<QString>("t1"));
        // The event had no comment_id, so it changed the post's copy and left the comment's at
        // "scanning".
        QCOMPARE(state().comments[0].attachments()[0].status(), QStringLiteral("scanning"));
        push(R"(FORUM_ATTACHMENT_UPDATE {"comment_id":"a1","attachment_id":"f1","status":"rejected_malware"})");
        QCOMPARE(state().comments[0].attachments()[0].status(), QStringLiteral("rejected_malware"));
        // An update carries the id and the changed fields; the file name from the load has to
        // stay.
        QCOMPARE(state().post->attachments()[0].filename(), QStringLiteral("a.png"));
    }

    void deletedPost()
    {
        thread();
        push(R"(FORUM_POST_DELETE {"post_id":"p1","channel_id":"c1"})");
        // Deletion raises a flag and keeps the post in the state, so what was on screen can still
        // be read.
        QVERIFY(state().postWasDeleted);
        QVERIFY(state().post);
        // The scripted server still returns the post, so this load succeeds, and that clears the
        // flag.
        startGuarded(stores->container->read(forumPostProvider(p1).notifier()).load());
        ScriptedStores::settle();
        QVERIFY(!state().postWasDeleted);
    }

    // Each operation through its answer, its failure, and its echo before or after the answer.
    void operations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("steps");  // "answer {json}", "fail", "echo NAME {json}"
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("result");
        // The two comments as loaded, for rows in which only the post may change.
        const QString rest = QStringLiteral(" | a1:text a1 | a2:text a2");
        const QString voteAnswer = QStringLiteral(R"(answer {"upvotes":3,"downvotes":0,"score":3,"my_vote":1})");
        // The echo holds the same totals as the answer but no my_vote, so the own vote has to come
        // from the operation.
        const QString voteEcho = QStringLiteral(R"(echo FORUM_VOTE_UPDATE {"target":"post","id":"p1","upvotes":3,"downvotes":0,"score":3})");
        QTest::newRow("vote: answer") << "votePost 1" << QStringList{voteAnswer} << "p1 comments=2 votes=3/0/3/1 👍1" + rest << "done";
        // Both orders end at 3 upvotes, not 4: the totals of echo and answer replace the counters
        // and are not added to the local vote.
        QTest::newRow("vote: echo, then answer") << "votePost 1" << QStringList{voteEcho, voteAnswer} << "p1 comments=2 votes=3/0/3/1 👍1" + rest << "done";
        QTest::newRow("vote: answer, then echo") << "votePost 1" << QStringList{voteAnswer, voteEcho} << "p1 comments=2 votes=3/0/3/1 👍1" + rest << "done";
        // The counters return to 2/0/2/0. The error does not reach the caller, so the result is
        // still "done".
        QTest::newRow("vote: failure") << "votePost 1" << QStringList{"fail"} << "p1 comments=2 votes=2/0/2/0 👍1" + rest << "done";
        // Another user's downvote arrives while the request runs. The failure takes back the own
        // vote only and leaves 2/1/1/0; restoring the old 2/0/2/0 would lose the other vote.
        QTest::newRow("vote: someone else's vote, then failure")
            << "votePost 1" << QStringList{R"(echo FORUM_VOTE_UPDATE {"target":"post","id":"p1","upvotes":2,"downvotes":1,"score":1})", "fail"}
            << "p1 comments=2 votes=2/1/1/0 👍1" + rest << "done";
        // The answer may write the vote fields only. Putting back a copy of the post taken before
        // the request would undo the new title.
        QTest::newRow("vote: a title edit meanwhile survives the answer")
            << "votePost 1" << QStringList{R"(echo FORUM_POST_UPDATE {"post_id":"p1","title":"New"})", voteAnswer}
            << "p1 title=New comments=2 votes=3/0/3/1 👍1" + rest << "done";
        // Counting locally, a downvote on 2/0/2 would give 2/1/1. The answer says 2/0/2, and that
        // is what stays.
        QTest::newRow("vote: the answer's counters win") << "votePost -1" << QStringList{R"(answer {"upvotes":2,"score":2,"my_vote":-1})"}
                                                              << "p1 comments=2 votes=2/0/2/-1 👍1" + rest << "done";
        const QString reactionEcho = QStringLiteral(R"(echo FORUM_REACTION_ADD {"target":"post","post_id":"p1","emoji":"👍","count":2})");
        // The answer to a toggle holds no totals from the step, and the post moves from 👍1 to 👍2*,
        // one more and marked as own.
        QTest::newRow("reaction: answer") << "togglePostReaction 👍" << QStringList{"answer {}"} << "p1 comments=2 votes=2/0/2/0 👍2*" + rest << "done";
        QTest::newRow("reaction: echo, then answer") << "togglePostReaction 👍" << QStringList{reactionEcho, "answer {}"}
                                                     << "p1 comments=2 votes=2/0/2/0 👍2*" + rest << "done";
        QTest::newRow("reaction: failure") << "togglePostReaction 👍" << QStringList{"fail"} << "p1 comments=2 votes=2/0/2/0 👍1" + rest << "done";
        // The echo fixes the total at 2, so the failure removes the own mark but does not lower
        // the count to 1.
        QTest::newRow("reaction: someone's reaction, then failure")
            << "togglePostReaction 👍" << QStringList{reactionEcho, "fail"} << "p1 comments=2 votes=2/0/2/0 👍2" + rest << "done";
        const QString post = QStringLiteral("p1 comments=2 votes=2/0/2/0 👍1");
        QTest::newRow("comment vote: answer") << "voteComment a1 -1" << QStringList{R"(answer {"downvotes":1,"score":-1,"my_vote":-1})"}
                                              << post + " | a1:text a1 votes=0/1/-1/-1 | a2:text a2" << "done";
        // The failed vote goes back to zeros, which the description leaves out, while the text
        // edited in the meantime stays.
        QTest::newRow("comment vote: an edit, then failure")
            << "voteComment a1 -1"
            << QStringList{R"(echo FORUM_COMMENT_UPDATE {"comment_id":"a1","post_id":"p1","channel_id":"c1","author_id":"u-a","content":"edited","created_at":"2026-01-01T00:00:00Z"})",
                           "fail"}
            << post + " | a1:edited | a2:text a2" << "done";
        // a2 starts without reactions, so the toggle has to create the entry, with count 1 and the
        // own flag.
        QTest::newRow("comment reaction: answer") << "toggleCommentReaction a2 🔥" << QStringList{"answer {}"} << post + " | a1:text a1 | a2:text a2 🔥1*"
                                                  << "done";
        QTest::newRow("comment reaction: failure") << "toggleCommentReaction a2 🔥" << QStringList{"fail"} << post + rest << "done";
        const QString created = QStringLiteral(R"(answer {"comment_id":"a3","content":"hi","author_id":"u-me"})");
        const QString createdEcho = QStringLiteral(
            R"(echo FORUM_COMMENT_CREATE {"comment_id":"a3","post_id":"p1","channel_id":"c1","author_id":"u-me","content":"hi","created_at":"2026-01-01T00:00:00Z"})");
        // Expected for both orders of answer and echo: a single a3, and a count raised once from 2
        // to 3.
        const QString three = QStringLiteral("p1 comments=3 votes=2/0/2/0 👍1 | a1:text a1 | a2:text a2 | a3:hi");
        QTest::newRow("comment: answer, then echo") << "createComment hi" << QStringList{created, createdEcho} << three << "a3";
        QTest::newRow("comment: echo, then answer") << "createComment hi" << QStringList{createdEcho, created} << three << "a3";
        // Unlike votes and edits, a failed createComment lets the error through to its caller. No
        // comment is added and the count stays at 2.
        QTest::newRow("comment: failure is passed on") << "createComment hi" << QStringList{"fail"} << post + rest << "threw";
        QTest::newRow("edit: answer") << "updateComment a1 new" << QStringList{R"(answer {"comment_id":"a1","content":"new"})"}
                                      << post + " | a1:new | a2:text a2" << "true";
        QTest::newRow("edit: failure puts the text back") << "updateComment a1 new" << QStringList{"fail"} << post + rest << "false";
        // The answer comes last and its text "new" replaces the "echo" of the event.
        QTest::newRow("edit: echo, then answer")
            << "updateComment a1 new"
            << QStringList{R"(echo FORUM_COMMENT_UPDATE {"comment_id":"a1","post_id":"p1","channel_id":"c1","author_id":"u-a","content":"echo","created_at":"2026-01-01T00:00:00Z"})",
                           R"(answer {"comment_id":"a1","content":"new"})"}
            << post + " | a1:new | a2:text a2" << "true";
        QTest::newRow("delete: answer") << "deleteComment a1" << QStringList{"answer {}"} << post + " | a1: deleted | a2:text a2" << "true";
        QTest::newRow("delete: echo, then failure") << "deleteComment a1"
                                                    << QStringList{R"(echo FORUM_COMMENT_DELETE {"comment_id":"a1","post_id":"p1"})", "fail"}
                                                    << post + rest << "false";
        // a9 is not in the list, so the operation returns false without a request. The empty step
        // list makes operations() check that no call was recorded.
        QTest::newRow("delete of an unloaded comment") << "deleteComment a9" << QStringList{} << post + rest << "false";
        // The answer becomes the post as a whole, unlike the partial FORUM_POST_UPDATE event: it
        // names no votes or reactions, so none are in the expected text.
        QTest::newRow("post edit waits for the answer") << "editPost Title" << QStringList{R"(answer {"title":"Title","comment_count":2})"}
                                                        << "p1 title=Title comments=2" + rest << "true";
        QTest::newRow("post edit: failure changes nothing") << "editPost Title" << QStringList{"fail"} << post + rest << "false";
    }
    void operations()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(QString, result);
        // Starts without an own vote or own reaction, so a toggle adds 👍 and a vote of 1 is a new
        // one. The expected strings in operations_data() build on these numbers.
        server.post = postObject(p1, R"({"comment_count":2,"upvotes":2,"score":2,"reactions":[{"emoji":"👍","count":1}]})");
        server.pages = {comments("a1 a2")};
        ForumPostNotifier& n = thread();
        // Counted after the load, so that calls[before] is the first request of the operation and
        // not one of those that opened the thread.
        const std::size_t before = stores->scripted.calls.size();
        QString got;
        // Starts the operation without waiting for it; it stays suspended at its request while the
        // steps below decide what arrives next.
        startGuarded(runOperation(n, op, &got));
        ScriptedStores::settle();
        for (const QString& step : steps) {
            // Looks up the same call for every step, even if others are recorded after it. A row
            // with steps whose operation sent no request fails at the check below.
            const auto call = stores->scripted.calls.size() > before ? stores->scripted.calls[before] : nullptr;
            QVERIFY(call);
            // mid(5) cuts off "echo " and mid(7) below cuts off "answer ", which leaves the event
            // line and the JSON.
            if (step.startsWith(u"echo "))
                push(step.mid(5));
            else if (step == u"fail")
                ScriptedForum::fail(call);
            else
                ScriptedForum::answer(call, answerFor(op, QJsonDocument::fromJson(step.mid(7).toUtf8()).object()));
            // Lets the operation react before the next step. Without this, "answer, then echo"
            // could deliver the echo while the answer is still waiting to be handled.
            ScriptedStores::settle();
        }
        if (steps.isEmpty())
            QCOMPARE(stores->scripted.calls.size(), before);
        QCOMPARE(picture(), expected);
        // Also shows that the operation finished: while it is suspended the text is empty, which
        // no row expects.
        QCOMPARE(got, result);
    }

    void assigneeAndModeration_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("sent");
        // "-" stands for a value not given. It is sent as an empty string and not left out, so
        // setting a member clears the role in the same request.
        QTest::newRow("a member takes the role off") << "assign u-b -" << R"({"assignee_id":"u-b","assignee_role_id":"","postId":"p1"})";
        QTest::newRow("a role takes the member off") << "assign - r1" << R"({"assignee_id":"","assignee_role_id":"r1","postId":"p1"})";
        QTest::newRow("neither clears both") << "assign - -" << R"({"assignee_id":"","assignee_role_id":"","postId":"p1"})";
        // Here the empty string comes from the clear flag, since no category is given.
        QTest::newRow("uncategorise") << "category - clear" << R"({"category_id":"","postId":"p1"})";
        // Both an id and the clear flag are set. The id is sent and the flag has no effect.
        QTest::newRow("a given category wins") << "category k1 clear" << R"({"category_id":"k1","postId":"p1"})";
        // Only the changed field goes out with the post id; a category that was not touched is not
        // mentioned.
        QTest::newRow("status") << "status resolved -" << R"({"postId":"p1","status":"resolved"})";
    }
    void assigneeAndModeration()
    {
        QFETCH(QString, call);
        QFETCH(QString, sent);
        ForumPostNotifier& n = thread();
        const QStringList a = call.split(u' ');
        // Turns the table's "-" into an absent value.
        auto given = [](const QString& s) { return s == u"-" ? std::nullopt : std::optional(s); };
        if (a[0] == u"assign") {
            startGuarded(n.setAssignee(given(a[1]), given(a[2])));
        } else {
            ForumPostChange change;
            if (a[0] == u"category") {
                change.categoryId = given(a[1]);
                change.clearCategoryId = a[2] == u"clear";
            } else {
                change.status = a[1];
            }
            startGuarded(n.moderatePost(change));
        }
        ScriptedStores::settle();
        const auto update = stores->scripted.last("updatePost");
        QVERIFY(update);
        // QJsonObject keeps its keys sorted, so the compact text has a fixed order and can be
        // compared directly. The comparison also fails on a key too many.
        QCOMPARE(QString::fromUtf8(QJsonDocument(update->args).toJson(QJsonDocument::Compact)), sent);
        // Every row gets this same answer, whatever it asked for. The state must then show the
        // server's post: after "category k1 clear" it still reads status=resolved assignee=u-b.
        ScriptedForum::answer(update, ForumPost::fromJson(postObject(p1, R"({"status":"resolved","assignee_id":"u-b"})")));
        ScriptedStores::settle();
        QCOMPARE(describe(*state().post), QStringLiteral("p1 status=resolved assignee=u-b"));
    }

    void nothingBeforeTheThreadLoads()
    {
        // Without a responder the load gets no answer, so the thread is open but has no post yet.
        stores->scripted.responder = nullptr;
        ForumPostNotifier& n = thread();
        // Taken after opening, so the load's own requests are counted already. A vote and a
        // reaction must add none while there is no post to change.
        const std::size_t before = stores->scripted.calls.size();
        startGuarded(n.votePost(1));
        startGuarded(n.togglePostReaction(QStringLiteral("👍"), std::nullopt));
        ScriptedStores::settle();
        QCOMPARE(stores->scripted.calls.size(), before);
    }

    void editRequestIsOneShot()
    {
        ForumPostNotifier& n = thread();
        // Attached after the load has settled, so it counts only the notifications that follow.
        QSignalSpy changed(&n, &NotifierBase::changed);
        // Clearing when nothing was requested must not announce a change, or listeners would be
        // woken for nothing.
        n.clearEditRequest();
        ScriptedStores::settle();
        QCOMPARE(changed.count(), 0);
        n.requestEdit();
        // Checked without settling: the flag has to be set by the time requestEdit() returns, and
        // cleared the same way below.
        QVERIFY(state().editRequested);
        n.clearEditRequest();
        QVERIFY(!state().editRequested);
    }

    void commentOnAGoneStore()
    {
        stores->scripted.responder = nullptr;
        // The post has not loaded here, yet createComment() sends its request, unlike votes and
        // reactions. `n` is not used after the store is let go below.
        ForumPostNotifier& n = thread();
        QString got;
        startGuarded(runOperation(n, QStringLiteral("createComment hi"), &got));
        ScriptedStores::settle();
        const auto call = stores->scripted.pending("createComment");
        QVERIFY(call);
        stores->keep.clear();  // the thread screen closes while the request runs
        ScriptedStores::settle();
        // The answer arrives after the store was let go. The operation still has to return the
        // created comment to its caller; `got` belongs to the test and outlives it.
        ScriptedForum::answer(call, answerFor(QStringLiteral("createComment"), {{"comment_id", "a3"}}));
        ScriptedStores::settle();
        QCOMPARE(got, QStringLiteral("a3"));
    }

    // A thread that is not open is changed without a store: nothing is loaded or marked read.
    void changeWithoutAStore()
    {
        // Answers for whatever post id is asked, here p7, and only for updatePost.
        stores->scripted.responder = [](const ScriptedCall& call) -> std::any {
            if (call.op == u"updatePost")
                return ForumPost::fromJson(postObject(call.args.value("postId").toString(), R"({"category_id":"k2"})"));
            return {};
        };
        // The outer optional tells whether the coroutine finished, the inner one whether it
        // returned a post. Both are checked below.
        std::optional<std::optional<ForumPost>> moved;
        ForumPostChange change;
        change.categoryId = QStringLiteral("k2");
        // The lambda captures nothing and takes all it needs as parameters. The closure is a
        // temporary that ends with this statement, so captures would dangle once the coroutine is
        // suspended, while the referenced locals live until the test ends.
        [](ScriptedStores& s, const ForumPostChange& c, auto& out) -> QCoro::Task<void> {
            out = co_await sendPostChange(s.container->read(apiClientProvider)->forum(), QStringLiteral("p7"), c, "test.move");
        }(*stores, change, moved);
        ScriptedStores::settle();
        QVERIFY(moved && *moved);
        // The change itself is the only request. Opening p7 as a thread would have added getPost
        // and listComments.
        QCOMPARE(stores->scripted.calls.size(), std::size_t(1));
    }
};

// Runs the tests with a QCoreApplication, so they have an event loop but need no display. The
// include below is needed because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(ForumThreadStoreTest)
#include "ForumThreadStoreTest.moc"
