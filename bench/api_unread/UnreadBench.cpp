// The rail seeds the unread counts of every joined server, one base URL each. Fetched
// concurrently, 20 servers should cost about one round trip: the goal is within 1.5 times the
// time of a single fetch. Every answer is held back by a fixed delay, so the figure measures the
// overlap of the requests rather than the speed of the loopback.

#include "../EventLoopWait.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "devservice/DevService.h"
#include "devservice/world/ServerData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;

namespace {

// main tops the seeded world up to this number but never trims it. The seed must not hold more
// servers, since the round fetches every server in the world while the printout names this
// constant.
constexpr int serverCount = 20;

// Hands out one fixed token. A refresh returns the same token again, so no sign-in or refresh
// traffic enters the timing.
class StaticSession final : public AuthSession {
public:
    QString token;
    QString accessToken() const override { return token; }
    QString authStateName() const override { return QStringLiteral("AuthAuthenticated"); }
    QCoro::Task<QString> refreshToken() override { co_return QString(token); }
    QCoro::Task<void> logout() override { co_return; }
};

// The coroutine keeps references to the counters and the loop across its suspension, so they must
// outlive it. The URL is taken by value and lives in the coroutine's own frame.
QCoro::Task<void> fetch(ChannelApi& channels, QString csUrl, int expected, int& done, int& failed, int count,
                        QEventLoop& loop)
{
    try {
        const UnreadCounts counts = co_await channels.getAllUnreadCounts(csUrl);
        // An answer of the wrong size counts as a failure too, since a quick but empty reply would
        // otherwise pass as a good time.
        if (counts.size() != expected)
            ++failed;
    } catch (...) {
        ++failed;
    }
    // Failed fetches are counted as done as well, otherwise a single error would leave the loop
    // waiting for ever.
    if (++done == count)
        loop.quit();
}

// Milliseconds for fetching the counts of `urls` all at once.
double round(ChannelApi& channels, const QStringList& urls, int& failed)
{
    // Declared before the tasks, so that the loop and the counter are destroyed after them.
    QEventLoop loop;
    int done = 0;
    QElapsedTimer timer;
    timer.start();
    // A QCoro task runs as soon as it is called, up to its first suspension. The loop below
    // therefore starts every request before any answer is handled, and the vector holds the tasks
    // until the round is over.
    std::vector<QCoro::Task<void>> tasks;
    for (const QString& url : urls)
        tasks.push_back(fetch(channels, url, 1, done, failed, int(urls.size()), loop));
    // quit() has no effect on a loop that is not yet running. If every fetch had already finished,
    // exec() would never return.
    if (done < urls.size())
        loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

// Sorts its own copy. The list must not be empty; an even count gives the upper of the two middle
// values, for example index 2 of 4.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const int delayMs = argc > 2 ? std::max(1, atoi(argv[2])) : 150;

    devservice::DevService service;
    devservice::World& world = service.world();
    world.seedDemo();
    const devservice::User& demo = world.users().front();
    // The size before the addition is the number in the name, so names do not repeat: from 3
    // seeded servers the loop adds "Bench 3" to "Bench 19".
    while (int(world.servers().size()) < serverCount) {
        const int n = int(world.servers().size());
        world.addCommunityServer(QStringLiteral("Bench %1").arg(n), QStringLiteral("bench-%1").arg(n), demo.userId);
        // Each added server needs a channel, because front() is called on its channel list below.
        world.addChannel(world.servers().back().serverId, QStringLiteral("general"), QStringLiteral("text"));
    }
    if (!service.start()) {
        std::fprintf(stderr, "local service did not start: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    auto& data = world.part<devservice::ServerData>();
    QStringList urls;
    for (const devservice::CommunityServer& server : world.servers()) {
        // Exactly one channel with unread messages per server.
        for (const devservice::Channel& channel : server.channels)
            data.setUnread(demo.userId, channel.channelId, 0);
        // Must follow the loop that zeroes the counts, or the 5 would be erased. The single entry
        // left is the 1 that round() expects.
        data.setUnread(demo.userId, server.channels.front().channelId, 5);
        urls << server.csUrl;
    }
    // With the default 150 ms, twenty fetches one after another would take at least 3000 ms, a
    // ratio near 20, while overlapping ones stay near 1.
    chbench::holdAnswers(service.control(), "GET", QStringLiteral("/api/v1/channels/unread"), delayMs);

    auto session = std::make_shared<StaticSession>();
    session->token = service.control().issueTokens(demo.userId).accessToken;
    ProviderContainer container(
        std::vector<Override>{overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
    // The lambda refers to the container, which is declared first and so outlives the client.
    RealApiClient api(container, [&container] { return activeCsBaseUrl(container); }, service.globalUrl());
    const std::unique_ptr<ChannelApi> channels = api.channels();

    int failed = 0;
    round(*channels, urls, failed);  // warm up: connections to every listener
    std::vector<double> single;
    std::vector<double> all;
    // Single and joint fetches alternate, so a drift in the machine's load touches both medians.
    for (int i = 0; i < rounds; ++i) {
        single.push_back(round(*channels, {urls.first()}, failed));
        all.push_back(round(*channels, urls, failed));
    }
    const double one = median(single);
    const double twenty = median(all);
    const double ratio = twenty / one;
    std::printf("unread counts, %d rounds, answers held %d ms\n", rounds, delayMs);
    std::printf("  one server:            %8.1f ms (median)\n", one);
    std::printf("  %d servers at once:    %8.1f ms (median)\n", serverCount, twenty);
    std::printf("  ratio:                 %8.2f  (goal: at most 1.50) %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
    std::printf("  failed fetches:        %8d\n", failed);
    // A failed fetch, even one from the warm-up, fails the run whatever the ratio. Exit code 2
    // means a missed goal or a failure, 1 that the service did not start.
    return failed == 0 && ratio <= 1.5 ? 0 : 2;
}
