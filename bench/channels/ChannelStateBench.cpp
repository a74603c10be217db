// 100 community servers at their own addresses with 50 channels each (5,000 channels), 10 of
// every server's channels unread, the local service on a thread of its own. Measures, min and
// median over the rounds:
// - seeding: from a fresh set of gateway clients to every server's counts in the state, against
//   one round trip of the unread request (goal: within 1.5 times). Every unread answer is held
//   back by a fixed delay, so that the figure measures how well the 100 requests overlap rather
//   than how fast one thread of the local service answers 100 loopback requests;
// - loading one server's channels and subscribing them;
// - memory of ChannelState per channel;
// - the work from one MESSAGE_CREATE on a client's stream to the raised count (goal < 1 ms).
// The goals compare medians; exits non-zero when one is missed.
//   build/bench/channels/bench_channel_state [rounds [delay ms]]

#include "../EventLoopWait.h"
#include "../ServiceThread.h"
#include "../SideBySide.h"
#include "support/ClientHarness.h"

#include "features/channels/ChannelNotifier.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "devservice/world/ServerData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int serverCount = 100;
constexpr int channelsPerServer = 50;
constexpr int unreadPerServer = 10;

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const { return chbench::medianOf(values); }
    void print(const char* what, const char* unit) const
    {
        std::printf("%-44s min %10.3f  median %10.3f %s\n", what, chbench::minOf(values), median(), unit);
    }
};

int seededChannels(const ChannelState& s)
{
    int n = 0;
    for (auto it = s.unreadCounts.cbegin(); it != s.unreadCounts.cend(); ++it)
        n += it.value() > 0 ? 1 : 0;
    return n;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    const int delayMs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 100;

    chbench::ServiceThread<DevServiceFixture> service([] { return std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Empty); });
    QString globalUrl;
    service.with([&](DevServiceFixture& fixture) {
        devservice::World& world = fixture.world();
        devservice::User& user = world.addUser("bench@corvidhall.test", "bench-password", "bench", "Bench");
        devservice::ServerData& data = world.part<devservice::ServerData>();
        for (int s = 0; s < serverCount; ++s) {
            devservice::CommunityServer& server = world.addCommunityServer(QStringLiteral("Server %1").arg(s), QStringLiteral("s%1").arg(s), user.userId);
            for (int c = 0; c < channelsPerServer; ++c) {
                devservice::Channel& channel = world.addChannel(server.serverId, QStringLiteral("channel-%1").arg(c), "text");
                if (c < unreadPerServer)
                    data.setUnread(user.userId, channel.channelId, 1 + c);
            }
            if (fixture.service().startCommunityServer(server.serverId).isEmpty())
                qFatal("a listener did not start");
        }
        chbench::holdAnswers(fixture.control(), "GET", QStringLiteral("/api/v1/channels/unread"), delayMs);
        globalUrl = fixture.globalUrl();
    });

    ClientHarness client(globalUrl);
    if (!client.signIn("bench@corvidhall.test", "bench-password"))
        qFatal("sign-in failed");
    ProviderContainer& c = client.c();
    ChannelNotifier& channels = c.read(channelProvider.notifier());
    if (!chbench::waitFor([&] { return seededChannels(c.read(channelProvider)) == serverCount * unreadPerServer; }))
        qFatal("the first seeding did not finish");

    Figures roundTrip, seeding, load, event;
    const QString firstUrl = c.read(serverProvider).servers.first().csUrl();
    for (int r = 0; r < rounds; ++r) {
        // One round trip of the unread request.
        {
            std::unique_ptr<ChannelApi> api = c.read(apiClientProvider)->channels();
            QElapsedTimer t;
            t.start();
            finish(withoutValue(api->getAllUnreadCounts(firstUrl)));
            roundTrip.add(t.nsecsElapsed() / 1e6);
        }
        // Seeding afresh: the clients are made anew as after a token change.
        {
            channels.clear();
            QElapsedTimer t;
            t.start();
            c.invalidate(csGatewayClientsProvider);
            c.read(csGatewayClientsProvider);
            if (!chbench::waitFor([&] { return seededChannels(c.read(channelProvider)) == serverCount * unreadPerServer; }))
                qFatal("seeding did not finish");
            seeding.add(t.nsecsElapsed() / 1e6);
        }
        // Loading and subscribing one server.
        {
            const Server server = c.read(serverProvider).servers.at(r % serverCount);
            c.read(serverProvider.notifier()).selectServer(server.serverId());
            QElapsedTimer t;
            t.start();
            finish(channels.loadChannels(server.serverId()));
            load.add(t.nsecsElapsed() / 1e6);
        }
        // Events to counts: a seeded channel of every server, on its own client.
        {
            const ChannelState& state = c.read(channelProvider);
            std::vector<std::pair<std::shared_ptr<CsGatewayClient>, MessageCreateEvent>> batch;
            const CsGatewayClientsPtr clients = c.read(csGatewayClientsProvider);
            for (auto it = state.unreadCounts.cbegin(); it != state.unreadCounts.cend() && batch.size() < 1000; ++it) {
                const Server* server = c.read(serverProvider).find(state.channelServerMap.value(it.key()));
                if (!server)
                    continue;
                MessageCreateEvent e;
                e.data = QJsonObject{{"message_id", QStringLiteral("m%1").arg(batch.size())}, {"channel_id", it.key()},
                                     {"author_id", "someone"}, {"content", "hello"},
                                     {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
                batch.emplace_back(clients->find(server->csUrl()), e);
            }
            drainMicrotasks();
            QElapsedTimer t;
            t.start();
            for (auto& [gateway, e] : batch)
                gateway->events().add(GatewayEvent(e));
            drainMicrotasks();
            event.add(t.nsecsElapsed() / 1e3 / double(batch.size()));
        }
    }

    // Memory: the state of one server's lists times 100, as if all were loaded at once.
    size_t perChannel = 0;
    {
        QList<Channel> all;
        for (int i = 0; i < serverCount; ++i)
            all += c.read(channelProvider).channels;
        const size_t before = heapInUse();
        ChannelState state;
        state.channels = QList<Channel>();
        for (const Channel& ch : all)
            state.channels.append(Channel::fromJson(QJsonDocument::fromJson(QByteArray::fromStdString(ch.toJson().dump())).object()));
        for (const Channel& ch : state.channels) {
            state.unreadCounts.insert(ch.channelId() + QString::number(state.unreadCounts.size()), 1);
            state.channelServerMap.insert(ch.channelId() + QString::number(state.channelServerMap.size()), ch.serverId());
        }
        perChannel = (heapInUse() - before) / size_t(std::max<qsizetype>(1, state.channels.size()));
    }

    std::printf("%d servers, %d channels, %d rounds, unread answers held %d ms, load %s\n", serverCount,
                serverCount * channelsPerServer, rounds, delayMs, chbench::loadAverages().c_str());
    roundTrip.print("one unread round trip", "ms");
    seeding.print("seeding 100 addresses", "ms");
    load.print("load and subscribe one server", "ms");
    event.print("gateway event to unread count", "us/event");
    std::printf("%-44s %10zu bytes (channel record, count and server entries)\n", "ChannelState per channel", perChannel);
    chbench::Goals goals;
    goals.atMost("seeding 100 addresses / one round trip", seeding.median() / roundTrip.median(), 1.5);
    goals.atMost("gateway event to unread count (ms)", event.median() / 1e3, 1.0);
    return goals.exitCode();
}
