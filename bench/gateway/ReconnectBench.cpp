// Forced drops in a loop against the local service: after each drop the community-server client
// resumes and must have every message exactly once; the resident size is sampled to show that
// nothing piles up. Timers run on a fake clock so that the back-off costs no wall time. Built with
// the project, never run by the tests:
//   build/bench/gateway/bench_gateway_reconnect [drops]

#include "core/state/Clock.h"
#include "core/websocket/CsGatewayClient.h"
#include "core/websocket/GatewayAddress.h"
#include "devservice/DevService.h"
#include "devservice/world/GatewayData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace ch;
using namespace std::chrono_literals;

namespace {

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside exec() deferred deletions wait for an explicit turn, as the event loop would give.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvidhall.*.debug=false\ncorvidhall.*.info=false\ndevservice.*.debug=false"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const int drops = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    constexpr int perRound = 5;

    devservice::DevService service;
    service.world().seedDemo();
    if (!service.start(0)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    const devservice::CommunityServer& server = service.world().servers().front();
    const QString serverId = server.serverId;
    const QString channelId = server.channels.front().channelId;
    const QString userId = service.world().userByEmail(QStringLiteral("demo@corvidhall.test"))->userId;
    const QString token = service.control().issueTokens(userId).accessToken;
    auto& gateway = service.world().part<devservice::GatewayData>();

    FakeClock clock;
    CsGatewayClient client(wsUrl(service.csUrl(serverId)), [&] { return token; }, {}, &clock);
    // Checked as they come instead of kept, so that the resident size shows the machinery only:
    // every id must be the next one published.
    int received = 0;
    int outOfOrder = 0;
    int resumed = 0;
    int identified = 0;
    Subscription events = client.events().listen([&](const GatewayEvent& event) {
        if (const auto* created = std::get_if<MessageCreateEvent>(&event)) {
            ++received;
            if (created->data.value(QLatin1String("message_id")).toString() != QStringLiteral("m%1").arg(received, 8, 10, QLatin1Char('0')))
                ++outOfOrder;
        }
        resumed += std::holds_alternative<ResumedEvent>(event) ? 1 : 0;
        identified += std::holds_alternative<ReadyEvent>(event) ? 1 : 0;
    });
    client.connect();
    client.subscribe(channelId, std::nullopt);
    if (!waitFor([&] { return identified == 1 && client.sessionId() && gateway.session(*client.sessionId())
                               && gateway.session(*client.sessionId())->channels.contains(channelId); })) {
        std::fprintf(stderr, "no session\n");
        return 1;
    }

    int next = 0;
    const auto publish = [&] {
        const QString id = QStringLiteral("m%1").arg(++next, 8, 10, QLatin1Char('0'));
        gateway.publishToChannel(service.gateway(), serverId, channelId, QStringLiteral("MESSAGE_CREATE"),
                                 QJsonObject{{QStringLiteral("message_id"), id}, {QStringLiteral("channel_id"), channelId}});
    };

    QList<QPair<int, long>> samples;
    QElapsedTimer total;
    total.start();
    for (int drop = 1; drop <= drops; ++drop) {
        for (int i = 0; i < perRound; ++i)
            publish();
        service.control().dropGatewayConnections(devservice::GatewayTarget::server(serverId));
        for (int i = 0; i < perRound; ++i)
            publish();  // while the link is down
        if (!waitFor([&] { return client.state() == GatewayConnectionState::reconnecting; })) {
            std::fprintf(stderr, "drop %d: the loss went unnoticed\n", drop);
            return 1;
        }
        const int before = resumed + identified;
        clock.advance(1s);
        if (!waitFor([&] { return resumed + identified > before && received >= next; })) {
            std::fprintf(stderr, "drop %d: %d of %d messages after the reconnect\n", drop, received, next);
            return 1;
        }
        // The service journals every upgrade request; that record is not what is measured.
        service.control().clearJournal();
        if (drop % std::max(1, drops / 4) == 0 || drop == 1)
            samples.append({drop, residentKiB()});
    }
    const double seconds = total.nsecsElapsed() / 1e9;

    const bool exact = received == next && outOfOrder == 0;
    std::printf("drops: %d, messages: %d, received: %d, each once and in order: %s\n", drops, next, received,
                exact ? "yes" : "no");
    std::printf("sessions resumed: %d, identified: %d\n", resumed, identified);
    std::printf("time: %.2f s (%.2f ms per drop and resume)\n", seconds, seconds * 1000 / drops);
    std::printf("resident size (KiB) after n drops:");
    for (const auto& [drop, kib] : samples)
        std::printf(" %d: %ld", drop, kib);
    std::printf("\n");
    client.dispose();
    service.stop();
    return exact ? 0 : 1;
}
