// The forum stores under live events, each side by side with the same change on a plain vector:
//  - one event applied to a 2,000-thread list (a status change, a new comment's counters);
//  - one event applied to a 2,000-comment thread (a comment's votes, a comment edit);
//  - 1,000 events replayed through the gateway stream at 1,000 a second: the queue of pending
//    deliveries must not grow;
//  - the memory of a thread store holding 2,000 comments.
//
//   bench_forum [rounds]
// Exits with 1 when a goal it prints is missed.

#include "../SideBySide.h"
#include "features/forum/ForumTestData.h"
#include "features/forum/ScriptedForum.h"

#include "features/forum/ForumProviders.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

// Shared by the stores and the plain vectors, so that each floor works on a list of the same
// length.
constexpr int size = 2000;

// Pads to six digits, so that ids sorted as text are also in numeric order: 42 becomes 000042.
QString idOf(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Builds the event through the gateway's own parser. The result is dereferenced unchecked, so the
// name and data must be ones the parser accepts. Called inside the measured lambdas, it adds its
// cost to the store sides but not to the floors.
GatewayEvent event(const QString& name, const QJsonObject& data)
{
    return *parseGatewayEvent(QJsonObject{{QStringLiteral("t"), name}, {QStringLiteral("d"), data}}).event;
}

// The floor: the thread as a bare struct in a std::vector, changed in place.
struct PlainItem {
    QString id;
    QString status;
    qint64 count = 0;
    qint64 upvotes = 0;
    QString content;
};

// Uses the same ids as the stores, so one id from next() finds an entry on either side.
std::vector<PlainItem> plainItems()
{
    std::vector<PlainItem> v;
    for (int i = 0; i < size; ++i)
        v.push_back(PlainItem{idOf(i), QStringLiteral("open"), 0, 0, QStringLiteral("text")});
    return v;
}

// Searches from the front, so the cost depends on where the id stands. The callers use the result
// without a null check, which holds because next() yields only ids below size and the vectors keep
// all their items.
PlainItem* findPlain(std::vector<PlainItem>& v, const QString& id)
{
    for (PlainItem& p : v)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Bytes in allocated blocks as glibc counts them. Large blocks mapped on their own with mmap are
// counted in another field and are not included.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The default is odd, so the median is a measured middle value with as many rounds below it as
    // above.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 101;
    chbench::Goals goals;

    ScriptedStores stores;
    QList<ForumPost> threads;
    QList<ForumComment> comments;
    // Answers the stores' requests from the two lists above, which are captured by reference and
    // read at the time of the call. Each list must therefore be filled before its store is opened
    // and kept until the store has loaded.
    stores.scripted.responder = [&](const ScriptedCall& call) -> std::any {
        if (call.op == u"listPosts")
            return ForumPostPage{threads, std::nullopt};
        if (call.op == u"getPost")
            return post(QStringLiteral("p1"));
        if (call.op == u"listComments")
            return ForumCommentPage{comments, std::nullopt};
        if (call.op == u"markPostRead")
            return 0;
        return {};
    };
    for (int i = 0; i < size; ++i)
        threads.append(post(idOf(i), R"({"status":"open","body":"A thread body of a usual length, a sentence or two."})"));
    const ForumKey key{QStringLiteral("c1"), QStringLiteral("s1")};
    ForumNotifier& list = stores.open(forumProvider, key);
    ScriptedStores::settle();
    // The list store has loaded by now; from here on listPosts would answer with an empty page.
    threads.clear();
    // Taken after the thread list has loaded, so the difference below covers only what is
    // allocated for the comments and their store.
    const std::size_t heapBefore = heapInUse();
    for (int i = 0; i < size; ++i)
        comments.append(comment(idOf(i), R"({"content":"A comment of a usual length, a sentence or two of text."})"));
    ForumPostNotifier& thread = stores.open(forumPostProvider, QStringLiteral("p1"));
    ScriptedStores::settle();
    // This list was filled after the first heap reading, so it has to be released before the
    // second, or its own storage would be counted as the store's.
    comments.clear();
    const double threadStoreMb = double(heapInUse() - heapBefore) / 1e6;
    // Events on an empty or half-filled store would give times that mean nothing, so the bench
    // stops here.
    if (stores.container->read(forumProvider(key)).posts.size() != size
        || stores.container->read(forumPostProvider(QStringLiteral("p1"))).comments.size() != size) {
        std::printf("the stores did not load\n");
        return 1;
    }

    int n = 0;
    // Steps through the ids in a scattered but repeatable order: 0, 1919, 1838, 1757 and so on.
    // 7919 shares no factor with 2,000, so 2,000 calls in a row give each id once. The counter is
    // shared by all sides of both benches and by the replay.
    auto next = [&n] { return idOf((n++ * 7919) % size); };
    std::vector<PlainItem> plainThreads = plainItems();
    std::vector<PlainItem> plainComments = plainItems();

    chbench::SideBySide listBench("one event on a 2,000-thread list");
    listBench.add("status change (FORUM_POST_UPDATE)", [&] {
        list.handleEvent(event(QStringLiteral("FORUM_POST_UPDATE"),
                               {{"channel_id", "c1"}, {"post_id", next()}, {"status", n % 2 ? "closed" : "open"}}));
        // Part of the measured time, so that work the event leaves in the microtask queue is
        // counted and does not fall to the next side.
        drainMicrotasks();
    });
    listBench.add("floor: the same on a plain vector", [&] { findPlain(plainThreads, next())->status = n % 2 ? u"closed"_qs : u"open"_qs; });
    listBench.add("new comment (FORUM_COMMENT_CREATE)", [&] {
        list.handleEvent(event(QStringLiteral("FORUM_COMMENT_CREATE"),
                               {{"channel_id", "c1"}, {"post_id", next()}, {"comment_id", "x"}, {"author_id", "u-b"}}));
        drainMicrotasks();
    });
    listBench.add("floor: a counter on a plain vector", [&] { ++findPlain(plainThreads, next())->count; });
    listBench.run(rounds);

    chbench::SideBySide threadBench("one event on a 2,000-comment thread");
    threadBench.add("comment votes (FORUM_VOTE_UPDATE)", [&] {
        thread.handleEvent(event(QStringLiteral("FORUM_VOTE_UPDATE"), {{"target", "comment"}, {"id", next()}, {"upvotes", n}, {"score", n}}));
        drainMicrotasks();
    });
    threadBench.add("floor: the votes on a plain vector", [&] { findPlain(plainComments, next())->upvotes = n; });
    threadBench.add("comment edit (FORUM_COMMENT_UPDATE)", [&] {
        thread.handleEvent(event(QStringLiteral("FORUM_COMMENT_UPDATE"), commentObject(next(), R"({"content":"edited"})")));
        drainMicrotasks();
    });
    threadBench.add("floor: the text on a plain vector", [&] { findPlain(plainComments, next())->content = QStringLiteral("edited"); });
    threadBench.run(rounds);

    // The numbers follow the order of the add() calls: 0 and 2 are the stores, 1 and 3 their
    // floors. A side added in between shifts them.
    goals.atMost("list: status change, median ms", listBench.side(0).median(), 1.0);
    goals.atMost("list: new comment, median ms", listBench.side(2).median(), 1.0);
    goals.atMost("thread: comment votes, median ms", threadBench.side(0).median(), 1.0);
    goals.atMost("thread: comment edit, median ms", threadBench.side(2).median(), 1.0);

    // 1,000 events at 1,000 a second through the client's stream, as the gateway delivers them:
    // each must be handled before the next is due, so nothing queues up.
    int worstBacklog = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 1000; ++i) {
        const QString id = next();
        stores.client->events().add(event(QStringLiteral("FORUM_VOTE_UPDATE"), {{"target", "comment"}, {"id", id}, {"upvotes", i}}));
        stores.client->events().add(
            event(QStringLiteral("FORUM_POST_UPDATE"), {{"channel_id", "c1"}, {"post_id", id}, {"title", QStringLiteral("T%1").arg(i)}}));
        // Read right after both events are added and before the event loop runs, so it counts this
        // pair's deliveries together with any left over from earlier steps.
        worstBacklog = std::max(worstBacklog, pendingMicrotasks());
        // Holds step i until i + 1 ms after the start, so step 9 ends at 10 ms, and handles events
        // meanwhile. A step that is already late handles none here, so falling behind shows up as
        // a larger backlog.
        while (clock.nsecsElapsed() < qint64(i + 1) * 1000000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ScriptedStores::settle();
    std::printf("replay: 2 x 1,000 events in %.1f ms, worst backlog %d deliveries\n", clock.nsecsElapsed() / 1e6, worstBacklog);
    goals.atMost("replay at 1,000 events/s: pending deliveries", worstBacklog, 4);

    std::printf("memory: a thread store with 2,000 comments holds %.2f MB of heap\n", threadStoreMb);

    stores.keep.clear();
    return goals.exitCode();
}
