// The moderation tools with the local service on its own thread, so that the figures hold the
// client's work and one loopback round trip. Goals: applying a page of the report queue (up to
// 1,000 reports) stays inside a 16 ms frame, opening a report up to its inspection (two requests
// in sequence) under 100 ms, prepending a 50-message history page (up to 2,000 messages) inside
// a frame, and opening one user's 10,000 messages in 200 groups under 300 ms.
#include "EventLoopWait.h"
#include "ServiceThread.h"
#include "SideBySide.h"
#include "support/ClientHarness.h"

#include "features/admin/HistoryInspectorModel.h"
#include "features/admin/ReportsModel.h"
#include "features/admin/ReportsNotifier.h"
#include "features/admin/UserInspectionModel.h"

#include "devservice/World.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ModerationData.h"
#include "devservice/world/SocialData.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Milliseconds of each round, with their median and worst.
struct Figures {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double median() const { return chbench::medianOf(ms); }
    double max() const { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }
    std::string text() const
    {
        char out[96];
        std::snprintf(out, sizeof out, "median %.2f ms, worst %.2f ms over %zu", median(), max(), ms.size());
        return out;
    }
};

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    chbench::Goals goals;

    chbench::ServiceThread<DevServiceFixture> service([] { return std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Demo); });
    QString globalUrl;
    QString serverId;
    QString bulkChannel;
    service.with([&](DevServiceFixture& fixture) {
        devservice::World& world = fixture.world();
        devservice::seedModerationDemo(world);
        devservice::SocialData& social = world.part<devservice::SocialData>();
        devservice::MessageData& messages = world.part<devservice::MessageData>();
        const devservice::User* shrike = world.userByHandle(QStringLiteral("shrike"));
        const devservice::User* chough = world.userByHandle(QStringLiteral("chough"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (qsizetype i = social.reports().size(); i < 1000; ++i) {
            devservice::ModerationReport r;
            r.reportId = devservice::World::newId();
            r.reporterId = chough->userId;
            r.entityType = QStringLiteral("user");
            r.entityId = shrike->userId;
            r.category = QStringLiteral("spam");
            r.createdAt = now.addSecs(-i);
            social.reports().append(r);
        }
        devservice::CommunityServer& bench = world.addCommunityServer(QStringLiteral("Bench"), QStringLiteral("bench"), shrike->userId);
        serverId = bench.serverId;
        // 200 channels with 50 messages each by one user (10,000 in all); the first channel also
        // holds the 2,000-message history.
        for (int c = 0; c < 200; ++c) {
            devservice::Channel& channel = world.addChannel(bench.serverId, QStringLiteral("c%1").arg(c), QStringLiteral("text"));
            if (c == 0)
                bulkChannel = channel.channelId;
            const int count = c == 0 ? 2000 : 50;
            for (int m = 0; m < count; ++m) {
                devservice::StoredMessage& msg = messages.addMessage(channel.channelId, m < count - 50 ? chough->userId : shrike->userId,
                                                                     QStringLiteral("Message %1 of channel %2 with **some** text").arg(m).arg(c));
                msg.createdAt = now.addSecs(-count + m);
            }
        }
        globalUrl = fixture.globalUrl();
    });

    ClientHarness client(globalUrl);
    if (!client.signIn("raven@corvidhall.test", "raven-password"))
        qFatal("sign-in failed");

    // ---- paging the queue to 1,000 reports
    {
        Figures apply;
        double heldKb = 0;
        for (int r = 0; r < rounds; ++r) {
            const size_t before = heapInUse();
            auto model = std::make_unique<ReportsModel>();
            model->setContainer(&client.c());
            model->refresh();
            ReportsNotifier* n = model->notifier();
            chbench::waitFor([&] { return !n->state().isLoading && !n->state().reports.isEmpty(); });
            while (n->state().nextCursor) {
                model->loadMore();
                chbench::waitFor([&] { return !n->state().isLoadingMore; });
                // Applying a page re-derives every row and hands the list adapter the difference;
                // the last page (1,000 rows) is the dearest. Timed by re-deriving the rows as held.
                QElapsedTimer t;
                t.start();
                model->setLanguage(r % 2 ? QStringLiteral("en") : QStringLiteral("de"));
                model->setLanguage(r % 2 ? QStringLiteral("de") : QStringLiteral("en"));
                apply.add(msSince(t) / 2);
            }
            if (n->state().reports.size() != 1000)
                qFatal("the queue holds %d reports", int(n->state().reports.size()));
            heldKb = double(heapInUse() - before) / 1024.0;
            model.reset();
        }
        std::printf("queue of 1,000 reports: apply %s; held %.0f kB\n", apply.text().c_str(), heldKb);
        goals.atMost("applying a queue page, worst ms (frame: 16 ms)", apply.max(), 16.0);
        goals.atMost("1,000 reports held, kB", heldKb, 8192.0);
    }

    // ---- open a report up to its inspection
    {
        ReportsModel model;
        model.setContainer(&client.c());
        model.refresh();
        ReportsNotifier* n = model.notifier();
        chbench::waitFor([&] { return !n->state().isLoading && !n->state().reports.isEmpty(); });
        Figures open;
        for (int r = 0; r < rounds * 4; ++r) {
            const QString id = n->state().reports.at(r % 10).reportId;
            QElapsedTimer t;
            t.start();
            chbench::await(n->selectReport(id));
            open.add(msSince(t));
            if (!n->state().inspector)
                qFatal("no inspection came");
        }
        std::printf("open to inspector: %s\n", open.text().c_str());
        goals.atMost("open to inspector, median ms", open.median(), 100.0);
    }

    // ---- prepending history pages up to 2,000 messages
    {
        Figures prepend;
        for (int r = 0; r < rounds; ++r) {
            HistoryInspectorModel model;
            model.setContainer(&client.c());
            model.setProperty("serverId", serverId);
            model.setProperty("channelId", bulkChannel);
            chbench::await(model.loadInitial());
            QElapsedTimer t;
            // From the page's arrival to its rows inserted at the top.
            QObject::connect(&model, &HistoryInspectorModel::changed, [&] {
                if (t.isValid() && !model.loadingMore())
                    prepend.add(msSince(t));
            });
            while (model.hasOlder()) {
                model.loadEarlier();
                chbench::waitFor([&] { return model.loadingMore(); }, 1000);
                chbench::waitFor([&] {
                    if (!model.loadingMore())
                        return true;
                    t.start();
                    return false;
                });
            }
            if (model.held().size() != 2000)
                qFatal("the history holds %d messages", int(model.held().size()));
        }
        std::printf("prepending 50-message pages to 2,000: %s\n", prepend.text().c_str());
        goals.atMost("prepending a page, median ms (frame: 16 ms)", prepend.median(), 16.0);
    }

    // ---- one user's 10,000 messages in 200 groups
    {
        Figures open;
        for (int r = 0; r < rounds; ++r) {
            UserInspectionModel model;
            model.setContainer(&client.c());
            QElapsedTimer t;
            t.start();
            chbench::await(model.load(QStringLiteral("shrike")));
            open.add(msSince(t));
            const QVariantList clusters = model.content().value(QStringLiteral("clusters")).toList();
            if (clusters.isEmpty() || clusters.first().toMap().value(QStringLiteral("groups")).toList().size() < 200)
                qFatal("the content came incomplete");
        }
        std::printf("10,000 messages in 200 groups: %s\n", open.text().c_str());
        goals.atMost("opening a user's content, median ms", open.median(), 300.0);
    }
    return goals.exitCode();
}
