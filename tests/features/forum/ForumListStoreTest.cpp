// The thread list, categories and tags stores against a scripted forum area and a gateway fed by
// the test: event scripts as tables (events -> list), paging under every filter combination,
// filter changes that void a page on its way, and the category echoes in either order.
#include "ForumTestData.h"
#include "ScriptedForum.h"

#include "support/LogCapture.h"

#include "features/forum/ForumProviders.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// The store under test is the one for this key. The server's data and the pushed events name
// channel c1 as well, and those marked c2 must not touch it.
const ForumKey key{QStringLiteral("c1"), QStringLiteral("s1")};

// A server's threads of channel c1, paged by `pageSize` with the offset as cursor, filtered as
// the request asks.
struct ServerPosts {
    QList<ForumPost> all;
    int pageSize = 50;

    // Also gives the tests their expected lists, so it has to follow the same argument names as
    // the requests. An empty or absent tag means no tag filter, whereas status and priority filter
    // as soon as their key is present. A thread has to pass all the filters given, and the order
    // of `all` is kept.
    QList<ForumPost> matching(const QJsonObject& args) const
    {
        QList<ForumPost> out;
        for (const ForumPost& p : all) {
            const QString tag = args.value(QStringLiteral("tag")).toString();
            if (!tag.isEmpty() && std::none_of(p.tags().begin(), p.tags().end(), [&](const ForumTag& t) { return t.tagId() == tag; }))
                continue;
            if (args.contains(QStringLiteral("status")) && p.status() != args.value(QStringLiteral("status")).toString())
                continue;
            if (args.contains(QStringLiteral("priority")) && p.priority() != args.value(QStringLiteral("priority")).toString())
                continue;
            out.append(p);
        }
        return out;
    }
    // The cursor is the offset of the next page as text; a missing one reads as 0, the first page.
    // With five matches and pages of two, the answers carry the cursors "2", "4" and none.
    std::any answer(const ScriptedCall& call) const
    {
        // An empty result means the script has no answer to this call.
        if (call.op != u"listPosts")
            return {};
        const QList<ForumPost> found = matching(call.args);
        const int from = call.args.value(QStringLiteral("cursor")).toString().toInt();
        ForumPostPage page;
        page.posts = found.mid(from, pageSize);
        // Strictly less: four matches in pages of two end after the second page, with no cursor
        // leading to an empty third one.
        if (from + pageSize < found.size())
            page.nextCursor = QString::number(from + pageSize);
        return page;
    }
};

// The id is used as the name too, so one argument fills both places.
QString tagJson(const QString& id)
{
    return QStringLiteral(R"([{"tag_id":"%1","channel_id":"c1","name":"%1"}])").arg(id);
}

// The three threads most tests start from. They differ on purpose: p1 has every filterable field
// and tag t1, p2 just a category, p3 just a status and no category.
QList<ForumPost> eventBase()
{
    return {post("p1", QStringLiteral(R"({"status":"open","priority":"low","category_id":"k1","tags":%1})").arg(tagJson("t1"))),
            post("p2", R"({"category_id":"k1"})"), post("p3", R"({"status":"closed"})")};
}

// Without a cursor the page is the last one.
ForumPostPage page(const QList<ForumPost>& posts, std::optional<QString> cursor = {})
{
    return ForumPostPage{posts, std::move(cursor)};
}

QStringList ids(const QList<ForumPost>& posts)
{
    QStringList out;
    for (const ForumPost& p : posts)
        out.append(p.postId());
    return out;
}

// Expects a JSON array; text that does not parse gives an empty list, not an error.
QList<ForumCategory> categories(const QString& json)
{
    QList<ForumCategory> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        out.append(ForumCategory::fromJson(v.toObject()));
    return out;
}

// A category whose name is its id, since the tests look at ids and positions alone.
QJsonObject categoryObject(const QString& id, int position)
{
    return QJsonObject{{QStringLiteral("category_id"), id}, {QStringLiteral("channel_id"), QStringLiteral("c1")},
                       {QStringLiteral("name"), id}, {QStringLiteral("position"), position}};
}

QStringList categoryIds(const QList<ForumCategory>& list)
{
    QStringList out;
    for (const ForumCategory& c : list)
        out.append(c.categoryId());
    return out;
}

} // namespace

// Each case gets its own stores and its own server, set up in init(). There are two ways to answer
// requests: the responder, which answers from `server` or a lambda, or, with the responder set to
// nullptr, by hand, which lets a test choose the order in which answers arrive.
class ForumListStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedStores> stores;
    ServerPosts server;

    // Opens the store, which sends the first listPosts request, and settles. With a responder the
    // first page is then loaded; without one the request is still waiting for its answer, and
    // several tests rely on that.
    ForumNotifier& list()
    {
        ForumNotifier& n = stores->open(forumProvider, key);
        ScriptedStores::settle();
        return n;
    }
    const ForumState& state() { return stores->container->read(forumProvider(key)); }

    // "NAME {json}": channel c1 unless the data names one; a created post is a whole post.
    void push(const QString& line)
    {
        // The name ends at the first space, and everything after it is the JSON, which may hold
        // spaces itself.
        const qsizetype space = line.indexOf(u' ');
        const QString name = line.left(space);
        QJsonObject data = QJsonDocument::fromJson(line.mid(space + 1).toUtf8()).object();
        // A create event must carry a complete post, so the few fields given in the script are
        // filled up by postObject. Updates stay as written, since for them a missing field has a
        // meaning of its own.
        if (name == u"FORUM_POST_CREATE")
            data = postObject(data.value(QStringLiteral("post_id")).toString(), line.mid(space + 1));
        // Added last and only when absent, so a script can name c2 to play an event from another
        // channel.
        if (!data.contains(QStringLiteral("channel_id")))
            data.insert(QStringLiteral("channel_id"), QStringLiteral("c1"));
        stores->push(name, data);
    }

private slots:
    void init()
    {
        stores = std::make_unique<ScriptedStores>();
        // A new server also brings the page size back to 50 after the test that lowers it.
        server = ServerPosts{eventBase()};
        // The responder reads `server` at the time of the call, so a test may change the threads
        // or the page size up to the moment it opens the store.
        stores->scripted.responder = [this](const ScriptedCall& call) { return server.answer(call); };
    }
    void cleanup() { stores.reset(); }

    // Every row starts from the threads of eventBase(), pushes its events and compares the list as
    // text, in which fields that are not set do not appear. `loads` counts the load that built the
    // list too: 1 means the events sent no request, 2 that they caused one reload.
    void events_data()
    {
        QTest::addColumn<QString>("filter");  // "status=open" and the like, or ""
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("loads");
        const QString p1 = QStringLiteral("p1 status=open priority=low category=k1");
        const QStringList base{p1, "p2 category=k1", "p3 status=closed"};
        // The base list with line i replaced, for events that change a single thread.
        auto with = [&](int i, const QString& s) {
            QStringList l = base;
            l[i] = s;
            return l;
        };
        QTest::newRow("create goes first") << "" << QStringList{R"(FORUM_POST_CREATE {"post_id":"p9"})"} << QStringList{"p9"} + base << 1;
        QTest::newRow("create twice lists once")
            << "" << QStringList{R"(FORUM_POST_CREATE {"post_id":"p9"})", R"(FORUM_POST_CREATE {"post_id":"p9"})"} << QStringList{"p9"} + base << 1;
        // A thread that is already listed keeps its place and its fields; it is not moved to the
        // front.
        QTest::newRow("create of a listed thread") << "" << QStringList{R"(FORUM_POST_CREATE {"post_id":"p2"})"} << base << 1;
        QTest::newRow("create in another channel") << "" << QStringList{R"(FORUM_POST_CREATE {"post_id":"p9","channel_id":"c2"})"} << base << 1;
        // The number 5 is no title, so the thread cannot be read from the event. The list is
        // fetched again, and as the server has no p9 it looks as before.
        QTest::newRow("create that does not read reloads") << "" << QStringList{R"(FORUM_POST_CREATE {"post_id":"p9","title":5})"} << base << 2;
        // For the status, null and absent differ: null removes it, as here, and a missing key, as
        // in the next row, leaves it alone.
        QTest::newRow("null status clears") << "" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p1","status":null})"}
                                            << with(0, "p1 priority=low category=k1") << 1;
        QTest::newRow("absent status stays") << "" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p1","title":"New"})"}
                                             << with(0, "p1 title=New status=open priority=low category=k1") << 1;
        // The title follows another rule than the status: null leaves it as it is. The rest of the
        // same event, the assignee, is still applied.
        QTest::newRow("null title stays") << "" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p1","title":null,"assignee_id":"u-b"})"}
                                          << with(0, "p1 status=open priority=low assignee=u-b category=k1") << 1;
        QTest::newRow("update never inserts") << "" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p7","title":"x"})"} << base << 1;
        // One unreadable field voids the whole event, the valid title included. Unlike a create
        // that cannot be read, it causes no reload.
        QTest::newRow("update that does not read changes nothing")
            << "" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p1","pinned":"yes","title":"x"})"} << base << 1;
        QTest::newRow("a pin does not move the thread") << "" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p3","pinned":true})"}
                                                        << with(2, "p3 status=closed pinned=1") << 1;
        // The position is the index in "order": p2 gets 0 and p1 gets 2. p3 stands at index 1 but
        // is not in category k1, so it gets no position, and its index is not given to anyone
        // else. The order of the list itself does not change.
        QTest::newRow("reorder within its category")
            << "" << QStringList{R"(FORUM_POST_UPDATE {"action":"reorder","category_id":"k1","order":["p2","p3","p1"]})"}
            << QStringList{p1 + " pos=2", "p2 category=k1 pos=0", "p3 status=closed"} << 1;
        QTest::newRow("empty reorder") << "" << QStringList{R"(FORUM_POST_UPDATE {"action":"reorder","category_id":"k1","order":[]})"}
                                       << base << 1;
        QTest::newRow("delete") << "" << QStringList{R"(FORUM_POST_DELETE {"post_id":"p2"})"} << QStringList{base[0], base[2]} << 1;
        QTest::newRow("delete in another channel") << "" << QStringList{R"(FORUM_POST_DELETE {"post_id":"p2","channel_id":"c2"})"} << base << 1;
        // Somebody else's comment, which raises both the total and the count of new ones.
        const QString other = QStringLiteral(R"(FORUM_COMMENT_CREATE {"comment_id":"x","post_id":"p2","author_id":"u-b"})");
        QTest::newRow("comments count") << "" << QStringList{other, other} << with(1, "p2 category=k1 comments=2 new=2") << 1;
        // The comment of "u-me" raises the total alone.
        QTest::newRow("own comment is not new")
            << "" << QStringList{R"(FORUM_COMMENT_CREATE {"comment_id":"x","post_id":"p2","author_id":"u-me"})"}
            << with(1, "p2 category=k1 comments=1") << 1;
        QTest::newRow("comment of an unlisted thread") << "" << QStringList{R"(FORUM_COMMENT_CREATE {"comment_id":"x","post_id":"p8"})"}
                                                       << base << 1;
        // Under the filter the list holds just p1, the one open thread. Of the two created ones
        // the closed p8 stays out and p9 goes in front.
        QTest::newRow("filtered: a created thread must pass the filter")
            << "status=open"
            << QStringList{R"(FORUM_POST_CREATE {"post_id":"p8","status":"closed"})", R"(FORUM_POST_CREATE {"post_id":"p9","status":"open"})"}
            << QStringList{"p9 status=open", p1} << 1;
        // The update makes p1 fail the filter, so it is taken out without asking the server, and
        // the list ends up empty.
        QTest::newRow("filtered: a thread closed live leaves an open-only list")
            << "status=open" << QStringList{R"(FORUM_POST_UPDATE {"post_id":"p1","status":"closed"})"} << QStringList{} << 1;
        // The new thread has no tags and so does not belong in a list for t1.
        QTest::newRow("filtered by tag") << "tag=t1" << QStringList{R"(FORUM_POST_CREATE {"post_id":"p9"})"} << QStringList{p1} << 1;
    }
    void events()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, events);
        QFETCH(QStringList, expected);
        QFETCH(int, loads);
        ForumNotifier& n = list();
        // The value starts after the equals sign, at 7 for "status=" and at 4 for "tag=".
        if (filter.startsWith(u"status="))
            n.setStatusFilter(filter.mid(7));
        else if (filter.startsWith(u"tag="))
            n.setTagFilter(filter.mid(4));
        ScriptedStores::settle();
        // Counted after the filter's own request has been sent, so that request is the first load
        // for this row and the 1 added below stands for it.
        const std::size_t before = stores->scripted.of("listPosts").size();
        for (const QString& e : events)
            push(e);
        QCOMPARE(describeAll(state().posts), expected);
        QCOMPARE(int(stores->scripted.of("listPosts").size() - before) + 1, loads);
    }

    void readMarkClearsCounters()
    {
        list();
        push(R"(FORUM_COMMENT_CREATE {"comment_id":"x","post_id":"p2","author_id":"u-b"})");
        // The comment had raised both counters of p2. Reading the thread clears the new ones and
        // leaves the total at 1. p2 is still at index 1, as a comment does not move its thread.
        stores->container->read(forumProvider(key).notifier()).onPostRead(QStringLiteral("p2"));
        QCOMPARE(describe(state().posts[1]), QStringLiteral("p2 category=k1 comments=1"));
    }

    // Every page under every combination of the three filters: the server's filtered list,
    // page after page, with each request carrying the filters.
    void pagingUnderFilters_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("priority");
        // Two values for each of the three filters give eight rows; "" leaves that filter unset.
        for (const char* tag : {"", "t1"})
            for (const char* status : {"", "open"})
                for (const char* priority : {"", "low"})
                    QTest::addRow("tag=%s status=%s priority=%s", tag, status, priority) << tag << status << priority;
    }
    void pagingUnderFilters()
    {
        QFETCH(QString, tag);
        QFETCH(QString, status);
        QFETCH(QString, priority);
        // Set before the store opens, since its first request is answered with this size.
        server.pageSize = 2;
        // Tag, status and priority of q0 to q7, mixed so that the filters give lists of different
        // lengths. All eight match without a filter; tag t1 alone matches q0, q2, q4, q6 and q7;
        // all three filters together match q0, q6 and q7.
        const char* rows[][3] = {{"t1", "open", "low"},  {"t2", "open", "high"}, {"t1", "closed", "high"}, {"", "open", "low"},
                                 {"t1", "open", "high"}, {"t2", "closed", "low"}, {"t1", "open", "low"},    {"t1", "open", "low"}};
        server.all.clear();
        for (int i = 0; i < 8; ++i) {
            // Looks at the first character, which is the terminating zero for an empty text: such
            // a thread gets an empty array of tags.
            const QString tags = *rows[i][0] ? tagJson(QLatin1String(rows[i][0])) : QStringLiteral("[]");
            server.all.append(post(QStringLiteral("q%1").arg(i),
                                   QStringLiteral(R"({"tags":%1,"status":"%2","priority":"%3"})").arg(tags, rows[i][1], rows[i][2])));
        }
        // This loads the unfiltered list first. Each filter set afterwards asks for the list
        // again, and the requests are settled together once all the filters are in place.
        ForumNotifier& n = list();
        if (!tag.isEmpty())
            n.setTagFilter(tag);
        if (!status.isEmpty())
            n.setStatusFilter(status);
        if (!priority.isEmpty())
            n.setPriorityFilter(priority);
        ScriptedStores::settle();
        // The newest request at this point is the one for the first page under the full set of
        // filters, so it has the index first - 1.
        const std::size_t first = stores->scripted.of("listPosts").size();
        // The guard ends the loop should hasMore never turn false. Eight threads in pages of two
        // need three further pages at the most, well under ten.
        for (int guard = 0; state().hasMore && guard < 10; ++guard) {
            startGuarded(n.loadMore());
            ScriptedStores::settle();
        }
        // Uses the key names of the request, so the same object asks the server model for the
        // expected list and is held against the arguments of each call below.
        QJsonObject filters;
        if (!tag.isEmpty())
            filters.insert(QStringLiteral("tag"), tag);
        if (!status.isEmpty())
            filters.insert(QStringLiteral("status"), status);
        if (!priority.isEmpty())
            filters.insert(QStringLiteral("priority"), priority);
        const QList<ForumPost> expected = server.matching(filters);
        QCOMPARE(ids(state().posts), ids(expected));
        QVERIFY(!state().isLoading);
        const auto calls = stores->scripted.of("listPosts");
        // Pages are rounded up: five matches need (5 + 1) / 2 = 3 requests, four need 2. The lower
        // bound of 1 is for an empty result, which still costs one request. The 1 on the left
        // counts the first page, which `first` already includes.
        QCOMPARE(calls.size() - first + 1, std::size_t(std::max<qsizetype>(1, (expected.size() + 1) / 2)));
        // Starts at the first page under all the filters. Earlier requests were sent while the
        // filters were still being set and may lack some of them.
        for (std::size_t i = first - 1; i < calls.size(); ++i)
            for (auto it = filters.begin(); it != filters.end(); ++it)
                QCOMPARE(calls[i]->args.value(it.key()), it.value());
        // At the last page, further calls send nothing.
        startGuarded(n.loadMore());
        ScriptedStores::settle();
        // loadMore after the last page must return without a request, so the count stays.
        QCOMPARE(stores->scripted.of("listPosts").size(), calls.size());
    }

    void filterChangeVoidsTheFirstPage_data()
    {
        QTest::addColumn<bool>("oldAnswerFirst");
        QTest::newRow("old answer first") << true;
        QTest::newRow("new answer first") << false;
    }
    void filterChangeVoidsTheFirstPage()
    {
        QFETCH(bool, oldAnswerFirst);
        // Without a responder each request waits until the test answers it, so the two answers can
        // be given in either order.
        stores->scripted.responder = nullptr;
        ForumNotifier& n = list();
        const auto old = stores->scripted.pending("listPosts");
        QVERIFY(old);
        // The change comes while the first page is still on its way, and its request is sent at
        // once, without waiting for that page.
        n.setStatusFilter(QStringLiteral("closed"));
        ScriptedStores::settle();
        // pending() still returning the old call shows that it has not been answered; the newer
        // one is then the last call. If the old one were no longer waiting, `fresh` would be null
        // and the next check would fail.
        const auto fresh = stores->scripted.pending("listPosts") == old ? stores->scripted.last("listPosts") : nullptr;
        QVERIFY(fresh && fresh != old);
        QCOMPARE(fresh->args.value("status").toString(), QStringLiteral("closed"));
        for (const auto& call : oldAnswerFirst ? std::vector{old, fresh} : std::vector{fresh, old}) {
            // The old request gets all three threads, as it had no filter, and the new one just
            // the closed p3.
            ScriptedForum::answer(call, call == old ? page(eventBase()) : page({eventBase()[2]}));
            ScriptedStores::settle();
        }
        // Both orders must end alike. An old answer coming first must not be listed, and one
        // coming last must not replace p3.
        QCOMPARE(ids(state().posts), QStringList{"p3"});
        QVERIFY(!state().isLoading);
    }

    void filterChangeVoidsTheNextPage()
    {
        stores->scripted.responder = nullptr;
        ForumNotifier& n = list();
        // The cursor makes hasMore true, without which loadMore would send nothing.
        ScriptedForum::answer(stores->scripted.pending("listPosts"), page({eventBase()[0]}, QStringLiteral("1")));
        ScriptedStores::settle();
        startGuarded(n.loadMore());
        ScriptedStores::settle();
        const auto next = stores->scripted.pending("listPosts");
        QCOMPARE(next->args.value("cursor").toString(), QStringLiteral("1"));
        // The filter changes while the second page of the old list is on its way.
        n.setTagFilter(QStringLiteral("t9"));
        ScriptedStores::settle();
        // The request for the new filter is answered first, with an empty last page. Should the
        // old page no longer be waiting, a null call is passed instead.
        ScriptedForum::answer(stores->scripted.pending("listPosts") == next ? stores->scripted.last("listPosts") : nullptr, page({}));
        ScriptedStores::settle();
        // The late page brings p2, which belongs to the list before the change. Appending it would
        // mix two lists, so posts must stay empty, and hasMore must keep the value from the newer
        // answer.
        ScriptedForum::answer(next, page({eventBase()[1]}));
        ScriptedStores::settle();
        QVERIFY(state().posts.isEmpty());
        QVERIFY(!state().hasMore);
    }

    void pageWithALiveThreadListsItOnce()
    {
        stores->scripted.responder = nullptr;
        list();
        // The event arrives before the first page, which contains p2 as well.
        push(R"(FORUM_POST_CREATE {"post_id":"p2","category_id":"k1"})");
        ScriptedForum::answer(stores->scripted.pending("listPosts"), page(eventBase()));
        ScriptedStores::settle();
        // p2 keeps the place the event gave it, and the page adds what is not yet listed, p1 and
        // p3, in its own order.
        QCOMPARE(ids(state().posts), QStringList({"p2", "p1", "p3"}));
    }

    void oneLoadAtATime()
    {
        stores->scripted.responder = nullptr;
        ForumNotifier& n = list();
        // The first page is still waiting for its answer, so neither this refresh nor loadMore may
        // send a second request.
        startGuarded(n.loadPosts(true));
        startGuarded(n.loadMore());
        ScriptedStores::settle();
        QCOMPARE(stores->scripted.of("listPosts").size(), std::size_t(1));
        // The same tag sends nothing; the same status reloads.
        n.setTagFilter(std::nullopt);
        ScriptedStores::settle();
        QCOMPARE(stores->scripted.of("listPosts").size(), std::size_t(1));
        n.setStatusFilter(std::nullopt);
        ScriptedStores::settle();
        QCOMPARE(stores->scripted.of("listPosts").size(), std::size_t(2));
    }

    void failedLoadKeepsTheList()
    {
        stores->scripted.responder = nullptr;
        ForumNotifier& n = list();
        ScriptedForum::answer(stores->scripted.pending("listPosts"), page(eventBase(), QStringLiteral("3")));
        ScriptedStores::settle();
        // Set up after the successful first page, so the lines checked below come from the
        // failure.
        LogCapture log(QStringLiteral("ForumNotifier."));
        startGuarded(n.loadMore());
        ScriptedStores::settle();
        ScriptedForum::fail(stores->scripted.pending("listPosts"));
        ScriptedStores::settle();
        QCOMPARE(ids(state().posts), QStringList({"p1", "p2", "p3"}));
        QVERIFY(!state().isLoading);
        // The cursor survives the failure, so the same page can be asked for again.
        QVERIFY(state().hasMore);
        // One failure gives one log entry, which names the method, carries the status 500 and runs
        // over more than one line.
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines[0].startsWith(QStringLiteral("ForumNotifier.loadMore error: ")) && log.lines[0].contains(u"500")
                     && log.lines[0].contains(u'\n'),
                 qPrintable(log.lines[0]));
    }

    void categoryEchoInEitherOrder_data()
    {
        QTest::addColumn<bool>("echoFirst");
        QTest::newRow("answer, then echo") << false;
        QTest::newRow("echo, then answer") << true;
    }
    void categoryEchoInEitherOrder()
    {
        QFETCH(bool, echoFirst);
        // Creating a category has no scripted answer here, so that call waits and the test can
        // push the echo before or after answering it.
        stores->scripted.responder = [](const ScriptedCall& call) -> std::any {
            if (call.op == u"listForumCategories")
                return categories(R"([{"category_id":"k1","channel_id":"c1","name":"A","position":0}])");
            return {};
        };
        ForumCategoryNotifier& n = stores->open(forumCategoryProvider, QStringLiteral("c1"));
        ScriptedStores::settle();
        // The outer optional tells whether the coroutine has finished, the inner one whether it
        // returned a category.
        std::optional<std::optional<ForumCategory>> created;
        // The notifier and the result are parameters and not captures: the lambda object is gone
        // after this statement, and captures would go with it while the coroutine is still
        // suspended. `created` has to live until the coroutine has finished.
        [](ForumCategoryNotifier& n, auto& out) -> QCoro::Task<void> {
            out = co_await n.createCategory(QStringLiteral("📁"), QStringLiteral("B"));
        }(n, created);
        ScriptedStores::settle();
        const QJsonObject k2 = categoryObject(QStringLiteral("k2"), 1);
        // The gateway's report of the same new category, with the same id as in the answer to the
        // request.
        auto echo = [&] {
            stores->push(QStringLiteral("FORUM_CATEGORY_UPDATE"),
                         {{"channel_id", "c1"}, {"action", "create"}, {"category", k2}, {"category_id", "k2"}});
        };
        if (echoFirst)
            echo();
        ScriptedForum::answer(stores->scripted.pending("createForumCategory"), ForumCategory::fromJson(k2));
        ScriptedStores::settle();
        if (!echoFirst)
            echo();
        QVERIFY(created && *created);
        // The category comes in twice, through the answer and through the echo, and must be listed
        // once, whichever is first.
        QCOMPARE(categoryIds(stores->container->read(forumCategoryProvider(QStringLiteral("c1")))), QStringList({"k1", "k2"}));
    }

    void categoryEvents_data()
    {
        // The store starts with k0, k1 and k2 at positions 0, 1 and 2. `loads` includes the first
        // request, so 2 means that the event caused a reload.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("category");  // an id and a position "k3:1", or ""
        QTest::addColumn<QString>("categoryId");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("loads");
        // A create for a listed id is ignored as a whole: taking over position 5 would have put k1
        // last.
        QTest::newRow("create of a listed one") << "create" << "k1:5" << "" << QStringList{"k0", "k1", "k2"} << 1;
        // k9 shares position 1 with k1 and is placed behind it, ahead of k2 at 2.
        QTest::newRow("update of an unlisted one adds it in place") << "update" << "k9:1" << "" << QStringList{"k0", "k1", "k9", "k2"} << 1;
        // Position 7 is beyond the others, so k0 moves from the first place to the last.
        QTest::newRow("update moves by position") << "update" << "k0:7" << "" << QStringList{"k1", "k2", "k0"} << 1;
        QTest::newRow("delete by id") << "delete" << "" << "k1" << QStringList{"k0", "k2"} << 1;
        // When no id is given on its own, the one in the category object is used; its position has
        // no part in it.
        QTest::newRow("delete by the category object") << "delete" << "k2:0" << "" << QStringList{"k0", "k1"} << 1;
        // There is nothing to tell which one to delete, so the list stays and no reload is asked
        // for.
        QTest::newRow("delete without an id") << "delete" << "" << "" << QStringList{"k0", "k1", "k2"} << 1;
        QTest::newRow("create without a category") << "create" << "" << "" << QStringList{"k0", "k1", "k2"} << 1;
        // Where the event cannot be understood the store does not guess but fetches the list
        // again, here for an unknown action and below for a category whose id is a number.
        QTest::newRow("unknown action reloads") << "rename" << "" << "" << QStringList{"k0", "k1", "k2"} << 2;
        QTest::newRow("category that does not read reloads") << "update" << "bad" << "" << QStringList{"k0", "k1", "k2"} << 2;
    }
    void categoryEvents()
    {
        QFETCH(QString, action);
        QFETCH(QString, category);
        QFETCH(QString, categoryId);
        QFETCH(QStringList, expected);
        QFETCH(int, loads);
        stores->scripted.responder = [](const ScriptedCall& call) -> std::any {
            if (call.op == u"listForumCategories")  // positions 2, 0, 1 are listed 0, 1, 2
                return QList<ForumCategory>{ForumCategory::fromJson(categoryObject("k2", 2)), ForumCategory::fromJson(categoryObject("k0", 0)),
                                            ForumCategory::fromJson(categoryObject("k1", 1))};
            return {};
        };
        stores->open(forumCategoryProvider, QStringLiteral("c1"));
        ScriptedStores::settle();
        QJsonObject data{{"channel_id", "c1"}, {"action", action}};
        if (category == u"bad")
            data.insert("category", QJsonObject{{"category_id", 5}});
        else if (!category.isEmpty())
            data.insert("category", categoryObject(category.section(u':', 0, 0), category.section(u':', 1).toInt()));
        if (!categoryId.isEmpty())
            data.insert("category_id", categoryId);
        // Starts after the first load, so it holds just what the event causes.
        LogCapture log(QStringLiteral("ForumCategoryNotifier."));
        stores->push(QStringLiteral("FORUM_CATEGORY_UPDATE"), data);
        QCOMPARE(categoryIds(stores->container->read(forumCategoryProvider(QStringLiteral("c1")))), expected);
        QCOMPARE(int(stores->scripted.of("listForumCategories").size()), loads);
        // Each reload is explained by one log line, and an event that is applied or ignored logs
        // nothing.
        QCOMPARE(log.lines.size(), loads - 1);
        if (action == u"rename")
            QCOMPARE(log.lines.value(0), QStringLiteral("ForumCategoryNotifier._onCategoryUpdate unknown action: rename — reloading"));
    }

    void categoryOperations()
    {
        // The answer to an update has position 9 whatever was asked for, and a create fails with a
        // 409, so the test sees how the store treats both.
        stores->scripted.responder = [](const ScriptedCall& call) -> std::any {
            if (call.op == u"listForumCategories")
                return QList<ForumCategory>{ForumCategory::fromJson(categoryObject("k0", 0)), ForumCategory::fromJson(categoryObject("k1", 1))};
            if (call.op == u"updateForumCategory")
                return ForumCategory::fromJson(categoryObject(call.args.value("categoryId").toString(), 9));
            if (call.op == u"createForumCategory")
                throw ApiError(ApiHttpError{409, QStringLiteral("Name in use"), {}, {}});
            return {};
        };
        ForumCategoryNotifier& n = stores->open(forumCategoryProvider, QStringLiteral("c1"));
        ScriptedStores::settle();
        const auto k = [&] { return categoryIds(stores->container->read(forumCategoryProvider(QStringLiteral("c1")))); };
        std::optional<bool> updated;
        [](ForumCategoryNotifier& n, std::optional<bool>& out) -> QCoro::Task<void> {
            // Only the position is given; the two empty fields stand for no change.
            out = co_await n.updateCategory(QStringLiteral("k0"), ForumCategoryChange{{}, {}, 9});
        }(n, updated);
        ScriptedStores::settle();
        QCOMPARE(updated, std::optional(true));
        // The answer's position 9 puts k0 behind k1, so the list is sorted again after an update.
        QCOMPARE(k(), QStringList({"k1", "k0"}));
        // Removed meanwhile: true, and nothing comes back.
        stores->push(QStringLiteral("FORUM_CATEGORY_UPDATE"), {{"channel_id", "c1"}, {"action", "delete"}, {"category_id", "k1"}});
        updated.reset();
        [](ForumCategoryNotifier& n, std::optional<bool>& out) -> QCoro::Task<void> {
            out = co_await n.updateCategory(QStringLiteral("k1"), ForumCategoryChange{QStringLiteral("x"), {}, {}});
        }(n, updated);
        ScriptedStores::settle();
        QCOMPARE(updated, std::optional(true));
        QCOMPARE(k(), QStringList({"k0"}));
        std::optional<std::optional<ForumCategory>> created;
        [](ForumCategoryNotifier& n, auto& out) -> QCoro::Task<void> { out = co_await n.createCategory(std::nullopt, QStringLiteral("A")); }(n, created);
        ScriptedStores::settle();
        // The coroutine has finished and returned no category: the error from the server ends
        // inside createCategory and is not thrown on to the caller.
        QVERIFY(created && !*created);
        // A default QJsonValue is null, and a missing key would read as undefined, which is not
        // equal to it. So a category without an emoji must be sent with an explicit null.
        QCOMPARE(stores->scripted.last("createForumCategory")->args.value("emoji"), QJsonValue());
    }

    void tagEvents_data()
    {
        // The event carries the channel's complete set of tags, so the list is replaced and not
        // merged. The store starts with t1, and `loads` includes the request that fetched it.
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("loads");
        // The tags are sent as b, a and listed by position, 1 before 2; t1 is gone because the
        // event does not name it.
        QTest::newRow("whole list, sorted") << "c1" << R"([{"tag_id":"b","channel_id":"c1","name":"B","position":2},{"tag_id":"a","channel_id":"c1","name":"A","position":1}])"
                                            << QStringList{"a", "b"} << 1;
        // An empty array is a valid list and removes every tag, without a reload to make sure.
        QTest::newRow("empty list empties") << "c1" << "[]" << QStringList{} << 1;
        QTest::newRow("another channel") << "c2" << "[]" << QStringList{"t1"} << 1;
        // This tag has an id but no name, so the event is not applied, not even in part. The list
        // is fetched again and holds t1 as before.
        QTest::newRow("a tag that does not read reloads") << "c1" << R"([{"tag_id":"b"}])" << QStringList{"t1"} << 2;
    }
    void tagEvents()
    {
        QFETCH(QString, channel);
        QFETCH(QString, tags);
        QFETCH(QStringList, expected);
        QFETCH(int, loads);
        stores->scripted.responder = [](const ScriptedCall& call) -> std::any {
            // The first load and a reload get the same single tag, so a reload shows in the number
            // of calls and not in the list.
            if (call.op == u"listForumTags")
                return QList<ForumTag>{ForumTag::fromJson(QJsonDocument::fromJson(tagJson("t1").toUtf8()).array()[0].toObject())};
            return {};
        };
        stores->open(forumTagProvider, QStringLiteral("c1"));
        ScriptedStores::settle();
        stores->push(QStringLiteral("FORUM_TAG_UPDATE"), {{"channel_id", channel}, {"tags", QJsonDocument::fromJson(tags.toUtf8()).array()}});
        QStringList got;
        for (const ForumTag& t : stores->container->read(forumTagProvider(QStringLiteral("c1"))))
            got.append(t.tagId());
        QCOMPARE(got, expected);
        QCOMPARE(int(stores->scripted.of("listForumTags").size()), loads);
    }
};

// The stores and the scripted service need an event loop but no window.
QTEST_GUILESS_MAIN(ForumListStoreTest)
#include "ForumListStoreTest.moc"
