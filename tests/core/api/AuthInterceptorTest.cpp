// The bearer and refresh interceptor against the local service: one refresh and one retry per
// 401, the single refresh for a burst of 401s, the bypass paths, sign-out only on a refused
// refresh, and the reports of other failures.

#include "ApiTestSupport.h"

#include "core/api/AuthInterceptor.h"
#include "core/api/CredentialRule.h"
#include "core/api/HttpClientFactory.h"

#include "core/diagnostics/StackTrace.h"
#include "support/LogCapture.h"

#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

// Sends requests through the global client or a community-server client and judges them by three
// records: the service's journal, the call counters of the fake session and the error reports
// caught by a handler. The service lives for the whole run, while init builds a new session,
// container and pair of clients for each test, so init also has to wipe the faults and the journal
// the service still holds. A test usually stages a 401, by expiring the access token or injecting
// a fault, runs a request to its end and compares how many refreshes, retries and sign-outs
// followed.
class AuthInterceptorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Hands the fake session to whatever reads authSessionProvider. The clients are created with a
    // reference to this container, so cleanup releases them first.
    std::unique_ptr<ProviderContainer> container;
    // The same object the container gives out, so tokens or hooks changed here by a test take
    // effect on the clients under test.
    std::shared_ptr<FakeSession> session;
    std::shared_ptr<HttpClient> global;
    // The session keeps raw pointers to this client and to the global one; init replaces the
    // session together with both clients.
    std::shared_ptr<HttpClient> bare;
    QList<ReportedError> reports;
    // The handler that was installed before init. It has to come back after the test, because the
    // one set by init captures this object.
    ClientErrorHandler previousReportHandler;

    // Gives no fixed base URL, so the server's address comes from the resolver. A test may change
    // the resolver's answer while a request is under way.
    std::shared_ptr<HttpClient> csClient(std::function<QString()> resolver)
    {
        return HttpClientFactory::create(QString(), *container, true, std::move(resolver));
    }

    // Counts the refresh requests that reached the service, whoever sent them. This differs from
    // session->refreshCalls, which counts calls on the session: a test that posts to the refresh
    // path itself raises this number alone.
    int refreshes() { return countRequests(*service, "/api/v1/auth/refresh", "POST"); }

    // Expires the tokens on the service's side only. The session still holds its old access token,
    // so the next request goes out with it and is answered with 401.
    void expireAccess() { service->control().expireAccessTokens(); }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        addTestRoutes(service->router());
        // init dereferences the demo user without a check of its own, so the run stops here if
        // there is none.
        QVERIFY(service->demoUser());
    }

    // The order matters: the container needs the session, the clients need the container, and the
    // session then gets its pointers to the clients. The journal is cleared after the sign-in, so
    // the counts start from zero in the test body.
    void init()
    {
        // A fault that was not used up, such as the dropped connections with a count of -1, would
        // otherwise hit the next test.
        service->control().clearFaults();
        session = std::make_shared<FakeSession>();
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
        global = HttpClientFactory::create(service->globalUrl(), *container);
        bare = HttpClientFactory::create(service->globalUrl(), *container, false);
        session->bare = bare.get();
        session->logoutClient = global.get();
        const auto tokens = service->signIn(service->demoUser()->userId);
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        service->control().clearJournal();
        reports.clear();
        // The setter returns the handler it replaces, which cleanup needs.
        previousReportHandler = setClientErrorHandler([this](const ReportedError& r) { reports << r; });
    }

    void cleanup()
    {
        // Comes before the releases, so nothing that happens while the clients go is added to this
        // test's reports.
        setClientErrorHandler(previousReportHandler);
        global.reset();
        bare.reset();
        container.reset();
    }

    // With a token that is still good the first attempt succeeds. The private route lets in
    // signed-in callers alone, and the count of 0 shows that no refresh was made ahead of the
    // request.
    void bearerOnEveryRequest()
    {
        const auto outcome = runToEnd(global->get(QStringLiteral("/api/v1/test/private")));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QVERIFY(outcome.value->data.toObject().value("signedIn").toBool());
        QVERIFY(service->control().journal().last().bearer);
        QCOMPARE(refreshes(), 0);
    }

    // The rule behind the rows: https and wss may carry the token to any host, http and ws only to
    // the loopback host, and another scheme not even there.
    void mayCarryBearer_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://chat.example.com/api/v1/me" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:5000/api" << true;
        QTest::newRow("http localhost") << "http://localhost:5000/api" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:5000/api" << true;
        QTest::newRow("http elsewhere") << "http://cs.example.com/api" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/x" << false;
        // The gateways follow the same rule.
        QTest::newRow("wss") << "wss://cs.example.com/api/v1/gateway" << true;
        QTest::newRow("ws loopback") << "ws://127.0.0.1:5000/api/v1/gateway" << true;
        QTest::newRow("ws elsewhere") << "ws://cs.example.com/api/v1/gateway" << false;
        // The host begins with the text of the loopback address but is a name under example.com,
        // so a comparison of the beginning alone would wrongly allow it.
        QTest::newRow("ws lookalike host") << "ws://127.0.0.1.example.com/api/v1/gateway" << false;
    }

    void mayCarryBearer()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(mayCarryCredentials(QUrl(url)), allowed);
    }

    void expiredTokenRefreshesAndRetriesOnce()
    {
        // Held by pointer so that it can be dropped as soon as its lines are copied, before the
        // checks run.
        auto capture = std::make_unique<LogCapture>(QStringLiteral("[AUTH]"), true);
        const QString oldToken = session->access;
        expireAccess();
        const auto outcome = runToEnd(global->get(QStringLiteral("/api/v1/test/private")));
        const QStringList lines = capture->lines;
        capture.reset();

        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->statusCode, 200);
        QVERIFY(outcome.value->data.toObject().value("signedIn").toBool());
        QCOMPARE(refreshes(), 1);
        // One arrival with the expired token and one with the new token.
        QCOMPARE(countRequests(*service, "/api/v1/test/private"), 2);
        QVERIFY(session->access != oldToken);
        QCOMPARE(session->logoutCalls, 0);
        // Written for the first 401, before the retry: the request is not a retry yet and its path
        // is no bypass path, so both flags read false. The text is compared whole, so a change to
        // the log's wording has to be made here too.
        QCOMPARE(lines.value(0), QStringLiteral("[AUTH][401] received status=401 method=GET path=/api/v1/test/private "
                                                "baseUrl=%1 retrying=false authState=AuthAuthenticated bypass=false")
                                     .arg(service->globalUrl()));
        QCOMPARE(lines.value(1), QStringLiteral("[AUTH][401] retrying GET %1/api/v1/test/private with authTokenPresent=true")
                                     .arg(service->globalUrl()));
        // A 401 that the refresh has cured counts as no failure and leaves no report.
        QVERIFY(reports.isEmpty());
    }

    // Fifty requests refused at the same moment: one refresh, and every one of them completes.
    void burstOf401sRefreshesOnce()
    {
        // The token expires before the first request starts. QCoro tasks run as soon as they are
        // created, so all fifty requests are under way before the loop below waits for the first
        // one.
        expireAccess();
        std::vector<QCoro::Task<HttpResponse>> tasks;
        for (int i = 0; i < 50; ++i)
            tasks.push_back(global->get(QStringLiteral("/api/v1/test/private")));
        int succeeded = 0;
        // Waiting for one task runs the event loop for the others as well, so later tasks may have
        // finished by the time their turn comes.
        for (auto& task : tasks) {
            const auto outcome = runToEnd(std::move(task));
            succeeded += outcome.ok() && outcome.value->statusCode == 200;
        }
        QCOMPARE(succeeded, 50);
        QCOMPARE(refreshes(), 1);
        QCOMPARE(session->refreshCalls, 1);
        // 50 refused attempts plus 50 retries. A smaller number would mean that some requests were
        // held back until the new token was there and never met a 401.
        QCOMPARE(countRequests(*service, "/api/v1/test/private"), 100);
    }

    // The path is what the client is asked for; faultPath is the same without its query, because
    // faults and journal counts go by the path alone.
    void bypassPaths_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<bool>("bypass");
        QTest::newRow("me") << QByteArray("GET") << "/api/v1/me" << "/api/v1/me" << true;
        QTest::newRow("me with query") << QByteArray("GET") << "/api/v1/me?fields=all" << "/api/v1/me" << true;
        QTest::newRow("login") << QByteArray("POST") << "/api/v1/auth/login" << "/api/v1/auth/login" << true;
        QTest::newRow("session") << QByteArray("GET") << "/api/v1/auth/session" << "/api/v1/auth/session" << true;
        QTest::newRow("refresh") << QByteArray("POST") << "/api/v1/auth/refresh" << "/api/v1/auth/refresh" << true;
        // Starts with the bypass path /api/v1/me but is longer, so it shows that the whole path is
        // compared and not just its beginning.
        QTest::newRow("me/profile is no bypass") << QByteArray("GET") << "/api/v1/me/profile" << "/api/v1/me/profile" << false;
    }

    void bypassPaths()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, faultPath);
        QFETCH(bool, bypass);
        // Answers a single 401 although the token is good. Where a retry follows, it meets the
        // service's own answer, which is a failure too; its status is left unchecked.
        service->control().injectFault(Fault{method, faultPath, {}, 1, 0, false, Reply::unauthorized()});
        const auto outcome = runToEnd(global->fetch(global->prepare(method, path)));
        const auto failure = outcome.errorAs<TransportFailure>();
        QVERIFY(failure);
        if (bypass) {
            QCOMPARE(failure->status(), 401);
            // In the refresh row the one counted request is the test's own POST. The session's
            // counter staying at 0 shows that the interceptor started none.
            QCOMPARE(refreshes(), path.contains(QLatin1String("refresh")) ? 1 : 0);
            QCOMPARE(session->refreshCalls, 0);
        } else {
            QCOMPARE(session->refreshCalls, 1);
            QCOMPARE(countRequests(*service, faultPath), 2);  // the retry went out
        }
        QCOMPARE(session->logoutCalls, 0);
    }

    // A refused refresh signs out; a refresh that fails for other reasons keeps the session. The
    // caller receives the first 401 either way, and the sign-out's own 401 starts no refresh.
    void refreshFailure_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("refused 400") << "400" << true;
        QTest::newRow("refused 401") << "401" << true;
        QTest::newRow("refused 403") << "403" << true;
        QTest::newRow("server error 500") << "500" << false;
        QTest::newRow("connection dropped") << "drop" << false;
        QTest::newRow("no refresh token") << "none" << false;
    }

    void refreshFailure()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, signsOut);
        expireAccess();
        // Refuses one refresh, without delay. The scenario below fills in either the drop or the
        // reply.
        Fault fault{"POST", "/api/v1/auth/refresh", {}, 1, 0, false, std::nullopt};
        if (scenario == QLatin1String("drop")) {
            fault.drop = true;
            fault.count = -1;  // Qt may send the request again on a fresh connection
        }
        else if (scenario == QLatin1String("none"))
            session->refresh.clear();
        else
            fault.reply = Reply::error(scenario.toInt(), QStringLiteral("refused"), QStringLiteral("refused"));
        if (scenario != QLatin1String("none"))
            service->control().injectFault(fault);

        const auto outcome = runToEnd(global->get(QStringLiteral("/api/v1/test/private")));
        const auto failure = outcome.errorAs<TransportFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(session->logoutCalls, signsOut ? 1 : 0);
        QCOMPARE(session->signedIn, !signsOut);
        // The session is asked once in each row, even in the one without a refresh token. After a
        // sign-out the count is still 1, so the 401 to the logout request did not lead to another
        // refresh.
        QCOMPARE(session->refreshCalls, 1);
        QCOMPARE(countRequests(*service, "/api/v1/auth/logout"), signsOut ? 1 : 0);
        QCOMPARE(countRequests(*service, "/api/v1/test/private"), 1);  // no retry
    }

    // Only the token's issuer may end the session: a community server that refuses the retry
    // again fails that request alone.
    void retryRefusedAgain_data()
    {
        QTest::addColumn<bool>("communityServer");
        QTest::newRow("global service") << false;
        QTest::newRow("community server") << true;
    }

    void retryRefusedAgain()
    {
        QFETCH(bool, communityServer);
        const QString cs = service->csUrls().value(0);
        auto client = communityServer ? csClient([cs] { return cs; }) : global;
        // The count of 2 covers the first attempt and the retry. The refresh between them is left
        // alone and succeeds, so it is the second 401 that decides.
        service->control().injectFault(Fault{"GET", "/api/v1/test/private", {}, 2, 0, false, Reply::unauthorized()});
        const auto outcome = runToEnd(client->get(QStringLiteral("/api/v1/test/private")));
        const auto failure = outcome.errorAs<TransportFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QVERIFY(failure->request.extraFlag(extra::retrying));  // the retry's failure reaches the caller
        QCOMPARE(session->refreshCalls, 1);
        QCOMPARE(session->logoutCalls, communityServer ? 0 : 1);
    }

    void retryAnswered500IsReportedWithoutSignOut()
    {
        // Two faults on one path are used up in the order they were injected: the first attempt
        // gets the 401 and the retry gets the 500.
        service->control().injectFault(Fault{"GET", "/api/v1/test/private", {}, 1, 0, false, Reply::unauthorized()});
        service->control().injectFault(Fault{"GET", "/api/v1/test/private", {}, 1, 0, false, Reply::error(500, "down", "down")});
        const auto outcome = runToEnd(global->get(QStringLiteral("/api/v1/test/private?x=1")));
        QVERIFY(outcome.errorAs<TransportFailure>());
        QCOMPARE(outcome.errorAs<TransportFailure>()->status(), 500);
        QCOMPARE(session->logoutCalls, 0);
        // One report for two failed attempts: the 401 that led to the retry is not reported, only
        // the final 500.
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].errorType, QStringLiteral("ApiHttpError"));
        QVERIFY(!reports[0].expected);
        QCOMPARE(reports[0].where, QStringLiteral("HttpClient.onError"));
        QCOMPARE(reports[0].contextData.value("method").toString(), QStringLiteral("GET"));
        // The request was sent with ?x=1, and the report carries the path without the query.
        QCOMPARE(reports[0].contextData.value("path").toString(), QStringLiteral("/api/v1/test/private"));
        QCOMPARE(reports[0].contextData.value("status").toInt(), 500);
    }

    void otherFailuresAreReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("reportCount");
        QTest::newRow("server error") << "/api/v1/test/echo" << false << 1;
        QTest::newRow("no answer, null status") << "/api/v1/test/echo" << true << 1;
        // A failed upload of a report must not create another report, or each failure would call
        // for the next upload.
        QTest::newRow("error-report upload itself") << "/api/v1/diagnostics/client-errors" << false << 0;
    }

    void otherFailuresAreReported()
    {
        QFETCH(QString, path);
        QFETCH(bool, drop);
        QFETCH(int, reportCount);
        Fault fault{"POST", path, {}, drop ? -1 : 1, 0, drop, std::nullopt};
        if (!drop)
            fault.reply = Reply::error(503, "busy", "busy");
        service->control().injectFault(fault);
        const auto outcome = runToEnd(global->post(path));
        QVERIFY(outcome.errorAs<TransportFailure>());
        QCOMPARE(reports.size(), reportCount);
        if (reportCount && drop) {
            QVERIFY(reports[0].expected);  // ApiNetworkError: the reporter drops it
            // No answer means no status, and the report says so with null instead of a number.
            QVERIFY(reports[0].contextData.value("status").isNull());
        }
    }

    // A community-server request retried after a refresh goes to the server it was first sent
    // to, even when the selection changed while the refresh ran.
    void retryKeepsItsServer()
    {
        const QStringList cs = service->csUrls();
        QString selected = cs.value(0);
        auto client = csClient([&selected] { return selected; });
        // Runs between the 401 and the retry, so a retry that asked the resolver again would go to
        // the second server.
        session->duringRefresh = [&] { selected = cs.value(1); };
        expireAccess();
        const auto outcome = runToEnd(client->get(QStringLiteral("/api/v1/test/private")));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        const QString listener = outcome.value->data.toObject().value("listener").toString();
        QCOMPARE(service->world().server(listener)->csUrl, cs.value(0));
        // Proves that the hook ran; without the switch the check above would pass for any
        // implementation.
        QCOMPARE(selected, cs.value(1));
    }

    // The turns that hold 401s in line: first come, first served, and a turn still held when its
    // owner goes (a step left behind at exit) hands nothing on to the waiters of the dead owner.
    void turnsServeInOrderAndOutliveTheirOwner()
    {
        // Parks the coroutine in `held` (the task may copy the awaiter: it points to the slot).
        struct Gate {
            std::coroutine_handle<>* held;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) { *held = h; }
            void await_resume() const noexcept {}
        };
        QStringList log;
        // The lambda is itself a coroutine, and its captures live in the closure, not in the
        // coroutine's frame, so step must outlive the tasks it starts. The name is taken by value
        // and is therefore kept in the frame.
        const auto step = [&log](SerialTurns& turns, std::coroutine_handle<>& slot, QString name) -> QCoro::Task<void> {
            // Held until the coroutine's body ends, that is until the test resumes the parked
            // handle.
            const SerialTurns::Turn turn = co_await turns.next();
            log << name;
            co_await Gate{&slot};
        };
        std::coroutine_handle<> first, second, third;
        auto turns = std::make_unique<SerialTurns>();
        // Runs at once up to its gate and so holds the turn; b, started next, stops in next(). The
        // one counted as waiting is b, since the holder is not included.
        auto a = step(*turns, first, QStringLiteral("a"));
        auto b = step(*turns, second, QStringLiteral("b"));
        QCOMPARE(log, QStringList{"a"});
        QCOMPARE(turns->waiting(), std::size_t(1));
        // Ends a and with it a's turn, which starts b inside this very call. That is why the log
        // can be checked without an event loop.
        first.resume();
        QCOMPARE(log, (QStringList{"a", "b"}));
        QVERIFY(a.isReady());

        auto c = step(*turns, third, QStringLiteral("c"));
        // At this point b holds a turn and c waits for one. When b is resumed its turn ends after
        // the owner is gone, so c must stay parked and the log must stay at a, b.
        turns.reset();
        second.resume();
        QVERIFY(b.isReady());
        QCOMPARE(log, (QStringList{"a", "b"}));
        QVERIFY(!c.isReady());
    }
};

// Creates a QCoreApplication, whose event loop the sockets need, but no GUI application.
QTEST_GUILESS_MAIN(AuthInterceptorTest)
#include "AuthInterceptorTest.moc"
