// The HTTP layer and the frame's clients against the local service over loopback: interceptor
// order, bodies and options, bad answers, time-outs, the community-server base URL and the path
// builder.

#include "ApiTestSupport.h"

#include "core/api/ApiPath.h"
#include "core/api/GuardedHttpClient.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"

#include "core/diagnostics/StackTrace.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

namespace {

// Writes "<name>.request", ".response" and ".error" into a shared log; optionally fails or
// answers in one of its steps.
class Recorder final : public Interceptor {
public:
    // Takes the log by reference so that several recorders write into one list and their order
    // against each other shows. The list must outlive the recorders.
    Recorder(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    // Both switches are read when a step runs, so a test may set them after the recorder has been
    // added to a client.
    bool failRequest = false;
    bool answerFailure = false;

    // Logs before it decides, so a refused request still leaves its ".request" line. The extra
    // values are copied before the request is moved on.
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override
    {
        log_ << name_ + QStringLiteral(".request");
        seenExtra = request.extra;
        if (failRequest)
            co_return TransportFailure(request, std::nullopt, QStringLiteral("refused by ") + name_,
                                       FailureKind::Cancelled);
        co_return std::move(request);
    }
    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override
    {
        log_ << name_ + QStringLiteral(".response");
        co_return std::move(response);
    }
    // Returning the failure passes it to the next interceptor; returning a response ends the
    // failure and makes the outcome a success.
    QCoro::Task<FailureStep> onError(TransportFailure failure) override
    {
        log_ << name_ + QStringLiteral(".error");
        if (answerFailure) {
            HttpResponse stand;
            stand.statusCode = 299;
            co_return stand;
        }
        co_return std::move(failure);
    }
    // The extra values of the latest request, kept because they are meant for interceptors and a
    // test needs a place to read them.
    QVariantMap seenExtra;

private:
    QString name_;
    QStringList& log_;
};

// A server that sends the head and part of the body of an answer, then resets the connection.
class HalfAnswerServer : public QTcpServer {
public:
    // Gives no port, so the system picks a free one and url() reads it back. The inner connection
    // uses the socket as its context, so it ends with the socket.
    HalfAnswerServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // Announces 500 bytes but sends only the 5 of {"a": so the client is still waiting
                // for 495 when the connection breaks.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 500\r\n\r\n{\"a\":");
                // Hands the bytes to the system first, since abort() throws away whatever is still
                // in the socket's write buffer.
                socket->flush();
                socket->abort();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

} // namespace

// One service is shared by all tests, and each test builds the client it needs: a plain one for
// the HTTP layer, a guarded one where errors must arrive as ApiError, or a RealApiClient for the
// frame. Injected faults stage the answers, while the echo route and the journal show what really
// went over the wire.
class HttpFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;

    // Returns a new client on each call, with no interceptors, so a test adds just those it wants
    // to watch and sees failures as TransportFailure. Needs the service from initTestCase for its
    // address.
    std::shared_ptr<HttpClient> plainClient()
    {
        HttpOptions options;
        options.baseUrl = service->globalUrl();
        return std::make_shared<HttpClient>(options);
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        addTestRoutes(service->router());
    }
    // The service outlives each test, so unused faults and old journal entries would spill over
    // into the next one. badAnswers, for one, leaves its fault unused in the "half" row.
    void init()
    {
        service->control().clearFaults();
        service->control().clearJournal();
    }

    // Request, response and failure steps all run in the order the interceptors were added; the
    // way back is not reversed.
    void interceptorOrder_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("answer") << "ok" << QStringList{"A.request", "B.request", "A.response", "B.response"};
        QTest::newRow("error status") << "500" << QStringList{"A.request", "B.request", "A.error", "B.error"};
        // B never sees the request, yet both failure steps run, including that of A, which caused
        // the failure.
        QTest::newRow("first request step fails") << "A refuses"
                                                  << QStringList{"A.request", "A.error", "B.error"};
        // Once A has answered, neither the failure step nor the response step of B is called.
        QTest::newRow("failure step answers") << "A answers" << QStringList{"A.request", "B.request", "A.error"};
    }

    void interceptorOrder()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        QStringList log;
        auto client = plainClient();
        auto a = std::make_shared<Recorder>(QStringLiteral("A"), log);
        auto b = std::make_shared<Recorder>(QStringLiteral("B"), log);
        client->addInterceptor(a);
        client->addInterceptor(b);
        a->failRequest = scenario == QLatin1String("A refuses");
        a->answerFailure = scenario == QLatin1String("A answers");
        // A request that A refuses never reaches the service, so a fault injected for it would
        // just be left over.
        if (scenario != QLatin1String("ok") && !a->failRequest)
            service->control().injectFault(Fault{"GET", "/api/v1/test/echo", {}, 1, 0, false, Reply::error(500, "x", "y")});
        const auto outcome = runToEnd(client->get(QStringLiteral("/api/v1/test/echo")));
        QCOMPARE(log, expected);
        // When A answers, the caller sees a success although the service sent 500.
        QCOMPARE(outcome.ok(), scenario == QLatin1String("ok") || scenario == QLatin1String("A answers"));
        // Shows that the refusal came before the wire and that none of the other scenarios sends
        // the request twice.
        QCOMPARE(countRequests(*service, "/api/v1/test/echo"), a->failRequest ? 0 : 1);
    }

    void methodsBodiesAndOptions_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("PUT") << QByteArray("PUT");
        QTest::newRow("PATCH") << QByteArray("PATCH");
        QTest::newRow("DELETE") << QByteArray("DELETE");
    }

    // Sends the same JSON body, query, header and extra value with each method, DELETE included,
    // and reads them back from the place where each must turn up: echo, journal or recorder.
    void methodsBodiesAndOptions()
    {
        QFETCH(QByteArray, method);
        QStringList log;
        auto client = plainClient();
        auto recorder = std::make_shared<Recorder>(QStringLiteral("R"), log);
        client->addInterceptor(recorder);
        RequestOptions options;
        options.headers = {{"X-Extra", "1"}};
        options.extra = {{QStringLiteral("mine"), 7}};
        // The query value holds a plus and an ampersand on purpose. Unencoded, the plus could be
        // read as a blank and the ampersand would start a new parameter.
        HttpRequest request = client->prepare(method, QStringLiteral("/api/v1/test/echo"),
                                              HttpBody::json(QJsonObject{{QStringLiteral("k"), "v & w"}}),
                                              {{QStringLiteral("q"), QStringLiteral("a+b&c")}}, options);
        const auto outcome = runToEnd(client->fetch(request));
        QVERIFY(outcome.ok());
        const QJsonObject echo = outcome.value->data.toObject();
        QCOMPARE(echo.value("method").toString(), QString::fromLatin1(method));
        // Compact JSON, without blanks around the colon, and the ampersand is left as it is inside
        // the body.
        QCOMPARE(echo.value("body").toString(), QStringLiteral(R"({"k":"v & w"})"));
        QCOMPARE(echo.value("contentType").toString(), QStringLiteral("application/json"));
        QCOMPARE(echo.value("query").toString(), QStringLiteral("q=a%2Bb%26c"));
        // Extra values travel with the request object to the interceptors, while headers from the
        // same options go to the service.
        QCOMPARE(recorder->seenExtra.value("mine").toInt(), 7);
        QCOMPARE(service->control().journal().last().header("X-Extra"), QByteArray("1"));
    }

    void multipartWithProgress()
    {
        auto client = plainClient();
        QList<qint64> progress;
        RequestOptions options;
        // A QVERIFY in here leaves only the lambda: it marks the test as failed, but the upload
        // goes on.
        options.onSendProgress = [&](qint64 sent, qint64 total) {
            QVERIFY(sent <= total);
            progress << sent;
        };
        const QByteArray file(200000, 'x');
        const auto outcome = runToEnd(client->post(
            QStringLiteral("/api/v1/test/echo"),
            HttpBody::multipart({{QStringLiteral("file"), file, QStringLiteral("a.bin"), "application/octet-stream"},
                                 {QStringLiteral("note"), "hello", {}, {}}}),
            {}, options));
        QVERIFY(outcome.ok());
        const QJsonObject echo = outcome.value->data.toObject();
        QVERIFY(echo.value("contentType").toString().startsWith(QLatin1String("multipart/form-data")));
        QVERIFY(echo.value("body").toString().contains(QLatin1String("name=\"note\"")));
        QVERIFY(!progress.isEmpty());
        // Progress counts the whole body. The note, the part headers and the boundaries come on
        // top of the 200000 bytes of the file, so the last value must be larger than the file.
        QVERIFY(progress.last() > file.size());
    }

    void acceptedStatuses()
    {
        auto client = plainClient();
        // The count of 2 gives both requests below the same 409, so the difference in outcome
        // comes from the options alone.
        service->control().injectFault(Fault{"POST", "/api/v1/test/echo", {}, 2, 0, false, Reply::error(409, "busy", "busy")});
        RequestOptions options;
        options.acceptStatus = RequestOptions::acceptOnly({200, 409});
        const auto accepted = runToEnd(client->post(QStringLiteral("/api/v1/test/echo"), {}, {}, options));
        QVERIFY(accepted.ok());
        QCOMPARE(accepted.value->statusCode, 409);
        // Sent without options, to show that the accepted statuses belong to one request and do
        // not stay with the client.
        const auto refused = runToEnd(client->post(QStringLiteral("/api/v1/test/echo")));
        QVERIFY(refused.errorAs<TransportFailure>());
        QCOMPARE(refused.errorAs<TransportFailure>()->status(), 409);
    }

    // Each bad answer ends as one ApiError kind, without a hang.
    void badAnswers_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("messagePart");
        // The status here is 200. An answer that cannot be parsed counts as a network error, since
        // there is no error status to report.
        QTest::newRow("not JSON where JSON was expected") << "badjson" << "ApiNetworkError" << "not valid JSON";
        QTest::newRow("HTML error page") << "html502" << "ApiHttpError" << "status 502";
        QTest::newRow("empty body, error status") << "empty500" << "ApiHttpError" << "status 500";
        // A 422 becomes a validation error only if its body has the right shape; a bare list does
        // not, so the error stays an ApiHttpError.
        QTest::newRow("wrong shape at 422") << "list422" << "ApiHttpError" << "status 422";
        QTest::newRow("dropped connection") << "drop" << "ApiNetworkError" << "";
        QTest::newRow("reset mid-answer") << "half" << "ApiNetworkError" << "";
        QTest::newRow("receive time-out") << "slow" << "ApiNetworkError" << "Receive timed out";
    }

    // Runs one request through the guarded client, which turns the transport's failure into an
    // ApiError; the row names the kind and a part of the message.
    void badAnswers()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, kind);
        QFETCH(QString, messagePart);
        HalfAnswerServer half;
        HttpOptions options;
        // Only the broken-off answer needs a server of its own, because it is cut in the middle of
        // the body; the other rows are staged by a fault on the service.
        options.baseUrl = scenario == QLatin1String("half") ? half.url() : service->globalUrl();
        GuardedHttpClient client(std::make_shared<HttpClient>(options));
        Fault fault{"GET", "/api/v1/test/echo", {}, 1, 0, false, std::nullopt};
        if (scenario == QLatin1String("badjson"))
            fault.reply = Reply::bytes("{\"a\": tru", "application/json", 200);
        else if (scenario == QLatin1String("html502"))
            fault.reply = Reply::bytes("<html>bad gateway</html>", "text/html", 502);
        else if (scenario == QLatin1String("empty500"))
            fault.reply = Reply::bytes({}, "application/json", 500);
        else if (scenario == QLatin1String("list422"))
            fault.reply = Reply::json(QJsonArray{1, 2}, 422);
        else if (scenario == QLatin1String("drop")) {
            fault.drop = true;
            fault.count = -1;  // Qt sends an idempotent request again on a fresh connection once
        }
        else if (scenario == QLatin1String("slow"))
            fault.delayMs = 3000;
        service->control().injectFault(fault);
        RequestOptions requestOptions;
        // Set for all rows but meant for the slow one: its answer is held back for 3000 ms, ten
        // times this limit.
        requestOptions.receiveTimeout = Milliseconds(300);
        const auto outcome = runToEnd(client.get(QStringLiteral("/api/v1/test/echo"), {}, requestOptions));
        const auto error = outcome.errorAs<ApiError>();
        QVERIFY2(error, qPrintable(describeException(outcome.error).text()));
        QCOMPARE(error->kindName(), kind);
        QVERIFY2(error->message().contains(messagePart), qPrintable(error->message()));
    }

    // Every answer is held to the size and total time of its kind: a huge chunked answer and a
    // trickle, each of which would hold the client for good, end with a clear error.
    void answerLimits_data()
    {
        // The enum values travel through the table as ints and are cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("chunkBytes");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<qint64>("maxBytes");    // 0: the kind's own
        QTest::addColumn<int>("totalMs");        // 0: the kind's own
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("messagePart");
        // At 64 KiB a chunk, 256 chunks fill the 16 MiB, and the next one goes over. No limit is
        // set in the row, so the one that applies belongs to the kind.
        QTest::newRow("endless JSON page") << int(AnswerKind::Json) << qint64(64 * 1024) << 0 << qint64(0) << 0
                                           << int(FailureKind::AnswerTooLarge) << "16 MiB";
        // The row's own limit is 1 MiB, which 16 chunks fill, so the failure also proves that the
        // option replaces the limit of the kind.
        QTest::newRow("endless image, lower cap") << int(AnswerKind::Image) << qint64(64 * 1024) << 0
                                                  << qint64(1024 * 1024) << 0 << int(FailureKind::AnswerTooLarge)
                                                  << "1 MiB";
        // Each part comes well inside the receive time-out: only the total time stops it.
        QTest::newRow("trickle") << int(AnswerKind::Json) << qint64(8) << 40 << qint64(0) << 600
                                 << int(FailureKind::TotalTimeout) << "0.6 s";
        // Zero chunk bytes select an ordinary reply of 2 MiB, twice the limit.
        QTest::newRow("announced length over the cap") << int(AnswerKind::File) << qint64(0) << 0
                                                       << qint64(1024 * 1024) << 0 << int(FailureKind::AnswerTooLarge)
                                                       << "1 MiB";
    }

    void answerLimits()
    {
        QFETCH(int, kind);
        QFETCH(qint64, chunkBytes);
        QFETCH(int, intervalMs);
        QFETCH(qint64, maxBytes);
        QFETCH(int, totalMs);
        QFETCH(int, failure);
        QFETCH(QString, messagePart);
        Fault fault{"GET", "/api/v1/test/echo", {}, 1, 0, false, std::nullopt};
        fault.streamChunkBytes = chunkBytes;
        fault.streamIntervalMs = intervalMs;
        // Without streaming the fault needs a reply that is too large by itself.
        if (chunkBytes == 0)
            fault.reply = Reply::bytes(QByteArray(2 * 1024 * 1024, 'x'), "application/octet-stream");
        service->control().injectFault(fault);
        RequestOptions options;
        options.answerKind = AnswerKind(kind);
        if (intervalMs > 0)
            options.receiveTimeout = Milliseconds(400);  // well above the trickle's pace
        // Zero means the option stays unset, so the limit of the answer's kind remains in force.
        // The total time below works the same way.
        if (maxBytes > 0)
            options.maxAnswerBytes = maxBytes;
        // In the trickle row 600 ms leave room for about 15 parts of 8 bytes at 40 ms each,
        // roughly 120 bytes. That is far below any size limit, and the gaps are a tenth of the
        // receive time-out.
        if (totalMs > 0)
            options.totalTimeout = Milliseconds(totalMs);
        auto client = plainClient();
        // Gives the wait 20 seconds, because up to 16 MiB may have to pass before the size limit
        // strikes.
        const auto outcome = runToEnd(client->get(QStringLiteral("/api/v1/test/echo"), {}, options), 20000);
        const auto error = outcome.errorAs<TransportFailure>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(int(error->kind), failure);
        QVERIFY2(error->message.contains(messagePart), qPrintable(error->message));
        // Through the guarded client it is an error with that text for the user's line.
        QCOMPARE(ApiError::fromTransportException(*error).message(), error->message);
    }

    // A client that goes while its request waits for the answer (its own network manager goes
    // with it): the request ends as cancelled instead of waiting for good.
    void clientDestroyedInFlight()
    {
        // The answer is held back for 3000 ms while the wait below lasts 2000, so an answer cannot
        // end the request in time; only the cancellation can.
        service->control().injectFault(Fault{"GET", "/api/v1/test/echo", {}, 1, 3000, false, std::nullopt});
        auto client = plainClient();
        // The task starts at once, so the request is already under way when the client is released
        // on the next line.
        auto request = client->get(QStringLiteral("/api/v1/test/echo"));
        client.reset();
        const auto outcome = runToEnd(std::move(request), 2000);
        const auto failure = outcome.errorAs<TransportFailure>();
        QVERIFY2(failure, qPrintable(outcome.errorText()));
        QCOMPARE(failure->kind, FailureKind::Cancelled);
    }

    // An object without the expected field is read as an empty address and a success, not as a
    // malformed answer.
    void embedImageUrlWithEmptyObject()
    {
        ProviderContainer container;
        // The resolver names no community server, and none is needed: the image request goes to
        // the global service, whose address is the last argument.
        RealApiClient api(container, [] { return QString(); }, service->globalUrl());
        service->control().injectFault(Fault{"GET", "/api/v1/dm/embeds/e1/image", {}, 1, 0, false, Reply::json(QJsonObject())});
        const auto url = runToEnd(api.embedImageUrl(QStringLiteral("e1"), true));
        QVERIFY(url.ok());
        QCOMPARE(*url.value, QString());
    }

    void communityServerBaseUrl_data()
    {
        QTest::addColumn<QString>("selected");   // "" none, else "cs0"/"cs1"
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("expectedListener");  // "" fails before the wire
        QTest::newRow("selected") << "cs0" << "" << "cs0";
        QTest::newRow("empty override counts as none") << "cs0" << "empty" << "cs0";
        QTest::newRow("override wins") << "cs0" << "cs1" << "cs1";
        QTest::newRow("override without selection") << "" << "cs1" << "cs1";
        QTest::newRow("neither") << "" << "" << "";
    }

    // Picks the target by selection, by a per-request override or by both, and learns from the
    // echo which listener answered.
    void communityServerBaseUrl()
    {
        QFETCH(QString, selected);
        QFETCH(QString, override);
        QFETCH(QString, expectedListener);
        const QStringList cs = service->csUrls();
        // The selection and the override have to point to different servers, or "override wins"
        // would prove nothing.
        QVERIFY(cs.size() >= 2);
        // Any name other than "cs0" gives the second server.
        const auto urlOf = [&](const QString& name) { return cs.at(name == QLatin1String("cs0") ? 0 : 1); };

        ProviderContainer container;
        if (!selected.isEmpty())
            container.read(selectedCsUrlProvider.notifier()).select(urlOf(selected));
        // The cast checks nothing at run time; it holds as long as apiClientProvider creates a
        // RealApiClient.
        auto api = std::static_pointer_cast<RealApiClient>(container.read(apiClientProvider));
        QList<ReportedError> reports;
        const ClientErrorHandler previous = setClientErrorHandler([&](const ReportedError& r) { reports << r; });
        RequestOptions options;
        if (override == QLatin1String("empty"))
            options.extra.insert(extra::csBaseUrlOverride, QString());
        else if (!override.isEmpty())
            options.extra.insert(extra::csBaseUrlOverride, urlOf(override));
        const auto outcome = runToEnd(api->guardedCs().get(QStringLiteral("/api/v1/test/echo"), {}, options));
        // Put back before the first check, since a failing check returns at once and the handler
        // refers to the local list.
        setClientErrorHandler(previous);

        if (expectedListener.isEmpty()) {
            const auto error = outcome.errorAs<ApiError>();
            QVERIFY(error && error->is<ApiNetworkError>());
            QCOMPARE(error->message(), QStringLiteral("No community server selected — CS base URL is unset"));
            // Nothing reached any listener, so the request failed before it was sent.
            QVERIFY(service->control().journal().isEmpty());
            // The failure step still saw it and handed it to the reporter, which drops it.
            QCOMPARE(reports.size(), 1);
            QVERIFY(reports[0].expected);
            return;
        }
        QVERIFY(outcome.ok());
        const QString listener = outcome.value->data.toObject().value("listener").toString();
        const int index = expectedListener == QLatin1String("cs0") ? 0 : 1;
        // The look-up gives null for an id that is no community server, the global listener for
        // instance. The comparison then fails with a readable message instead of following a null
        // pointer.
        QCOMPARE(service->world().server(listener) ? service->world().server(listener)->csUrl : QString(), cs.at(index));
    }

    // Pins down how the clients are put together: the bare client has no interceptors, the global
    // one has one and the community-server one has two.
    void clientsOfTheRealApiClient()
    {
        ProviderContainer container;
        auto api = std::static_pointer_cast<RealApiClient>(container.read(apiClientProvider));
        QCOMPARE(api->globalClient()->interceptors().size(), std::size_t(1));
        QCOMPARE(api->bareGlobalClient()->interceptors().size(), std::size_t(0));
        QCOMPARE(api->csClient()->interceptors().size(), std::size_t(2));
        // Request steps run in the order of the list, so with this one in front the address is
        // settled before the second interceptor sees the request.
        QVERIFY(std::dynamic_pointer_cast<BaseUrlInterceptor>(api->csClient()->interceptors().front()));
        QCOMPARE(api->csClient()->options().receiveTimeout, Milliseconds(30000));
        QCOMPARE(api->globalClient()->options().extra.value(extra::withCredentials).toBool(), true);
        QCOMPARE(container.read(httpClientProvider)->interceptors().size(), std::size_t(1));
        // The container's own client is set up with one interceptor as well, but it is a separate
        // object, so changing one does not change the other.
        QVERIFY(container.read(httpClientProvider) != api->globalClient());
    }

    void pathBuilder_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain id") << "abc-123_x.y~z" << "abc-123_x.y~z";
        QTest::newRow("slash") << "a/b" << "a%2Fb";
        // Dots may stay as they are when they are not the whole segment; encoding the slash is
        // what keeps this from climbing a level.
        QTest::newRow("dot dot inside") << "../x" << "..%2Fx";
        QTest::newRow("query and fragment") << "a?b#c" << "a%3Fb%23c";
        QTest::newRow("percent") << "100%" << "100%25";
        // Encoded as UTF-8, so the umlaut takes two bytes, and the blank becomes %20, not a plus.
        QTest::newRow("blank and unicode") << "ä b" << "%C3%A4%20b";
        // Joined from pieces because a plain C string would end at the NUL character.
        QTest::newRow("fingerprint with NUL") << QStringLiteral("T") + QChar(0) + "m" << "T%00m";
    }

    // Checks the encoding by itself first and then the round trip, where the service must decode
    // the segment back to the original text.
    void pathBuilder()
    {
        QFETCH(QString, segment);
        QFETCH(QString, encoded);
        QCOMPARE(apiPath(QStringLiteral("/api/v1/test/echo"), segment), QStringLiteral("/api/v1/test/echo/") + encoded);
        // Over the wire the segment stays one segment and arrives whole.
        auto client = plainClient();
        // The path is already encoded and must not be encoded again: "100%" would go out as
        // 100%2525 and arrive as 100%25. Decoded too early, "a/b" would become two segments and
        // miss the ":id" route.
        const auto outcome = runToEnd(client->del(apiPath(QStringLiteral("/api/v1/test/echo"), segment)));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->data.toObject().value("param").toString(), segment);
        QCOMPARE(outcome.value->data.toObject().value("method").toString(), QStringLiteral("DELETE"));
    }

    // Dots are not changed by percent-encoding, and URL handling resolves such segments away:
    // /api/v1/servers/../members would become /api/v1/members, a different resource. They are
    // refused for that reason.
    void pathBuilderRejects_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }

    void pathBuilderRejects()
    {
        QFETCH(QString, segment);
        // The bad segment stands in the middle, with another one after it, so the check has to
        // cover each argument and not just the last.
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, apiPath(QStringLiteral("/api/v1/servers"), segment, "members"));
    }
};

// The tests need an event loop for the loopback sockets but no GUI, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(HttpFrameTest)
#include "HttpFrameTest.moc"
