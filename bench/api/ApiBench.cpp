// Overhead of the REST frame: the same 200 concurrent GETs through HttpClient with the bearer
// interceptor, and through a bare QNetworkAccessManager, alternating, median of the rounds.

#include "core/api/HttpClientFactory.h"
#include "devservice/DevService.h"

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

constexpr int concurrent = 200;

class StaticSession final : public AuthSession {
public:
    QString token;
    int refreshes = 0;
    devservice::DevService* service = nullptr;
    QString userId;
    QString accessToken() const override { return token; }
    QString authStateName() const override { return QStringLiteral("AuthAuthenticated"); }
    QCoro::Task<QString> refreshToken() override
    {
        ++refreshes;
        token = service->control().issueTokens(userId).accessToken;
        co_return QString(token);
    }
    QCoro::Task<void> logout() override { co_return; }
};

QCoro::Task<void> one(HttpClient& client, int count, int& done, int& failed, QEventLoop& loop)
{
    try {
        co_await client.get(QStringLiteral("/api/v1/bench/private"));
    } catch (...) {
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
    if (done < count)
        loop.exec();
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));

    devservice::DevService service;
    service.world().seedDemo();
    service.router().add(devservice::Backend::Any, "GET", QStringLiteral("/api/v1/bench/private"),
                         devservice::Access::SignedIn, [](devservice::RequestContext& c) {
                             return devservice::Reply::json(QJsonObject{{QStringLiteral("user"), c.userId}});
                         });
    if (!service.start()) {
        std::fprintf(stderr, "local service: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    const QString userId = service.world().users().front().userId;
    auto session = std::make_shared<StaticSession>();
    session->service = &service;
    session->userId = userId;
    session->token = service.control().issueTokens(userId).accessToken;

    ProviderContainer container({overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
    auto client = HttpClientFactory::create(service.globalUrl(), container);
    QNetworkAccessManager bare;

    int failed = 0;
    chainRound(*client, failed);  // warm-up: connections open
    bareRound(bare, service.globalUrl(), session->token.toUtf8(), failed);
    std::vector<double> chainTimes, bareTimes;
    // Alternating which goes first, so that neither always runs right after the other.
    for (int i = 0; i < rounds; ++i) {
        service.control().clearJournal();  // a long journal would slow both sides alike
        if (i % 2) {
            chainTimes.push_back(chainRound(*client, failed));
            bareTimes.push_back(bareRound(bare, service.globalUrl(), session->token.toUtf8(), failed));
        } else {
            bareTimes.push_back(bareRound(bare, service.globalUrl(), session->token.toUtf8(), failed));
            chainTimes.push_back(chainRound(*client, failed));
        }
    }
    const double chain = median(chainTimes), plain = median(bareTimes);
    std::printf("%d concurrent GETs, median of %d rounds\n", concurrent, rounds);
    std::printf("  bare QNetworkAccessManager (+ JSON read): %8.2f ms\n", plain);
    std::printf("  through the chain:                       %8.2f ms\n", chain);
    std::printf("  overhead:                                %+7.1f %% (target at most 10 %%)\n", (chain / plain - 1) * 100);

    // 50 requests refused at the same moment: one refresh, and all complete.
    service.control().expireAccessTokens();
    service.control().clearJournal();
    session->refreshes = 0;
    int burstFailed = 0;
    const double burst = chainRound(*client, burstFailed, 50);
    std::printf("50 simultaneous 401s: %d refresh(es), %d failed, %.2f ms\n", session->refreshes, burstFailed, burst);
    if (failed)
        std::printf("  (%d requests failed during the timing rounds)\n", failed);
    return (failed || burstFailed || session->refreshes != 1) ? 1 : 0;
}
