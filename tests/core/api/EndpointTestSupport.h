#pragma once

// Shared by the endpoint tables of the friend, report, whisper, forum, soundboard and admin areas:
// one row per operation with the request it must put on the wire, checked against the service's
// journal, and the test base that runs such a table against a signed-in client.

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "support/DevServiceFixture.h"
#include "support/RequestJournal.h"
#include "support/SignedInApi.h"
#include "support/TaskRunner.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

namespace ch::test {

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

// Runs the operation against the service (its outcome does not matter here) and gives the one
// request it sent.
inline std::optional<devservice::JournalEntry> sentBy(DevServiceFixture& service, SignedInApi& client,
                                                      const Operation& run)
{
    service.control().clearJournal();
    (void)runToEnd(run(*client.api));
    return onlyRequest(service);
}

// The journal entry against the row; the listener is "global" or the selected server's id.
inline void checkWire(DevServiceFixture& service, SignedInApi& client, const WireCase& expected)
{
    const auto sent = sentBy(service, client, expected.run);
    QVERIFY2(sent, qPrintable(QStringLiteral("the operation sent no request, or more than one:\n")
                              + describeJournal(service)));
    QCOMPARE(sent->method, expected.method);
    QCOMPARE(sent->path, expected.path);
    QCOMPARE(sent->query, expected.query);
    QCOMPARE(sent->body, expected.body);
    const bool global = sent->listener == devservice::ListenerInfo::globalId();
    QCOMPARE(global ? QStringLiteral("global") : QStringLiteral("cs"), expected.backend);
    QVERIFY2(sent->bearer, "the request carried no bearer token");
}

template <class T>
bool failedWithDataError(const Outcome<T>& outcome)
{
    return !outcome.ok() && outcome.template errorAs<DataError>().has_value();
}

// One row of an answer-shape table: `expected` is "data" for an answer the client must refuse as
// malformed, or else what `summary` makes of the value it read.
template <class T, class Summary>
void checkAnswer(const Outcome<T>& outcome, const QString& expected, Summary summary)
{
    if (expected == QLatin1String("data")) {
        QVERIFY2(failedWithDataError(outcome), qPrintable(QStringLiteral("expected a data error, got: ")
                                                          + (outcome.ok() ? QStringLiteral("a value") : outcome.errorText())));
        return;
    }
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
    QCOMPARE(summary(*outcome.value), expected);
}

// The HTTP status a failed outcome carries: 0 for success, 422 for a validation failure, -1 for
// any other failure.
template <class T>
int httpStatus(const Outcome<T>& outcome)
{
    const auto error = outcome.template errorAs<ApiError>();
    if (!error)
        return 0;
    if (const auto* http = error->template as<ApiHttpError>())
        return http->statusCode;
    return error->template is<ApiValidationError>() ? 422 : -1;
}

// A table's rows for a data function, by index.
inline void addRows(const QList<WireCase>& cases)
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name.constData()) << i;
}

// A fresh local service and signed-in client for every test function, and the `wire` table:
// each row of the area's table run and checked against the journal.
class EndpointTest : public QObject {
    Q_OBJECT

public:
    using Table = const QList<WireCase>& (*)();
    explicit EndpointTest(Table table) : table_(table) {}

protected:
    // Runs after the client has signed in, before each test function.
    virtual void prepare() {}

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<SignedInApi> client;

private slots:
    void init()
    {
        service = std::make_unique<DevServiceFixture>();
        client = std::make_unique<SignedInApi>(*service);
        prepare();
    }
    void cleanup()
    {
        client.reset();
        service.reset();
    }

    void wire_data() { addRows(table_()); }
    void wire()
    {
        QFETCH(int, row);
        checkWire(*service, *client, table_().at(row));
    }

private:
    Table table_;
};

} // namespace ch::test
