// Measures, min and median over the rounds:
// - join: from VoiceNotifier::join to the connected state on the fake engine against the local
//   service, with an empty token cache, against one voice-token round trip plus one fake connect
//   measured on their own (goal: within 1.2 times);
// - a roster update of 200 participants (a VOICE_STATE_UPDATE as the wiring hands it over) into
//   the state (goal < 1 ms).
// The goals compare medians; exits non-zero when one is missed.

#include "../SideBySide.h"

#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTokenCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

// Signs a client in to the local service with a fake media engine, then takes two sets of timings
// through the same VoiceNotifier: rounds of a token request, a bare connect and a full join,
// followed by repeated roster updates while joined. Samples collect in Figures, and the medians of
// the join ratio and of the roster update decide the exit code. The server is selected and its
// channels loaded before the first join, and each measured join is left again so that the next
// round starts from a fresh one.
struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const
    {
        // Sorting a copy keeps values in insertion order, which main relies on when it pairs a
        // round's samples through values.back().
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // Needs at least one value. An even count gives the upper of the two middle ones: of 30
        // samples, index 15, the 16th smallest.
        return sorted[sorted.size() / 2];
    }
    void print(const char* what, const char* unit) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-52s min %9.3f  median %9.3f %s\n", what, sorted.front(), sorted[sorted.size() / 2], unit);
    }
};

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number parses as 0 and so becomes 3 rounds.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    DevServiceFixture service;
    QString serverId, channelId;
    // Keeps the first voice channel found; once serverId is set, later matches are passed over.
    for (devservice::CommunityServer& s : service.world().servers())
        for (const devservice::Channel& ch : s.channels)
            if (ch.type == QLatin1String("voice") && serverId.isEmpty()) {
                serverId = s.serverId;
                channelId = ch.channelId;
            }
    auto engine = std::make_shared<FakeMediaEngine>();
    engine->identityFromToken = true;
    ClientHarness client(service, {overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine))});
    if (!client.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"))) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    ProviderContainer& c = client.c();
    if (!QTest::qWaitFor([&] { return c.read(serverProvider).find(serverId) != nullptr; }, 10000)) {
        std::fprintf(stderr, "the server list did not load\n");
        return 1;
    }
    c.read(serverProvider.notifier()).selectServer(serverId);
    finish(c.read(channelProvider.notifier()).loadChannels(serverId));
    // The callback does nothing; the subscription itself is held to the end of main, alongside the
    // voice reference.
    const Subscription keep = c.listen(voiceNotifierProvider, [](const auto*, const auto&) {});
    VoiceNotifier& voice = c.read(voiceNotifierProvider.notifier());
    std::shared_ptr<ChannelApi> channels(c.read(apiClientProvider)->channels());

    Figures token, connect, join, ratio;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        runToEnd(channels->voiceToken(serverId, channelId));
        token.add(msSince(t));

        // A room made directly on the shared fake engine times the connect without the notifier's
        // own work.
        LiveKitVoiceRoom spare(*engine);
        t.restart();
        runToEnd(spare.connect(QStringLiteral("ws://127.0.0.1:1/media"), QStringLiteral("a.b.c")));
        connect.add(msSince(t));
        finish(spare.disconnect());

        // A token cached by an earlier join could spare this one the round trip that the ratio's
        // divisor includes.
        VoiceTokenCache::instance().clear();
        t.restart();
        runToEnd(voice.join(serverId, channelId));
        const double joined = msSince(t);
        if (!voice.state().connected) {
            std::fprintf(stderr, "join did not connect\n");
            return 1;
        }
        join.add(joined);
        // Divides by this round's own samples: a 3.3 ms join against 2 ms plus 1 ms gives 1.1,
        // within the goal.
        ratio.add(joined / (token.values.back() + connect.values.back()));
        finish(voice.leave());
        drainMicrotasks();
    }
    token.print("voice-token round trip", "ms");
    connect.print("fake connect", "ms");
    join.print("join to connected", "ms");
    ratio.print("join / (round trip + fake connect)", "x");

    // The roster: 200 participants into the state of a connected machine.
    runToEnd(voice.join(serverId, channelId));
    QJsonArray people;
    // Of the 200, 67 are muted and 100 have micLive set, 34 of them both.
    for (int i = 0; i < 200; ++i)
        people.append(QJsonObject{{"user_id", QStringLiteral("user-%1").arg(i)}, {"muted", i % 3 == 0}, {"micLive", i % 2 == 0}});
    const QJsonObject roster{{"channel_id", channelId}, {"participants", people}};
    Figures apply;
    for (int i = 0; i < rounds * 10; ++i) {
        QElapsedTimer t;
        t.start();
        voice.applyRoster(roster);
        // Nanoseconds to microseconds, so the goal of 1000 below is 1 ms. The microtasks are
        // drained after the sample is taken and are not part of it.
        apply.add(double(t.nsecsElapsed()) / 1e3);
        drainMicrotasks();
    }
    apply.print("roster of 200 participants into the state", "us");
    std::printf("load %s\n", chbench::loadAverages().c_str());
    chbench::Goals goals;
    goals.atMost("join / (round trip + fake connect)", ratio.median(), 1.2);
    goals.atMost("roster of 200 into the state (us)", apply.median(), 1000);
    return goals.exitCode();
}
