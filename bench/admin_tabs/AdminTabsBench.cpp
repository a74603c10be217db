// The console panels' work per change. Rows are rebuilt from immutable state and applied to the
// keyed list model on every change, so a change must cost far less than one 16 ms frame:
// - 500 users and 5,000 log entries: rows built and applied (a first fill, then a change);
// - 1,000 server cards after one live status event: health patched, cards filtered, sorted and
//   applied;
// - the node detail's 7-day chart: 10,080 samples in each of four series, thinned and drawn
//   into 860x90 pixels, under 8 ms a frame at the 99th percentile.
#include "SideBySide.h"

#include "features/admin/AdminNotifier.h"
#include "features/admin/GuildsModel.h"
#include "features/admin/MetricChart.h"
#include "features/admin/ServerLogsModel.h"
#include "features/admin/UsersModel.h"

#include "core/locale/AppDateFormatter.h"
#include "core/state/KeyedListModel.h"
#include "models/AdminFleet.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <malloc.h>

using namespace ch;
using namespace chbench;

namespace {

// Sorts its own copy, so the caller's samples keep their order. The index is rounded down and held
// to the last element: 30 or 100 samples give the slowest one, 200 give index 198, the second
// slowest. No samples give -1.
double p99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

// Bytes in blocks handed out by glibc's malloc; the log section takes the difference of two
// readings around filling its model.
size_t heapInUse() { return mallinfo2().uordblks; }

// Every 50th user is an admin, which makes 10 of the 500.
QList<User> users(int n)
{
    QList<User> out;
    for (int i = 0; i < n; ++i)
        out.append(User::fromJson(QJsonObject{{"user_id", QStringLiteral("u%1").arg(i)},
                                              {"global_handle", QStringLiteral("user%1").arg(i)},
                                              {"email", QStringLiteral("user%1@corvidhall.test").arg(i)},
                                              {"display_name", QStringLiteral("User %1").arg(i)},
                                              {"created_at", "2026-01-02T03:04:05.123Z"},
                                              {"is_admin", i % 50 == 0}}));
    return out;
}

// Entries run from newest to oldest, 13 seconds apart, so 5,000 of them reach back about 18 hours.
// Every third comes from the second service and every seventh is an error, which gives the rows
// differing levels and services.
QList<ServerLogEntry> logs(int n)
{
    QList<ServerLogEntry> out;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < n; ++i)
        out.append(ServerLogEntry::fromJson(QJsonObject{
            {"id", QStringLiteral("log-%1").arg(i)},
            {"ts", now.addSecs(-i * 13).toString(Qt::ISODateWithMs)},
            {"service", i % 3 ? "cs" : "qor"},
            {"level", i % 7 ? "info" : "error"},
            {"target", "http"},
            {"message", QStringLiteral("GET /api/v1/channels/%1/messages 200 in %2 ms").arg(i).arg(i % 90)},
            {"fields", QJsonObject{{"request_id", QStringLiteral("req-%1").arg(i)}}}}));
    return out;
}

// Server i and health record i share the id "s<i>", which is what ties the two lists together;
// keep them in step when changing either.
AdminState servers(int n)
{
    AdminState s;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < n; ++i) {
        s.servers.append(Server::fromJson(QJsonObject{{"server_id", QStringLiteral("s%1").arg(i)},
                                                      {"name", QStringLiteral("Server %1").arg((i * 7919) % n)},
                                                      {"cs_url", "http://127.0.0.1"},
                                                      {"member_count", i},
                                                      {"cluster_name", "Loopback"},
                                                      {"is_online", true},
                                                      {"host_name", "127.0.0.1"},
                                                      {"handle", QStringLiteral("server-%1").arg(i)}}));
        s.serversHealth.append(ServerHealth::fromJson(QJsonObject{{"server_id", QStringLiteral("s%1").arg(i)},
                                                                  {"name", "x"},
                                                                  {"cs_url", "http://127.0.0.1"},
                                                                  {"health_status", "healthy"},
                                                                  {"is_active", true},
                                                                  {"registered_at", "2026-01-01T00:00:00Z"},
                                                                  {"last_ping_at", now.toString(Qt::ISODate)},
                                                                  {"ping_ms", 20 + i % 200}}));
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while being
    // constructed. With the offscreen one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    Goals goals;

    {
        const QList<User> list = users(500);
        QList<User> changed = list;
        // Writing to the element detaches this list from `list`, so the two differ in user 250
        // alone. The new record also leaves out the email and the admin flag that the old one had,
        // so more than the name changes in its row.
        changed[250] = User::fromJson(QJsonObject{{"user_id", "u250"}, {"global_handle", "user250"},
                                                  {"display_name", "Renamed"}, {"is_banned", true}});
        KeyedListModel model({"userId", "displayName", "handle", "email", "joined", "isAdmin", "isBanned", "letter"});
        bool flip = false;
        SideBySide s("500 users");
        const Side& fill = s.add("rows built and applied after one change", [&] {
            // Swapping the two lists makes each run differ from the last by one user; applying the
            // same list twice would measure a run without a change. The first fill of the empty
            // model falls into the untimed round that run() does first.
            model.apply(UsersModel::rowsFor(flip ? changed : list));
            flip = !flip;
        });
        s.run(rounds);
        goals.atMost("500 users: one change, ms (frame: 16 ms)", fill.median(), 4.0);
    }
    {
        const QList<ServerLogEntry> five = logs(5000);
        const AppDateFormatter fmt(std::nullopt, std::nullopt);
        // Taken after the entries and the formatter exist, so neither is counted as a cost of the
        // rows.
        const size_t before = heapInUse();
        KeyedListModel model({"entryId", "level", "levelColor", "time", "service", "target", "message"});
        // The list from rowsFor() is a temporary that is freed at the end of this statement, so
        // the next reading sees only what the model holds on to.
        model.apply(ServerLogsModel::rowsFor(five, fmt));
        const double kb = double(heapInUse() - before) / 1024.0;
        std::printf("  5,000 log rows held: %.0f kB\n", kb);
        // 2 kB for each row allows about 10,000 kB for the whole list.
        goals.atMost("5,000 log rows: held kB per row", kb / 5000, 2.0);
        QList<ServerLogEntry> more = five;
        more.append(logs(100));
        bool flip = false;
        SideBySide s("5,000 log entries");
        const Side& page = s.add("rows rebuilt and applied after a page", [&] {
            // The model already holds the 5,000 rows, so the untimed round adds the page of 100.
            // Timed rounds then take it away and add it back in turn, and the median covers both
            // directions.
            model.apply(ServerLogsModel::rowsFor(flip ? five : more, fmt));
            flip = !flip;
        });
        s.run(rounds);
        goals.atMost("5,000 log rows: one page, ms", page.median(), 40.0);
    }
    {
        AdminState state = servers(1000);
        KeyedListModel model({"serverId", "name", "csUrl", "healthText", "healthColor", "pingText", "pingColor",
                              "pingStale", "active", "members", "clusterText", "clusterColor", "hostText", "hostColor",
                              "nodesText", "handle", "vanitySlug"});
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Fills the model in name order, while the timed side sorts by ping. The one large
        // reordering thus happens in the untimed round, and timed rounds see only what one event
        // moves.
        model.apply(GuildsModel::rowsFor(state, QString(), std::nullopt, QStringLiteral("name"), now));
        int e = 0;
        std::vector<double> frames;
        SideBySide s("1,000 server cards");
        const Side& event = s.add("health event patched, cards rebuilt", [&] {
            ServerStatusUpdateEvent ev;
            // `e` is read here before the next line increments it, so the order of these lines
            // matters. The first run sends s0 offline with ping 1, the second sends s37 online
            // with ping 2.
            ev.serverId = QStringLiteral("s%1").arg((e * 37) % 1000);
            ev.status = ++e % 2 ? QStringLiteral("offline") : QStringLiteral("online");
            ev.pingMs = e % 300;
            // The patched list goes back into `state`, so every event works on the outcome of
            // those before it.
            state.serversHealth = withServerStatus(state.serversHealth, ev, now);
            model.apply(GuildsModel::rowsFor(state, QString(), std::nullopt, QStringLiteral("ping"), now));
        });
        s.run(rounds);
        // Judged by the slow end rather than the median: with the default 30 rounds, p99() returns
        // the slowest one.
        goals.atMost("1,000 cards after one event, ms (frame: 16 ms)", p99(event.ms), 16.0);
    }
    {
        QList<QPointF> series[4];
        const qint64 t0 = QDateTime::currentMSecsSinceEpoch() - 7LL * 86400 * 1000;
        // One sample a minute: 7 x 24 x 60 = 10,080. Each series is a sine of its own period plus
        // a step that repeats every 13 minutes, with values between 10 and 82.
        for (int i = 0; i < 10080; ++i)
            for (int k = 0; k < 4; ++k)
                series[k].append(QPointF(double(t0 + i * 60000LL), 40 + 30 * std::sin(i / (200.0 + k * 50)) + (i % 13)));
        // The four charts are stacked as strips of 90 pixels in one image.
        QImage image(860, 90 * 4, QImage::Format_ARGB32_Premultiplied);
        QPainterPath lines[4];
        QPainterPath fills[4];
        SideBySide s("7-day chart, 4 x 10,080 samples");
        // When the answer or the size changes: the paths are built once.
        const Side& build = s.add("four paths built from the samples", [&] {
            for (int k = 0; k < 4; ++k) {
                // Leaves 2 pixels free above and below within each strip, room for the 2-pixel
                // pen: the second chart spans y 92 to 178.
                const QRectF area(1, 90 * k + 2, 858, 86);
                lines[k] = MetricChart::curve(MetricChart::thinned(series[k], 860), area);
                fills[k] = MetricChart::fillUnder(lines[k], area);
            }
        });
        // Every frame that repaints the charts.
        const Side& frame = s.add("four series drawn", [&] {
            // The fills are translucent, so without clearing they would build up from frame to
            // frame.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            for (int k = 0; k < 4; ++k) {
                p.fillPath(fills[k], QColor(0x1f, 0xe6, 0x76, 30));
                p.setPen(QPen(QColor(0xFF00E676), 2));
                p.drawPath(lines[k]);
            }
        });
        // At least 100 rounds, whatever was asked for, since a 99th percentile of fewer samples
        // says little. At exactly 100 it is still the slowest frame.
        s.run(std::max(rounds, 100));
        goals.atMost("7-day chart: paths built, ms", build.median(), 8.0);
        goals.atMost("7-day chart frame, ms at p99", p99(frame.ms), 8.0);
    }
    return goals.exitCode();
}
