// The forum area against the local service: what each operation sends, the answer rules of the
// endpoints (pages, lenient tallies, required records) and the service's own rules (locked
// threads, moderators, votes and reactions).

#include "core/api/EndpointTestSupport.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Sets the clear flag whatever the id is, so one helper covers both cases: with no id the body
// holds an empty category_id, and with "k2" the id is sent and the flag has no effect.
ForumPostChange withCategoryCleared(std::optional<QString> id)
{
    ForumPostChange change;
    change.categoryId = std::move(id);
    change.clearCategoryId = true;
    return change;
}

// Fills the change for the row that pins the whole PATCH body. A field added here must also appear
// in that row's expected JSON, at the place where the client writes it.
ForumPostChange everything()
{
    ForumPostChange change;
    change.title = QStringLiteral("T");
    change.body = QStringLiteral("B");
    change.tagIds = QStringList{QStringLiteral("t1")};
    change.pinned = true;
    // False on purpose: the expected body holds "locked":false, which shows that a flag set to
    // false is sent and not taken for an unset one.
    change.locked = false;
    change.status = QStringLiteral("resolved");
    change.priority = QStringLiteral("high");
    change.categoryId = QStringLiteral("k1");
    // The two assignee fields take different routes. This one has only its clear flag and goes out
    // as an empty string, while the role below has an id as well as the flag and goes out as "r1".
    change.clearAssigneeId = true;
    change.assigneeRoleId = QStringLiteral("r1");
    change.clearAssigneeRoleId = true;
    change.addAttachmentIds = QStringList{QStringLiteral("a1")};
    change.removeAttachmentIds = QStringList{QStringLiteral("a2")};
    return change;
}

// The braces fill ForumPostFilter by position, so the order here must follow the order of its
// members. Status and priority have the same type, and swapping them would still compile. An
// argument given as {} is an empty optional, and its pair is left out of the query.
ForumPostFilter filterOf(std::optional<QString> cursor, std::optional<QStringList> tags, std::optional<QString> status,
                         std::optional<QString> priority)
{
    return ForumPostFilter{std::move(cursor), std::move(tags), std::move(status), std::move(priority)};
}

// Title and body are fixed because the expected JSON of the createPost rows spells them out. Empty
// lists and empty optionals add no key, so newPost({}, {}, std::nullopt, std::nullopt) yields a
// body with title and body alone.
ForumNewPost newPost(QStringList tags, QStringList attachments, std::optional<QString> priority,
                     std::optional<QString> category)
{
    return ForumNewPost{QStringLiteral("Title"), QStringLiteral("Body"), std::move(tags), std::move(attachments),
                        std::move(priority), std::move(category)};
}

// Leaves the other fields unset, so the PATCH body is just {"position":3} for 3. The category test
// relies on this too when it checks that a move keeps the name.
ForumCategoryChange positionOnly(qint64 position)
{
    ForumCategoryChange change;
    change.position = position;
    return change;
}

// Written as UTF-8 bytes so that it can be matched by eye with the reaction paths, where the same
// four bytes appear percent-encoded as %F0%9F%91%8D.
const QString thumbsUp = QString::fromUtf8("\xF0\x9F\x91\x8D");

// Each row gives a name, the call, the HTTP method, the target, the path, the query and the JSON
// body. Path and query are written in their encoded form: "how to?" becomes how%20to%3F, and the
// slashes of an id become %2F, so that an id can't add path segments.
const QList<WireCase>& wireCases()
{
    // A local static is built on the first call and lives until the program ends, so the returned
    // reference stays valid and repeated calls share one table.
    static const QList<WireCase> cases{
        {"listPosts without filters", OP(forum, listPosts(QStringLiteral("c1"), {})), "GET", "cs",
         "/api/v1/channels/c1/posts", "", ""},
        {"listPosts with every filter, one pair per tag",
         OP(forum, listPosts(QStringLiteral("c1"), filterOf(QStringLiteral("n2"), QStringList{QStringLiteral("t1"), QStringLiteral("t2")},
                                                             QStringLiteral("open"), QStringLiteral("high")))),
         "GET", "cs", "/api/v1/channels/c1/posts", "cursor=n2&tag=t1&tag=t2&status=open&priority=high", ""},
        {"listPosts with one tag", OP(forum, listPosts(QStringLiteral("c1"), filterOf({}, QStringList{QStringLiteral("t")}, {}, {}))),
         "GET", "cs", "/api/v1/channels/c1/posts", "tag=t", ""},
        {"getPost", OP(forum, getPost(QStringLiteral("p1"))), "GET", "cs", "/api/v1/posts/p1", "", ""},
        {"updatePost with nothing sends {}", OP(forum, updatePost(QStringLiteral("p1"), {})), "PATCH", "cs",
         "/api/v1/posts/p1", "", "{}"},
        {"updatePost clears a category with \"\"", OP(forum, updatePost(QStringLiteral("p1"), withCategoryCleared({}))),
         "PATCH", "cs", "/api/v1/posts/p1", "", "{\"category_id\":\"\"}"},
        {"updatePost: a given id wins over its clear flag",
         OP(forum, updatePost(QStringLiteral("p1"), withCategoryCleared(QStringLiteral("k2")))), "PATCH", "cs",
         "/api/v1/posts/p1", "", "{\"category_id\":\"k2\"}"},
        {"updatePost with every argument, in order", OP(forum, updatePost(QStringLiteral("p1"), everything())), "PATCH", "cs",
         "/api/v1/posts/p1", "",
         "{\"title\":\"T\",\"body\":\"B\",\"tag_ids\":[\"t1\"],\"pinned\":true,\"locked\":false,\"status\":\"resolved\","
         "\"priority\":\"high\",\"category_id\":\"k1\",\"assignee_id\":\"\",\"assignee_role_id\":\"r1\","
         "\"add_attachment_ids\":[\"a1\"],\"remove_attachment_ids\":[\"a2\"]}"},
        {"deletePost", OP(forum, deletePost(QStringLiteral("p1"))), "DELETE", "cs", "/api/v1/posts/p1", "", ""},
        {"markPostRead without an id sends {}", OP(forum, markPostRead(QStringLiteral("p1"), std::nullopt)), "PUT", "cs",
         "/api/v1/posts/p1/read", "", "{}"},
        {"markPostRead with an id", OP(forum, markPostRead(QStringLiteral("p1"), QStringLiteral("m9"))), "PUT", "cs",
         "/api/v1/posts/p1/read", "", "{\"last_read_comment_id\":\"m9\"}"},
        {"listComments", OP(forum, listComments(QStringLiteral("p1"), std::nullopt)), "GET", "cs",
         "/api/v1/posts/p1/comments", "", ""},
        {"listComments with a cursor", OP(forum, listComments(QStringLiteral("p1"), QStringLiteral("25"))), "GET", "cs",
         "/api/v1/posts/p1/comments", "cursor=25", ""},
        {"listForumCategories", OP(forum, listForumCategories(QStringLiteral("c1"))), "GET", "cs",
         "/api/v1/channels/c1/categories", "", ""},
        {"listForumTags", OP(forum, listForumTags(QStringLiteral("c1"))), "GET", "cs", "/api/v1/channels/c1/tags", "", ""},
        {"createForumCategory without an emoji sends null",
         OP(forum, createForumCategory(QStringLiteral("c1"), std::nullopt, QStringLiteral("Help"))), "POST", "cs",
         "/api/v1/channels/c1/categories", "", "{\"name\":\"Help\",\"emoji\":null}"},
        {"updateForumCategory with a position only",
         OP(forum, updateForumCategory(QStringLiteral("c1"), QStringLiteral("k1"), positionOnly(3))), "PATCH", "cs",
         "/api/v1/channels/c1/categories/k1", "", "{\"position\":3}"},
        {"deleteForumCategory", OP(forum, deleteForumCategory(QStringLiteral("c1"), QStringLiteral("k1"))), "DELETE", "cs",
         "/api/v1/channels/c1/categories/k1", "", ""},
        {"createPost with empty lists sends neither",
         OP(forum, createPost(QStringLiteral("c1"), newPost({}, {}, std::nullopt, std::nullopt))), "POST", "cs",
         "/api/v1/channels/c1/posts", "", "{\"title\":\"Title\",\"body\":\"Body\"}"},
        {"createPost with everything",
         OP(forum, createPost(QStringLiteral("c1"), newPost(QStringList{QStringLiteral("t1")}, QStringList{QStringLiteral("a1")},
                                                            QStringLiteral("low"), QStringLiteral("k1")))),
         "POST", "cs", "/api/v1/channels/c1/posts", "",
         "{\"title\":\"Title\",\"body\":\"Body\",\"tag_ids\":[\"t1\"],\"attachment_ids\":[\"a1\"],\"priority\":\"low\",\"category_id\":\"k1\"}"},
        {"searchPosts", OP(forum, searchPosts(QStringLiteral("c1"), QStringLiteral("how to?"))), "GET", "cs",
         "/api/v1/channels/c1/posts/search", "q=how%20to%3F", ""},
        {"togglePostReaction encodes the emoji", OP(forum, togglePostReaction(QStringLiteral("p1"), thumbsUp, std::nullopt)),
         "PUT", "cs", "/api/v1/posts/p1/reactions/%F0%9F%91%8D", "", ""},
        {"togglePostReaction of a custom emoji",
         OP(forum, togglePostReaction(QStringLiteral("p1"), QStringLiteral("party"), QStringLiteral("e7"))), "PUT", "cs",
         "/api/v1/posts/p1/reactions/party", "emoji_id=e7", ""},
        {"votePost", OP(forum, votePost(QStringLiteral("p1"), -1)), "PUT", "cs", "/api/v1/posts/p1/vote", "",
         "{\"value\":-1}"},
        {"selfAssignPost", OP(forum, selfAssignPost(QStringLiteral("p1"))), "PUT", "cs", "/api/v1/posts/p1/self-assign",
         "", ""},
        {"createComment", OP(forum, createComment(QStringLiteral("p1"), {}, QStringLiteral("hi"))), "POST", "cs",
         "/api/v1/posts/p1/comments", "", "{\"content\":\"hi\"}"},
        {"createComment with attachments",
         OP(forum, createComment(QStringLiteral("p1"), QStringList{QStringLiteral("a1")}, QStringLiteral("hi"))), "POST", "cs",
         "/api/v1/posts/p1/comments", "", "{\"content\":\"hi\",\"attachment_ids\":[\"a1\"]}"},
        {"updateComment",
         OP(forum, updateComment(QStringLiteral("m1"), QStringList{QStringLiteral("a1")}, QStringLiteral("x"), {})), "PATCH",
         "cs", "/api/v1/comments/m1", "", "{\"content\":\"x\",\"add_attachment_ids\":[\"a1\"]}"},
        {"deleteComment", OP(forum, deleteComment(QStringLiteral("m1"))), "DELETE", "cs", "/api/v1/comments/m1", "", ""},
        {"toggleCommentReaction", OP(forum, toggleCommentReaction(QStringLiteral("m1"), thumbsUp, std::nullopt)), "PUT",
         "cs", "/api/v1/comments/m1/reactions/%F0%9F%91%8D", "", ""},
        {"voteComment", OP(forum, voteComment(QStringLiteral("m1"), 1)), "PUT", "cs", "/api/v1/comments/m1/vote", "",
         "{\"value\":1}"},
        {"an id with a slash stays one segment", OP(forum, getPost(QStringLiteral("p1/../../admin"))), "GET", "cs",
         "/api/v1/posts/p1%2F..%2F..%2Fadmin", "", ""},
    };
    return cases;
}

// Finds the first forum channel in the demo world, going server by server. The result and the
// forum pointer both point into the world held by the service, so they are usable only while that
// world keeps these objects in place. With no forum it returns null and leaves both output
// arguments as they were, which is why callers check the result before using them.
devservice::CommunityServer* serverWithForum(DevServiceFixture& service, int& csIndex, devservice::Channel*& forum)
{
    const QStringList urls = service.csUrls();
    for (devservice::CommunityServer& s : service.world().servers())
        for (devservice::Channel& c : s.channels)
            if (c.type == QLatin1String("forum")) {
                // The index is looked up in csUrls() and not counted in the loop, because callers
                // pass it to SignedInApi and turn it back into a URL with csUrls().at(csIndex). A
                // URL that isn't in the list would give -1.
                csIndex = int(urls.indexOf(s.csUrl));
                // Both loops bind by reference, so this is the address of the channel in the
                // world. Iterating over copies would leave the caller with a dangling pointer.
                forum = &c;
                return &s;
            }
    return nullptr;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// The slots with tables script one answer and check how the client reads it; the two ending in
// OnTheService script nothing and run against the service's own state, so the order of their steps
// matters.
class ForumEndpointsTest : public EndpointTest {
    Q_OBJECT

public:
    // Passes the function itself, not its result, so the base decides when the table is asked for.
    ForumEndpointsTest() : EndpointTest(wireCases) {}

private slots:
    // In rows with count -1 the cursor column isn't looked at, since pages() returns as soon as it
    // has seen the data error.
    void pages_data()
    {
        QTest::addColumn<QString>("list");  // posts, comments, search
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count");     // -1: fails with a data error
        QTest::addColumn<QString>("cursor");
        QTest::newRow("posts: {} is an empty last page") << "posts" << QByteArray("{}") << 0 << "";
        QTest::newRow("posts: a null body likewise") << "posts" << QByteArray("null") << 0 << "";
        // A null list counts as an empty one, but the cursor beside it still has to come through:
        // no posts, yet a next page "n".
        QTest::newRow("posts: null list") << "posts" << QByteArray("{\"posts\":null,\"next_cursor\":\"n\"}") << 0 << "n";
        // One bad element fails the whole page; it isn't skipped, which would give a count of 0
        // here.
        QTest::newRow("posts: element not an object") << "posts" << QByteArray("{\"posts\":[3]}") << -1 << "";
        // The missing list alone would be fine, as the {} row shows, so the failure comes from the
        // number in next_cursor.
        QTest::newRow("posts: cursor of another type") << "posts" << QByteArray("{\"next_cursor\":5}") << -1 << "";
        QTest::newRow("comments: {} is empty") << "comments" << QByteArray("{}") << 0 << "";
        QTest::newRow("comments: comment without content")
            << "comments"
            << QByteArray("{\"comments\":[{\"comment_id\":\"m\",\"post_id\":\"p\",\"channel_id\":\"c\",\"author_id\":\"a\","
                          "\"created_at\":\"2026-01-01T00:00:00Z\"}]}")
            << -1 << "";
        // Zero bytes of body, unlike the row above whose body is the JSON text null. Both must
        // read as an empty page.
        QTest::newRow("search: no body is an empty page") << "search" << QByteArray() << 0 << "";
    }
    void pages()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        QFETCH(QString, cursor);
        auto forum = client->api->forum();
        // Comment pages and post pages are different types, so each branch copies what the checks
        // need into these three variables. They keep their starting values if the call fails.
        qsizetype got = 0;
        std::optional<QString> next;
        bool dataError = false;
        if (list == QLatin1String("comments")) {
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/posts/p/comments"), answerJson(answer));
            const auto page = runToEnd(forum->listComments(QStringLiteral("p"), std::nullopt));
            dataError = failedWithDataError(page);
            if (page.ok()) {
                got = page.value->comments.size();
                next = page.value->nextCursor;
            }
        } else {
            const bool search = list == QLatin1String("search");
            // The scripted path must equal the one the client builds. The query isn't part of it,
            // although the search call also sends its search text.
            scriptAnswer(*service, "GET", search ? QStringLiteral("/api/v1/channels/c/posts/search") : QStringLiteral("/api/v1/channels/c/posts"),
                         answerJson(answer));
            // Both arms of the conditional must have one type, which works because searching and
            // listing return the same kind of page. Comments need a branch of their own for that
            // reason.
            const auto page = search ? runToEnd(forum->searchPosts(QStringLiteral("c"), QStringLiteral("q")))
                                     : runToEnd(forum->listPosts(QStringLiteral("c"), {}));
            dataError = failedWithDataError(page);
            if (page.ok()) {
                got = page.value->posts.size();
                next = page.value->nextCursor;
            }
        }
        if (count < 0) {
            QVERIFY(dataError);
            return;
        }
        // Checked before the counts, because a failed call leaves got at 0 and could otherwise
        // pass for an empty page.
        QVERIFY(!dataError);
        QCOMPARE(int(got), count);
        QCOMPARE(next.value_or(QString()), cursor);
        // value_or() above makes a missing cursor and an empty one look alike. This line tells
        // them apart: a last page must have no cursor at all.
        QCOMPARE(next.has_value(), !cursor.isEmpty());
    }

    // The expected text also selects the endpoint: tallies() counts its commas, so a reaction row
    // needs exactly two and a vote row three.
    void tallies_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // reaction: added,count,emoji | vote: up,down,score,mine
        QTest::newRow("reaction without a body keeps the emoji sent") << QByteArray() << "false,0,party";
        QTest::newRow("reaction count 2.0 reads 2") << QByteArray("{\"added\":true,\"count\":2.0,\"emoji\":\"x\"}") << "true,2,x";
        // The count "2" is a string and isn't converted, so it reads 0. The emoji falls back to
        // "party", the one in the request, and not to an empty text.
        QTest::newRow("reaction values of other types fall back")
            << QByteArray("{\"added\":\"yes\",\"count\":\"2\",\"emoji\":7}") << "false,0,party";
        QTest::newRow("vote {score: 3}") << QByteArray("{\"score\":3}") << "0,0,3,0";
        QTest::newRow("vote without a body") << QByteArray() << "0,0,0,0";
        // 2.9 reads as 2, which shows that the fraction is cut off; rounding would give 3.
        QTest::newRow("vote tallies truncated") << QByteArray("{\"upvotes\":2.9,\"downvotes\":1,\"score\":1,\"my_vote\":-1}")
                                                << "2,1,1,-1";
    }
    void tallies()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        auto forum = client->api->forum();
        // "true,2,x" has two commas and goes to the reaction call, "0,0,3,0" has three and goes to
        // the vote call. An emoji containing a comma would send its row to the wrong branch.
        const bool reaction = expected.count(u',') == 2;
        if (reaction) {
            scriptAnswer(*service, "PUT", QStringLiteral("/api/v1/posts/p/reactions/party"), answerJson(answer));
            const auto r = runToEnd(forum->togglePostReaction(QStringLiteral("p"), QStringLiteral("party"), std::nullopt));
            // Every row must succeed, however odd its answer. QVERIFY leaves the slot on failure,
            // so the value below is read only when there is one.
            QVERIFY(r.ok());
            QCOMPARE(QStringLiteral("%1,%2,%3").arg(r.value->added ? "true" : "false").arg(r.value->count).arg(r.value->emoji),
                     expected);
        } else {
            scriptAnswer(*service, "PUT", QStringLiteral("/api/v1/comments/m/vote"), answerJson(answer));
            const auto v = runToEnd(forum->voteComment(QStringLiteral("m"), 1));
            QVERIFY(v.ok());
            QCOMPARE(QStringLiteral("%1,%2,%3,%4").arg(v.value->upvotes).arg(v.value->downvotes).arg(v.value->score).arg(v.value->myVote),
                     expected);
        }
    }

    // The counterpart of the page rows: a null or absent body is an empty page there, but an
    // operation that returns a single record has nothing to fall back on and must fail.
    void requiredRecords_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("getPost: null body") << "getPost" << QByteArray("null");
        QTest::newRow("getPost: no body") << "getPost" << QByteArray();
        QTest::newRow("updatePost: not an object") << "updatePost" << QByteArray("[]");
        QTest::newRow("createForumCategory: no body") << "createForumCategory" << QByteArray();
        QTest::newRow("createComment: missing content") << "createComment"
                                                        << QByteArray("{\"comment_id\":\"m\",\"post_id\":\"p\"}");
    }
    // Runs the operation named in the row. The last branch takes every name not matched before it,
    // so a row for another operation needs its own branch or it would test createComment.
    void requiredRecords()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        auto forum = client->api->forum();
        if (operation == QLatin1String("getPost")) {
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/posts/p"), answerJson(answer));
            QVERIFY(failedWithDataError(runToEnd(forum->getPost(QStringLiteral("p")))));
        } else if (operation == QLatin1String("updatePost")) {
            scriptAnswer(*service, "PATCH", QStringLiteral("/api/v1/posts/p"), answerJson(answer));
            QVERIFY(failedWithDataError(runToEnd(forum->updatePost(QStringLiteral("p"), {}))));
        } else if (operation == QLatin1String("createForumCategory")) {
            // The answer carries a success status for a creation, so the data error can only come
            // from the body.
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/channels/c/categories"), answerJson(answer, 201));
            QVERIFY(failedWithDataError(runToEnd(forum->createForumCategory(QStringLiteral("c"), {}, QStringLiteral("n")))));
        } else {
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/posts/p/comments"), answerJson(answer, 201));
            QVERIFY(failedWithDataError(runToEnd(forum->createComment(QStringLiteral("p"), {}, QStringLiteral("c")))));
        }
    }

    void selfAssignAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("assignee");  // "" none
        QTest::newRow("an assignee") << QByteArray("{\"assignee_id\":\"u1\"}") << "u1";
        QTest::newRow("null") << QByteArray("{\"assignee_id\":null}") << "";
        QTest::newRow("no body") << QByteArray() << "";
    }
    // The result is nested: the outer value says that the call succeeded, the inner optional
    // whether there is an assignee. Null and a missing body both mean success with nobody
    // assigned.
    void selfAssignAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, assignee);
        scriptAnswer(*service, "PUT", QStringLiteral("/api/v1/posts/p/self-assign"), answerJson(answer));
        const auto result = runToEnd(client->api->forum()->selfAssignPost(QStringLiteral("p")));
        QVERIFY(result.ok());
        QCOMPARE(result.value->value_or(QString()), assignee);
        QCOMPARE(result.value->has_value(), !assignee.isEmpty());
    }

    // A whole thread on the service: create, list, comment, vote, react, lock, and who may do what.
    void threadOnTheService()
    {
        // Starting values that serverWithForum() leaves alone when it finds nothing; the check
        // below then ends the test before they are used.
        int csIndex = -1;
        devservice::Channel* channel = nullptr;
        QVERIFY(serverWithForum(*service, csIndex, channel));
        // Keeps the user that SignedInApi signs in by itself. The lock further down succeeds for
        // this user and is refused to the guest.
        SignedInApi owner(*service, csIndex);
        auto forum = owner.api->forum();

        // The test needs a real tag id from the service, for the new post and again for the
        // filter, so a forum without tags ends it here.
        const auto tags = runToEnd(forum->listForumTags(channel->channelId));
        QVERIFY(tags.ok() && !tags.value->isEmpty());
        const auto created = runToEnd(forum->createPost(
            channel->channelId, newPost(QStringList{tags.value->first().tagId()}, {}, std::nullopt, std::nullopt)));
        QVERIFY(created.ok());
        const QString postId = created.value->postId();
        QCOMPARE(created.value->tags().size(), 1);

        ForumPostFilter byTag;
        byTag.tag = QStringList{tags.value->first().tagId()};
        const auto filtered = runToEnd(forum->listPosts(channel->channelId, byTag));
        QVERIFY(filtered.ok());
        // Looks for the new post among the results and doesn't compare the count, since other
        // posts may carry the same tag.
        QVERIFY(std::any_of(filtered.value->posts.cbegin(), filtered.value->posts.cend(),
                            [&](const ForumPost& p) { return p.postId() == postId; }));

        const auto comment = runToEnd(forum->createComment(postId, {}, QStringLiteral("First!")));
        QVERIFY(comment.ok());
        // The tallies below are exact because the post was just created and nobody else has voted
        // on it.
        const auto vote = runToEnd(forum->votePost(postId, 1));
        QVERIFY(vote.ok());
        QCOMPARE(vote.value->upvotes, 1);
        QCOMPARE(vote.value->myVote, 1);
        // The client passes the 5 on as it is, and the refusal shows up as status 422 on the
        // result.
        const auto badVote = runToEnd(forum->votePost(postId, 5));
        QCOMPARE(httpStatus(badVote), 422);

        // The same call twice: the first adds the reaction, the second takes it away and brings
        // the count back to 0. The outcome depends on the state left by the call before.
        const auto on = runToEnd(forum->togglePostReaction(postId, thumbsUp, std::nullopt));
        QVERIFY(on.ok() && on.value->added);
        QCOMPARE(on.value->emoji, thumbsUp);
        const auto off = runToEnd(forum->togglePostReaction(postId, thumbsUp, std::nullopt));
        QVERIFY(off.ok() && !off.value->added && off.value->count == 0);

        // Self-assignment is a toggle as well. The first call names the caller as assignee, the
        // second leaves the post with none.
        const auto assigned = runToEnd(forum->selfAssignPost(postId));
        QCOMPARE(assigned.value->value_or(QString()), owner.user->userId);
        QVERIFY(!runToEnd(forum->selfAssignPost(postId)).value->has_value());

        // Another member may comment but not lock, and not comment once it is locked.
        devservice::User& guest = service->world().addUser(QStringLiteral("guest@corvidhall.test"), QStringLiteral("pw-guest-1"),
                                                           QStringLiteral("guest"), QStringLiteral("Guest"));
        // The guest has to be a member before it makes requests, so that the 403 answers below are
        // about its rights as a member. The loop variable is a reference, so the id is added to
        // the world's own list.
        for (devservice::CommunityServer& s : service->world().servers())
            if (s.csUrl == service->csUrls().at(csIndex))
                s.memberIds.append(guest.userId);
        // A second client for the same server. It starts with the default user and is switched to
        // the guest before the first call.
        SignedInApi other(*service, csIndex);
        other.signInAs(guest.userId);
        auto theirs = other.api->forum();
        // Sent while the thread is still open, so it succeeds and becomes the second comment
        // counted below.
        QVERIFY(runToEnd(theirs->createComment(postId, {}, QStringLiteral("Me too"))).ok());
        // Only locked is set, and both users send this same change. The guest's 403 and the
        // owner's success therefore differ by nothing but who asks.
        ForumPostChange lock;
        lock.locked = true;
        QCOMPARE(httpStatus(runToEnd(theirs->updatePost(postId, lock))), 403);
        const auto locked = runToEnd(forum->updatePost(postId, lock));
        QVERIFY(locked.ok() && locked.value->locked());
        // The guest could comment a moment ago, so the lock is what makes this fail. The refused
        // comment must not be stored, which the count below confirms.
        QCOMPARE(httpStatus(runToEnd(theirs->createComment(postId, {}, QStringLiteral("Late")))), 403);
        QCOMPARE(httpStatus(runToEnd(theirs->createForumCategory(channel->channelId, {}, QStringLiteral("Mine")))), 403);

        // Two comments are expected, "First!" and "Me too". They fit on one page, so there is no
        // cursor.
        const auto comments = runToEnd(forum->listComments(postId, std::nullopt));
        QVERIFY(comments.ok());
        QCOMPARE(comments.value->comments.size(), 2);
        QVERIFY(!comments.value->nextCursor);
        // Must come before the post is fetched again, because the unread check below looks at the
        // effect of this call. No comment id is given, so the body is {}.
        QVERIFY(runToEnd(forum->markPostRead(postId, std::nullopt)).ok());
        const auto read = runToEnd(forum->getPost(postId));
        QVERIFY(read.ok());
        QCOMPARE(read.value->unread(), false);
        // Deletion comes last, as every step above needs the post. The 404 afterwards shows that
        // it is really gone and not just reported as deleted.
        QVERIFY(runToEnd(forum->deletePost(postId)).ok());
        QCOMPARE(httpStatus(runToEnd(forum->getPost(postId))), 404);
    }

    // Takes one category through creation, move, listing and deletion. The list sizes are exact,
    // so the forum must have no categories when the test begins.
    void categoriesOnTheService()
    {
        int csIndex = -1;
        devservice::Channel* channel = nullptr;
        QVERIFY(serverWithForum(*service, csIndex, channel));
        SignedInApi owner(*service, csIndex);
        auto forum = owner.api->forum();
        const auto made = runToEnd(forum->createForumCategory(channel->channelId, QStringLiteral("🛠"), QStringLiteral("Tools")));
        QVERIFY(made.ok());
        QCOMPARE(made.value->emoji(), std::optional<QString>(QStringLiteral("🛠")));
        // Sends the position alone. The checks below expect it to be 4 and the name still "Tools",
        // so fields left out of the change must keep their values on the service.
        const auto moved = runToEnd(forum->updateForumCategory(channel->channelId, made.value->categoryId(), positionOnly(4)));
        QVERIFY(moved.ok());
        QCOMPARE(moved.value->position(), 4);
        QCOMPARE(moved.value->name(), QStringLiteral("Tools"));
        QCOMPARE(runToEnd(forum->listForumCategories(channel->channelId)).value->size(), 1);
        QVERIFY(runToEnd(forum->deleteForumCategory(channel->channelId, made.value->categoryId())).ok());
        QVERIFY(runToEnd(forum->listForumCategories(channel->channelId)).value->isEmpty());
    }
};

QTEST_GUILESS_MAIN(ForumEndpointsTest)
#include "ForumEndpointsTest.moc"
