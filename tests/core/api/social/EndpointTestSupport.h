#pragma once

// Shared by the endpoint tables of the friend, report, whisper, forum, soundboard and admin areas:
// a signed-in REST client against the local service, and the request an operation put on the
// wire as the service's journal recorded it.

#include "core/api/ApiTestSupport.h"

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"

#include <QTest>

#include <functional>
#include <memory>

namespace ch::test {

// The demo user, signed in, with the first (or given) community server selected.
class SignedInClient {
public:
    explicit SignedInClient(DevServiceFixture& service, int csIndex = 0)
    {
        user = service.world().userByHandle(QStringLiteral("demo"));
        session = std::make_shared<FakeSession>();
        session->access = service.signIn(user->userId).accessToken;
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
        container->read(selectedCsUrlProvider.notifier()).select(service.csUrls().at(csIndex));
        ProviderContainer* held = container.get();
        api = std::make_shared<RealApiClient>(*held, [held] { return activeCsBaseUrl(*held); }, service.globalUrl());
    }

    devservice::User* user = nullptr;
    std::shared_ptr<FakeSession> session;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<RealApiClient> api;
};

using Operation = std::function<QCoro::Task<void>(ApiClient&)>;

// One row of an endpoint table: what the operation must send. `backend` is "global" or "cs";
// `query` and `path` are compared still percent-encoded; `body` byte for byte ("" for none).
struct WireCase {
    QByteArray name;
    Operation run;
    QByteArray method;
    QString backend;
    QString path;
    QString query;
    QByteArray body;
};

// Holds an area object until the operation started on it has finished.
template <class Area, class T>
QCoro::Task<void> keepWhile(std::unique_ptr<Area> area, QCoro::Task<T> task)
{
    co_await std::move(task);
    area.reset();
}

// An Operation that gets a fresh area object from its getter and calls one operation on it.
// (Not a coroutine itself: braced arguments inside a coroutine trip GCC.)
#define OP(getter, call)                                                                           \
    [](ApiClient& api) -> QCoro::Task<void> {                                                      \
        auto area = api.getter();                                                                  \
        auto* self = area.get();                                                                   \
        return keepWhile(std::move(area), self->call);                                             \
    }

inline QCoro::Task<bool> completed(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

// Runs the operation against the service (its outcome does not matter here) and gives the one
// request it sent.
inline std::optional<devservice::JournalEntry> sentBy(DevServiceFixture& service, SignedInClient& client,
                                                      const Operation& run)
{
    service.control().clearJournal();
    (void)runToEnd(completed(run(*client.api)));
    const QList<devservice::JournalEntry> journal = service.control().journal();
    if (journal.size() != 1)
        return std::nullopt;
    return journal.first();
}

inline void addRows(const QList<WireCase>& cases)
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name.constData()) << i;
}

// The journal entry against the row; the listener is "global" or the selected server's id.
inline void checkWire(DevServiceFixture& service, SignedInClient& client, const WireCase& expected)
{
    const auto sent = sentBy(service, client, expected.run);
    QVERIFY2(sent, "the operation sent no request, or more than one");
    QCOMPARE(sent->method, expected.method);
    QCOMPARE(sent->path, expected.path);
    QCOMPARE(sent->query, expected.query);
    QCOMPARE(sent->body, expected.body);
    const bool global = sent->listener == devservice::ListenerInfo::globalId();
    QCOMPARE(global ? QStringLiteral("global") : QStringLiteral("cs"), expected.backend);
    QVERIFY2(sent->bearer, "the request carried no bearer token");
}

// Answers the next request to `path` with `reply` instead of the route.
inline void scriptAnswer(DevServiceFixture& service, const QByteArray& method, const QString& path,
                         devservice::Reply reply)
{
    service.control().injectFault(devservice::Fault{method, path, {}, 1, 0, false, std::move(reply)});
}

inline devservice::Reply answerJson(const QByteArray& json, int status = 200)
{
    return devservice::Reply::bytes(json, "application/json", status);
}

// The outcome of a value-returning operation, failing with what it threw.
template <class T>
Outcome<T> outcomeOf(QCoro::Task<T> task)
{
    return runToEnd(std::move(task));
}

template <class T>
bool failedWithDataError(const Outcome<T>& outcome)
{
    return !outcome.ok() && outcome.template errorAs<DataError>().has_value();
}

} // namespace ch::test
