// From a fresh provider container (the process's start-up as far as the session goes) to a
// settled authentication state, with the tokens already stored and every request to the local
// service held 50 ms: once with a valid access token, once with an expired one that needs the
// refresh. Median of the rounds, with the round trips the service saw.

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"
#include "devservice/DevService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace ch;

namespace {

// One start-up: its duration, the requests in the service's journal and whether it ended signed
// in.
struct Round {
    double ms = 0;
    int roundTrips = 0;
    bool signedIn = false;
};

// startOnce does not wait for the returned task, so both writes have to complete without
// suspending for the tokens to be in place when the container starts.
QCoro::Task<void> store(InMemorySecureStore& secure, devservice::TokenPair pair)
{
    co_await secure.write(ResilientSecureStorage::accessTokenKey, pair.accessToken);
    co_await secure.write(ResilientSecureStorage::refreshTokenKey, pair.refreshToken);
}

Round startOnce(devservice::DevService& service, const QString& userId, bool expired, const QString& dir, int n)
{
    const devservice::TokenPair pair = service.control().issueTokens(userId);
    // Expiry comes after issuing, so that it covers the token about to be stored. The next round
    // issues a new pair.
    if (expired)
        service.control().expireAccessTokens(userId);
    auto secure = std::make_shared<InMemorySecureStore>();
    store(*secure, pair);
    // A file of its own for each start keeps preferences from carrying over: round 3 uses p6 for
    // the valid case and p7 for the expired one.
    auto preferences = std::make_shared<PreferenceStore>(dir + QStringLiteral("/p%1.ini").arg(n));
    // Cleared last in the set-up, so that the journal counts only what the start-up itself sends.
    service.control().clearJournal();

    const QString url = service.globalUrl();
    QElapsedTimer timer;
    // Started before the container is built, so its construction is part of the figure.
    timer.start();
    Round round;
    {
        ProviderContainer container({
            overrideWithValue(preferenceStoreProvider, preferences),
            overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(secure)),
            overrideWith(apiClientProvider, [url](Ref& ref) -> std::shared_ptr<ApiClient> {
                // The inner lambda can run after this factory has returned, so it keeps the
                // container's address and not the Ref parameter.
                ProviderContainer* c = &ref.container();
                return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, url);
            }),
        });
        // Nothing else here touches authentication: this read is what sets the start-up going.
        AuthNotifier& notifier = container.read(authNotifierProvider.notifier());
        QEventLoop loop;
        QTimer poll;
        // Completion is polled every millisecond, so the time can read about a millisecond late,
        // little beside the 50 ms held per request.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (notifier.startupFinished())
                loop.quit();
        });
        poll.start(1);
        // Ends a start-up that never settles. Such a round stays in the figures at about 20000 ms.
        // With the loop as context, the timer is dropped when the loop goes.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        round.ms = double(timer.nsecsElapsed()) / 1e6;
        // Read while the container still exists; the journal is counted after it has been torn
        // down.
        round.signedIn = isAuthenticated(container.read(authNotifierProvider));
    }
    round.roundTrips = int(service.control().journal().size());
    return round;
}

// Sorts its own copy by time and needs at least one round. The round trips printed are those of
// the round with the median time, not a median of their own: with 15 rounds, the one at index 7.
void report(const char* name, std::vector<Round> rounds)
{
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.ms < b.ms; });
    const Round& median = rounds[rounds.size() / 2];
    const bool allSignedIn = std::all_of(rounds.begin(), rounds.end(), [](const Round& r) { return r.signedIn; });
    std::printf("%-28s median %7.1f ms  min %7.1f ms  max %7.1f ms  round trips %d  signed in: %s\n", name, median.ms,
                rounds.front().ms, rounds.back().ms, median.roundTrips, allSignedIn ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    devservice::DevService service;
    service.world().seedDemo();
    if (!service.start(0)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    // The result is dereferenced unchecked, so the demo user must have been seeded before this.
    const QString userId = service.world().userByEmail(QStringLiteral("demo@corvidhall.test"))->userId;
    // Injected once and relied on by every round. Requests that wait for one another add up, so a
    // further sequential round trip shows as a step of at least 50 ms.
    devservice::Fault latency;
    latency.path = QStringLiteral("/*");
    latency.count = -1;
    latency.delayMs = 50;
    service.control().injectFault(latency);

    QTemporaryDir dir;
    std::vector<Round> valid, refreshed;
    // The two cases alternate, so that changes in machine load fall on both.
    for (int i = 0; i < rounds; ++i) {
        valid.push_back(startOnce(service, userId, false, dir.path(), 2 * i));
        refreshed.push_back(startOnce(service, userId, true, dir.path(), 2 * i + 1));
    }
    std::printf("start-up to a settled session, 50 ms added per request, %d rounds\n", rounds);
    report("valid access token", valid);
    report("expired access, refresh", refreshed);
    service.stop();
    // There is no goal here: a round that did not sign in shows as "NO" in the report and leaves
    // the exit code at 0.
    return 0;
}
