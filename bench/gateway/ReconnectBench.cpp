// Forced drops in a loop against the local service: after each drop the community-server client
// resumes and must have every message exactly once. The service runs on a thread of its own, so
// that the client's memory can be told from the service's: the heap in use of the client's thread
// (its malloc arena) is sampled, and must not grow from the first drops to the last (goal: at most
// 64 bytes per drop; exits non-zero when it is missed or a message is lost). Timers run on a fake
// clock so that the back-off costs no wall time. Built with the project, never run by the tests:
//   build/bench/gateway/bench_gateway_reconnect [drops]

#include "../EventLoopWait.h"
#include "core/state/Clock.h"
#include "core/websocket/CsGatewayClient.h"
#include "core/websocket/GatewayAddress.h"
#include "devservice/DevService.h"
#include "devservice/world/GatewayData.h"

#include "../ServiceThread.h"
#include "../SideBySide.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <malloc.h>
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

// Bytes in use in the main thread's malloc arena (heap 0 of malloc_info): the client's heap, as the
// service allocates on its own thread and so from its own arena. The free chunks of "rest" include
// the arena's top chunk, so room the arena grew into but no longer uses is not counted as held.
long clientHeapBytes()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const QByteArray xml(text, qsizetype(size));
    std::free(text);
    const qsizetype heap = xml.indexOf("<heap nr=\"0\">");
    const qsizetype heapEnd = xml.indexOf("</heap>", heap);
    if (heap < 0 || heapEnd < 0)
        return -1;
    const QByteArray part = xml.mid(heap, heapEnd - heap);
    const auto number = [&part](const QByteArray& tag) {
        const qsizetype at = part.indexOf(tag);
        if (at < 0)
            return 0L;
        const qsizetype sizeAt = part.indexOf("size=\"", at) + 6;
        return part.mid(sizeAt, part.indexOf('"', sizeAt) - sizeAt).toLong();
    };
    return number("<system type=\"current\"") - number("<total type=\"fast\"") - number("<total type=\"rest\"");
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

    chbench::ServiceThread service;
    bool started = false;
    QString serverId, channelId, token, csUrl;
    service.with([&](devservice::DevService& s) {
        s.world().seedDemo();
        started = s.start(0);
        if (!started)
            return;
        const devservice::CommunityServer& server = s.world().servers().front();
        serverId = server.serverId;
        channelId = server.channels.front().channelId;
        csUrl = s.csUrl(serverId);
        token = s.control().issueTokens(s.world().userByEmail(QStringLiteral("demo@corvidhall.test"))->userId).accessToken;
    });
    if (!started) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    const auto subscribed = [&](const QString& sessionId) {
        bool ready = false;
        service.with([&](devservice::DevService& s) {
            const auto* session = s.world().part<devservice::GatewayData>().session(sessionId);
            ready = session && session->channels.contains(channelId);
        });
        return ready;
    };

    FakeClock clock;
    CsGatewayClient client(wsUrl(csUrl), [&] { return token; }, {}, &clock);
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
    if (!chbench::waitFor([&] { return identified == 1 && client.sessionId() && subscribed(*client.sessionId()); })) {
        std::fprintf(stderr, "no session\n");
        return 1;
    }

    int next = 0;
    const auto publish = [&] {
        const QString id = QStringLiteral("m%1").arg(++next, 8, 10, QLatin1Char('0'));
        service.with([&](devservice::DevService& s) {
            s.world().part<devservice::GatewayData>().publishToChannel(
                s.gateway(), serverId, channelId, QStringLiteral("MESSAGE_CREATE"),
                QJsonObject{{QStringLiteral("message_id"), id}, {QStringLiteral("channel_id"), channelId}});
        });
    };

    struct MemorySample {
        int drop;
        long residentKiB;
        long clientHeap;
    };
    // The first drops fill caches and pools that then stay: growth is counted from here.
    const int warmDrops = std::max(1, std::min(50, drops / 10));
    QList<MemorySample> samples;
    QElapsedTimer total;
    total.start();
    for (int drop = 1; drop <= drops; ++drop) {
        for (int i = 0; i < perRound; ++i)
            publish();
        service.with([&](devservice::DevService& s) { s.control().dropGatewayConnections(devservice::GatewayTarget::server(serverId)); });
        for (int i = 0; i < perRound; ++i)
            publish();  // while the link is down
        if (!chbench::waitFor([&] { return client.state() == GatewayConnectionState::reconnecting; })) {
            std::fprintf(stderr, "drop %d: the loss went unnoticed\n", drop);
            return 1;
        }
        const int before = resumed + identified;
        clock.advance(1s);
        if (!chbench::waitFor([&] { return resumed + identified > before && received >= next; })) {
            std::fprintf(stderr, "drop %d: %d of %d messages after the reconnect\n", drop, received, next);
            return 1;
        }
        // The service journals every upgrade request; that record is not what is measured.
        service.with([](devservice::DevService& s) { s.control().clearJournal(); });
        if (drop % std::max(1, drops / 4) == 0 || drop == warmDrops)
            samples.append({drop, residentKiB(), clientHeapBytes()});
    }
    const double seconds = total.nsecsElapsed() / 1e9;

    const bool exact = received == next && outOfOrder == 0;
    std::printf("drops: %d, messages: %d, received: %d, each once and in order: %s\n", drops, next, received,
                exact ? "yes" : "no");
    std::printf("sessions resumed: %d, identified: %d\n", resumed, identified);
    std::printf("time: %.2f s (%.2f ms per drop and resume)\n", seconds, seconds * 1000 / drops);
    std::printf("after n drops, load %s:\n", chbench::loadAverages().c_str());
    for (const MemorySample& m : samples)
        std::printf("  %5d: client heap %8.1f KiB, process resident %7ld KiB\n", m.drop, m.clientHeap / 1024.0, m.residentKiB);
    client.dispose();
    service.with([](devservice::DevService& s) { s.stop(); });
    chbench::Goals goals;
    goals.atLeast("every message once and in order", exact ? 1 : 0, 1);
    if (samples.size() > 1 && drops > warmDrops)
        goals.atMost("client heap growth per drop after the first (bytes)",
                     double(samples.back().clientHeap - samples.front().clientHeap) / (drops - warmDrops), 64);
    return goals.exitCode();
}
