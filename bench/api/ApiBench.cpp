// Overhead of the REST frame: the same 200 concurrent GETs through HttpClient with the bearer
// interceptor, and through a bare QNetworkAccessManager, alternating, min and median of the rounds.
// The local service runs on a thread of its own, so that its work is in neither side's time.
// Goal: the chain's median at most 10 % above the bare one's; exits non-zero when it is missed.

#include "core/api/HttpClientFactory.h"
#include "devservice/DevService.h"

#include "../ServiceThread.h"
#include "../SideBySide.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace ch;

namespace {

// The size of a timing round on both sides; the two are comparable only while they send the same
// number of requests.
constexpr int concurrent = 200;

// A session without any sign-in: it hands out the token it was given and asks the local service
// for a new one on refresh. `service`, `userId` and `token` have to be set before the client sends
// its first request.
class StaticSession final : public AuthSession {
public:
    QString token;
    // Counts every refresh the client asks for; main() resets it before the burst and judges it
    // afterwards.
    int refreshes = 0;
    chbench::ServiceThread<>* service = nullptr;
    QString userId;
    QString accessToken() const override { return token; }
    QString authStateName() const override { return QStringLiteral("AuthAuthenticated"); }
    QCoro::Task<QString> refreshToken() override
    {
        ++refreshes;
        // Runs on the service's thread while this one blocks, so writing `token` from there does
        // not race with accessToken().
        service->with([this](devservice::DevService& s) { token = s.control().issueTokens(userId).accessToken; });
        co_return QString(token);
    }
    QCoro::Task<void> logout() override { co_return; }
};

// Holds references to the caller's locals across the await, so the caller must not return before
// `done` reaches `count`.
QCoro::Task<void> one(HttpClient& client, int count, int& done, int& failed, QEventLoop& loop)
{
    try {
        co_await client.get(QStringLiteral("/api/v1/bench/private"));
    } catch (...) {
        // A failure is counted and swallowed so that `done` still advances; otherwise the loop
        // would never be told to quit.
        ++failed;
    }
    if (++done == count)
        loop.quit();
}

double chainRound(HttpClient& client, int& failed, int count = concurrent)
{
    QEventLoop loop;
    int done = 0;
    QElapsedTimer timer;
    timer.start();
    std::vector<QCoro::Task<void>> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(one(client, count, done, failed, loop));
    // If all requests ended while being started, quit() has already been called on a loop that was
    // not running and had no effect; exec() would then wait forever.
    if (done < count)
        loop.exec();
    // In milliseconds. The side-by-side rounds use their own clock and ignore this value; only the
    // burst prints it.
    return timer.nsecsElapsed() / 1e6;
}

double bareRound(QNetworkAccessManager& network, const QString& base, const QByteArray& token, int& failed)
{
    QEventLoop loop;
    int done = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < concurrent; ++i) {
        QNetworkRequest request(QUrl(base + QStringLiteral("/api/v1/bench/private")));
        request.setRawHeader("Authorization", "Bearer " + token);
        QNetworkReply* reply = network.get(request);
        // `reply` is captured by value because the loop variable is gone when the signal arrives.
        // The other captures are locals that live until the last answer ends the loop.
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            // What any caller does with the answer: read it as JSON.
            const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
            if (!doc.isObject() || reply->error() != QNetworkReply::NoError)
                ++failed;
            reply->deleteLater();
            if (++done == concurrent)
                loop.quit();
        });
    }
    if (done < concurrent)
        loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never fewer than three rounds: "1", or text that is not a number, still gives 3.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    // Only warnings and criticals have a pattern, so debug and info messages do not clutter the
    // figures.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));

    // Declared before the session and the client so that it is destroyed after them; the session
    // keeps a plain pointer to it.
    chbench::ServiceThread service;
    bool started = false;
    QString globalUrl, userId;
    service.with([&](devservice::DevService& s) {
        s.world().seedDemo();
        s.router().add(devservice::Backend::Any, "GET", QStringLiteral("/api/v1/bench/private"), devservice::Access::SignedIn,
                       [](devservice::RequestContext& c) {
                           // The answer has to be a JSON object, since bareRound() counts anything
                           // else as a failure.
                           return devservice::Reply::json(QJsonObject{{QStringLiteral("user"), c.userId}});
                       });
        started = s.start();
        if (!started)
            std::fprintf(stderr, "local service: %s\n", qPrintable(s.errorString()));
        globalUrl = s.globalUrl();
        userId = s.world().users().front().userId;
    });
    if (!started)
        return 1;
    auto session = std::make_shared<StaticSession>();
    session->service = &service;
    session->userId = userId;
    // The session needs a token before the first round, or the first requests would go out without
    // one.
    service.with([&](devservice::DevService& s) { session->token = s.control().issueTokens(userId).accessToken; });

    ProviderContainer container({overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
    auto client = HttpClientFactory::create(globalUrl, container);
    QNetworkAccessManager bare;
    // A copy taken once, so a later refresh does not reach the bare side. Its rounds must be over
    // before the tokens are expired below.
    const QByteArray token = session->token.toUtf8();

    int failed = 0;
    chbench::SideBySide sides(std::to_string(concurrent) + " concurrent GETs against the local service on its own thread");
    // A long journal would slow both sides alike: it is cleared before each.
    const auto clearJournal = [&service] { service.with([](devservice::DevService& s) { s.control().clearJournal(); }); };
    const chbench::Side& plain = sides.add("bare QNetworkAccessManager + JSON read", [&] {
        clearJournal();
        bareRound(bare, globalUrl, token, failed);
    });
    const chbench::Side& chain = sides.add("through the chain (HttpClient)", [&] {
        // Clearing happens inside the timed run, on both sides, so its cost is part of both
        // medians.
        clearJournal();
        chainRound(*client, failed);
    });
    sides.run(rounds);
    chbench::Goals goals;
    // With medians of 20 ms bare and 21.5 ms through the chain this is 7.5; it goes negative when
    // the chain is faster.
    goals.atMost("chain overhead at the median (%)", (chain.median() / plain.median() - 1) * 100, 10);

    // 50 requests refused at the same moment: one refresh, and all complete.
    service.with([](devservice::DevService& s) {
        // The session still holds its old token after this, so the burst goes out with one the
        // service no longer accepts.
        s.control().expireAccessTokens();
        s.control().clearJournal();
    });
    session->refreshes = 0;
    int burstFailed = 0;
    // All 50 are started before the event loop runs, so they are under way together when the
    // refusals come in.
    const double burst = chainRound(*client, burstFailed, 50);
    std::printf("50 simultaneous 401s: %d refresh(es), %d failed, %.2f ms\n", session->refreshes, burstFailed, burst);
    if (failed)
        std::printf("  (%d requests failed during the timing rounds)\n", failed);
    // `failed` is shared by both sides and includes the untimed round, so one lost request
    // anywhere misses this goal.
    goals.atMost("failed requests", failed + burstFailed, 0);
    goals.atMost("refreshes for 50 simultaneous 401s", session->refreshes, 1);
    // Together with the limit above this demands exactly one refresh; zero would mean that the
    // expired token never led to one.
    goals.atLeast("refreshes for 50 simultaneous 401s", session->refreshes, 1);
    return goals.exitCode();
}
