// The console's replies and live health. The admin area hands the console its answer as the
// HTTP layer decoded it (QJsonDocument), so reading a reply costs that parse plus the records;
// the goals compare it with the bare parse: at most 1x its time and 2x its memory. Then 100
// server-status events (one second's worth) patch the health list of 1,000 servers; each patch
// must stay far inside one 16 ms frame.
#include "SideBySide.h"

#include "features/admin/AdminNotifier.h"
#include "models/AdminRecords.h"
#include "models/User.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <malloc.h>

using namespace ch;
using namespace chbench;

namespace {

// Builds the JSON reply holding `n` users. The index is padded to 12 digits, so user 7 gets an id
// ending in 000000000007 and all ids have the same length. Only user 0 is an admin.
QByteArray usersReply(int n)
{
    QJsonArray users;
    for (int i = 0; i < n; ++i)
        users.append(QJsonObject{{"user_id", QStringLiteral("01a2c17c-4e11-7018-9a6d-%1").arg(i, 12, 10, QLatin1Char('0'))},
                                 {"global_handle", QStringLiteral("user%1").arg(i)},
                                 {"email", QStringLiteral("user%1@corvidhall.test").arg(i)},
                                 {"display_name", QStringLiteral("User %1").arg(i)},
                                 {"status", "online"},
                                 {"created_at", "2026-01-02T03:04:05.123Z"},
                                 {"updated_at", "2026-01-02T03:04:05.123Z"},
                                 {"is_admin", i == 0},
                                 {"is_banned", false}});
    return QJsonDocument(QJsonObject{{"users", users}}).toJson(QJsonDocument::Compact);
}

// Grows the list until its compact JSON reaches `bytes`, so the page may be larger than asked, but
// not smaller. Turning the list into text costs far more than adding an entry, so the size is
// measured only at i = 0, 500, 1000 and so on; between those the loop condition sees the old size
// and the page can overshoot by up to 500 entries.
QByteArray auditReply(qsizetype bytes)
{
    QJsonArray entries;
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i) {
        entries.append(QJsonObject{{"log_id", QStringLiteral("log-%1").arg(i)},
                                   {"admin_user_id", "01a2c17c-4e11-7018-9a6d-2a2fb88fee2b"},
                                   {"admin_handle", "raven"},
                                   {"action", "ban_user"},
                                   {"target_type", "user"},
                                   {"target_id", QStringLiteral("target-%1").arg(i)},
                                   {"details", QJsonObject{{"reason", "spam in #general"},
                                                           {"evidence", QJsonObject{{"messages", i}, {"reports", QJsonArray{"r-1", "r-2"}}}}}},
                                   {"ip_address", "127.0.0.1"},
                                   {"created_at", "2026-01-02T03:04:05.123Z"}});
        if (i % 500 == 0)
            out = QJsonDocument(QJsonObject{{"total", i + 1}, {"entries", entries}}).toJson(QJsonDocument::Compact);
    }
    // Serialized again rather than returning `out`, which is still empty when `bytes` is zero or
    // less and the loop never ran; `total` then agrees with the empty list.
    return QJsonDocument(QJsonObject{{"total", entries.size()}, {"entries", entries}}).toJson(QJsonDocument::Compact);
}

template <class T>
void benchmark_keep(const T& t)
{
    // The empty assembly takes the object's address and claims to touch memory, so the compiler
    // must really build the object. Nothing is copied, and a temporary passed in dies at the end
    // of the caller's statement, which puts its release inside the timed run.
    asm volatile("" : : "r"(&t) : "memory");
}

// Bytes in blocks handed out by glibc's malloc, not the size of the process; only the difference
// between two readings is of use here.
size_t heapInUse() { return mallinfo2().uordblks; }

// What holding the result of `make` costs on the heap.
template <class F>
double heldKb(F make)
{
    // Whatever `make` allocates and frees on its way is gone before the second reading, so only
    // what its result retains is counted. The benchmark_keep() after that reading keeps the result
    // from being optimized away.
    const size_t before = heapInUse();
    auto held = make();
    const size_t after = heapInUse();
    benchmark_keep(held);
    return double(after - before) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    Goals goals;

    // Both replies are built once, outside any timing, and the two sides of a comparison read the
    // same bytes.
    const QByteArray users = usersReply(500);
    const QByteArray audit = auditReply(5 * 1024 * 1024);
    {
        SideBySide s("500 users");
        const Side& bare = s.add("bare QJsonDocument parse", [&] { benchmark_keep(QJsonDocument::fromJson(users)); });
        const Side& read = s.add("parse and read the User records", [&] {
            // The array, the list and the document behind them are freed when the lambda returns,
            // so this side pays for its clean-up just as the bare parse does.
            const QJsonArray a = QJsonDocument::fromJson(users).object().value("users").toArray();
            QList<User> out;
            out.reserve(a.size());
            for (const QJsonValue& v : a)
                out.append(User::fromJson(v.toObject()));
            benchmark_keep(out);
        });
        s.run(rounds);
        goals.atMost("500 users: time against the bare parse", read.median() / bare.median(), 1.0);
    }
    {
        // The title shows the real size, since auditReply() may pass the 5 MB it was asked for.
        SideBySide s("audit page of " + std::to_string(audit.size() / 1024) + " kB");
        const Side& bare = s.add("bare QJsonDocument parse", [&] { benchmark_keep(QJsonDocument::fromJson(audit)); });
        const Side& read = s.add("parse and read the AuditLogPage", [&] {
            benchmark_keep(AuditLogPage::fromJson(QJsonDocument::fromJson(audit).object()));
        });
        s.run(rounds);
        goals.atMost("5 MB audit page: time against the bare parse", read.median() / bare.median(), 1.0);
        const double docKb = heldKb([&] { return QJsonDocument::fromJson(audit); });
        // The document is a temporary inside the lambda and is gone before the second heap
        // reading. The figure is therefore what the page keeps on its own, not page and document
        // together.
        const double pageKb = heldKb([&] { return AuditLogPage::fromJson(QJsonDocument::fromJson(audit).object()); });
        std::printf("  held: document %.0f kB, records %.0f kB\n", docKb, pageKb);
        goals.atMost("5 MB audit page: memory against the bare parse", pageKb / docKb, 2.0);
    }
    {
        // The list lives outside the timed side and is replaced by each patch, so changes carry
        // over from one event to the next and from round to round.
        QList<ServerHealth> health;
        for (int i = 0; i < 1000; ++i)
            health.append(ServerHealth::fromJson(QJsonObject{{"server_id", QStringLiteral("s%1").arg(i)},
                                                             {"name", QStringLiteral("Server %1").arg(i)},
                                                             {"cs_url", "http://127.0.0.1"},
                                                             {"health_status", "healthy"},
                                                             {"is_active", true},
                                                             {"registered_at", "2026-01-01T00:00:00Z"},
                                                             {"ping_ms", 20}}));
        SideBySide s("100 status events on 1,000 servers");
        const Side& second = s.add("one second of events", [&] {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            for (int e = 0; e < 100; ++e) {
                ServerStatusUpdateEvent ev;
                // 37 shares no factor with 1000, so the 100 events hit 100 different servers
                // spread over the list: event 1 goes to s37, event 27 to s999, event 28 wraps
                // round to s36.
                ev.serverId = QStringLiteral("s%1").arg((e * 37) % 1000);
                // Every fifth event, starting with the first, reports offline: 20 of the 100.
                ev.status = e % 5 ? QStringLiteral("online") : QStringLiteral("offline");
                ev.pingMs = e;
                health = withServerStatus(health, ev, now);
            }
        });
        s.run(rounds);
        // One run is 100 events, so its median is divided by 100: a run of 40 ms counts as 0.4 ms
        // for each event.
        goals.atMost("one event's patch, ms (frame: 16 ms)", second.median() / 100, 1.0);
    }
    return goals.exitCode();
}
