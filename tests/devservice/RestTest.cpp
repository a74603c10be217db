// REST of the local service over loopback: health on every listener, routing, sign-in checks, the
// error bodies, injected faults, the request journal, the control interface over HTTP and the byte
// ranges of the storage downloads.
#include "Http.h"
#include "support/DevServiceFixture.h"
#include "devservice/world/MessageData.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QJsonArray>
#include <QtTest>

#include <memory>

using namespace ch::devservice;
using ch::test::DevServiceFixture;
using ch::test::Http;
using ch::test::HttpResult;

// All tests share one service and its world. Faults and the journal are cleared after each test,
// while sign-ins and attachments remain, so token counts are checked with "at least" and journal
// sizes exactly.
class RestTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    Http http;
    // Taken from the world at start-up, since the id is not a fixed text.
    QString demoId;

    QUrl global(const QString& path) const { return DevServiceFixture::url(fixture->globalUrl(), path); }
    QUrl cs(int index, const QString& path) const { return DevServiceFixture::url(fixture->csUrls().at(index), path); }
    // Takes the same index as cs(), so serverId(0) is the server that answers at cs(0, ...). The
    // index must be below the number of servers, which is 2 here.
    QString serverId(int index) const
    {
        auto it = fixture->world().servers().begin();
        std::advance(it, index);
        return it->serverId;
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        // Comes before demoUser() is dereferenced. A failure here makes QtTest skip the test
        // functions.
        QVERIFY(fixture->demoUser());
        demoId = fixture->demoUser()->userId;
        // The tests address the community servers as 0 and 1 without checking again.
        QCOMPARE(fixture->csUrls().size(), 2);

        // Routes of these tests only: one that needs a signed-in user and one that echoes what it got.
        fixture->router().add(Backend::Any, "GET", QStringLiteral("/api/v1/test/whoami"), Access::SignedIn,
                              [](RequestContext& context) {
                                  return Reply::json(QJsonObject{{QStringLiteral("user_id"), context.userId},
                                                                 {QStringLiteral("listener"), context.listener.id}});
                              });
        // Returns each part of the request as the handler sees it, after routing and decoding.
        // server() and user() can be null, in which case the echo holds an empty string, so the
        // route also works without a sign-in.
        const auto echo = [](RequestContext& context) {
            return Reply::json(QJsonObject{
                {QStringLiteral("route"), QStringLiteral("param")},
                {QStringLiteral("id"), context.param(QStringLiteral("id"))},
                {QStringLiteral("item"), context.param(QStringLiteral("item"))},
                {QStringLiteral("q"), context.queryValue(QStringLiteral("q"))},
                {QStringLiteral("body"), context.jsonObject()},
                {QStringLiteral("on_server"), context.server() ? context.server()->serverId : QString()},
                {QStringLiteral("user"), context.user() ? context.user()->globalHandle : QString()}});
        };
        // The route with parameters is added before the literal one on purpose. "me" fits ":id" as
        // well, so a router that took the first match would never reach the second route.
        fixture->router().add(Backend::Community, "POST", QStringLiteral("/api/v1/test/echo/:id/items/:item"),
                              Access::Public, echo);
        fixture->router().add(Backend::Community, "POST", QStringLiteral("/api/v1/test/echo/me/items/:item"),
                              Access::Public, [](RequestContext&) {
                                  return Reply::json(QJsonObject{{QStringLiteral("route"), QStringLiteral("literal")}});
                              });
    }

    // A fault without a limit would otherwise hit the next test's requests, and journal positions
    // such as at(0) would be wrong.
    void cleanup()
    {
        fixture->control().clearFaults();
        fixture->control().clearJournal();
    }

    void healthAnswersOnEveryListener_data()
    {
        QTest::addColumn<int>("listener");  // -1: global, else a community server's index
        QTest::newRow("global service") << -1;
        QTest::newRow("first community server") << 0;
        QTest::newRow("second community server") << 1;
    }

    void healthAnswersOnEveryListener()
    {
        QFETCH(int, listener);
        const QString base = listener < 0 ? fixture->globalUrl() : fixture->csUrls().at(listener);
        QVERIFY(base.startsWith(QLatin1String("http://127.0.0.1:")));
        const HttpResult result = http.get(DevServiceFixture::url(base, QStringLiteral("/api/v1/health")));
        QCOMPARE(result.status, 200);
        // Compared exactly, so the type carries no charset suffix. The header lookup itself
        // ignores case.
        QCOMPARE(result.header("content-type"), QByteArray("application/json"));
        QCOMPARE(result.json(), QJsonObject({{QStringLiteral("status"), QStringLiteral("ok")}}));
    }

    void listenersHaveDistinctOriginsAndMatchTheWorld()
    {
        QStringList origins = fixture->csUrls();
        origins.append(fixture->globalUrl());
        // One global address and two community servers; a shared address would make the set
        // smaller than 3.
        QCOMPARE(QSet<QString>(origins.begin(), origins.end()).size(), 3);
        int index = 0;
        // Walks the world and the list of addresses side by side, which pins down that both have
        // the same order. serverId() and cs() rely on that.
        for (const CommunityServer& server : fixture->world().servers())
            QCOMPARE(server.csUrl, fixture->csUrls().at(index++));
        QCOMPARE(DevService::gatewayUrl(fixture->csUrls().at(0) + QStringLiteral("/")),
                 QString(fixture->csUrls().at(0)).replace(0, 4, QStringLiteral("ws")) + QStringLiteral("/api/v1/gateway"));
    }

    // The rows can build real addresses because QtTest runs initTestCase, which starts the
    // listeners, before it asks for any data.
    void unroutedRequestsGetErrorBodies_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown path") << global(QStringLiteral("/api/v1/nothing-here")) << QByteArray("GET") << 404 << "not_found";
        QTest::newRow("trailing slash") << global(QStringLiteral("/api/v1/health/")) << QByteArray("GET") << 404 << "not_found";
        // 405 needs a path that exists on this listener. The last two rows name routes that exist
        // elsewhere, and these count as unknown here: 404.
        QTest::newRow("known path, other method") << global(QStringLiteral("/api/v1/health")) << QByteArray("POST") << 405 << "method_not_allowed";
        QTest::newRow("control is not on a community server") << cs(0, QStringLiteral("/_control/world")) << QByteArray("GET") << 404 << "not_found";
        QTest::newRow("community route not on the global service") << global(QStringLiteral("/api/v1/test/echo/1/items/2")) << QByteArray("POST") << 404 << "not_found";
    }

    void unroutedRequestsGetErrorBodies()
    {
        QFETCH(QUrl, url);
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult result = http.send(method, url);
        QCOMPARE(result.status, status);
        QCOMPARE(result.json().value(QLatin1String("code")).toString(), code);
        // The code is what clients can rely on, so it is compared exactly; of the detail text it
        // is enough that there is some.
        QVERIFY(!result.json().value(QLatin1String("detail")).toString().isEmpty());
    }

    // The path must be split into segments before it is decoded. "a%2Fb%20c" is one segment and
    // arrives as "a/b c"; decoding first would make two of it and miss the route. In the query
    // "%26" likewise becomes part of the value and does not start a new one.
    void routesReceiveDecodedParamsQueryAndBody()
    {
        // The address is written fully encoded, and strict parsing keeps QUrl from repairing it
        // into something else.
        const QUrl url(fixture->csUrls().at(1) + QStringLiteral("/api/v1/test/echo/a%2Fb%20c/items/%C3%A4?q=x%20y%26z"),
                       QUrl::StrictMode);
        const HttpResult result = http.send("POST", url, Http::json({{QStringLiteral("k"), 1}}),
                                            Http::bearer(fixture->signIn(demoId).accessToken));
        QCOMPARE(result.status, 200);
        const QJsonObject echo = result.json();
        QCOMPARE(echo.value(QLatin1String("route")).toString(), QStringLiteral("param"));
        QCOMPARE(echo.value(QLatin1String("id")).toString(), QStringLiteral("a/b c"));
        // "%C3%A4" is the two-byte UTF-8 form of this letter.
        QCOMPARE(echo.value(QLatin1String("item")).toString(), QStringLiteral("ä"));
        QCOMPARE(echo.value(QLatin1String("q")).toString(), QStringLiteral("x y&z"));
        QCOMPARE(echo.value(QLatin1String("body")).toObject(), QJsonObject({{QStringLiteral("k"), 1}}));
        // The address used was that of server 1, so the context must name the same server.
        QCOMPARE(echo.value(QLatin1String("on_server")).toString(), serverId(1));
        // A public route still learns who is signed in.
        QCOMPARE(echo.value(QLatin1String("user")).toString(), QStringLiteral("demo"));

        // A literal segment wins over a parameter, whatever the order of registration.
        const HttpResult literal = http.send("POST", cs(0, QStringLiteral("/api/v1/test/echo/me/items/3")));
        QCOMPARE(literal.json().value(QLatin1String("route")).toString(), QStringLiteral("literal"));
    }

    // Separates three refusals: no bearer at all or another scheme, a bearer that is not an access
    // token, and one that was valid once. All are 401 and differ in the code, from which a client
    // can tell whether refreshing is worth a try.
    void signedInRoutesRefuseMissingOrBadBearers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("listener");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("no bearer") << "none" << -1 << 401 << "not_authenticated";
        QTest::newRow("other scheme") << "basic" << -1 << 401 << "not_authenticated";
        QTest::newRow("unknown token") << "unknown" << -1 << 401 << "invalid_token";
        QTest::newRow("refresh token as bearer") << "refresh" << -1 << 401 << "invalid_token";
        QTest::newRow("expired token") << "expired" << -1 << 401 << "token_expired";
        QTest::newRow("expired token on a community server") << "expired" << 0 << 401 << "token_expired";
        QTest::newRow("valid token") << "valid" << -1 << 200 << "";
        QTest::newRow("valid token on a community server") << "valid" << 1 << 200 << "";
    }

    void signedInRoutesRefuseMissingOrBadBearers()
    {
        QFETCH(QString, kind);
        QFETCH(int, listener);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Signed in afresh for each row, because the "expired" rows make the demo user's tokens
        // useless.
        const TokenPair tokens = fixture->signIn(demoId);
        QList<QPair<QByteArray, QByteArray>> headers;
        // "expired" and "valid" both end in the last branch with the same access token; what
        // separates them is done afterwards.
        if (kind == QLatin1String("basic"))
            headers = {{"Authorization", "Basic ZGVtbzpkZW1v"}};
        else if (kind == QLatin1String("unknown"))
            headers = Http::bearer(QStringLiteral("not-a-token"));
        else if (kind == QLatin1String("refresh"))
            headers = Http::bearer(tokens.refreshToken);
        else if (kind != QLatin1String("none"))
            headers = Http::bearer(tokens.accessToken);
        // Expires the token after it was issued, so no waiting is needed. At least 1 is asked for,
        // since sign-ins of earlier tests may still be in the shared world and count too.
        if (kind == QLatin1String("expired"))
            QVERIFY(fixture->control().expireAccessTokens(demoId) >= 1);

        const QUrl url = listener < 0 ? global(QStringLiteral("/api/v1/test/whoami")) : cs(listener, QStringLiteral("/api/v1/test/whoami"));
        const HttpResult result = http.get(url, headers);
        QCOMPARE(result.status, status);
        // A refusal must also name the scheme to use in WWW-Authenticate. In the rows that
        // succeed, the code column is empty and unused.
        if (status == 401) {
            QCOMPARE(result.json().value(QLatin1String("code")).toString(), code);
            QCOMPARE(result.header("www-authenticate"), QByteArray("Bearer"));
        } else {
            QCOMPARE(result.json().value(QLatin1String("user_id")).toString(), demoId);
        }
    }

    // Calls the Reply helpers directly, without a request, since the routes build their error
    // answers from them.
    void errorHelpersWriteOneBodyShape()
    {
        const Reply validation = Reply::validation({{QStringLiteral("email"), QStringLiteral("Already taken")}});
        QCOMPARE(validation.status, 422);
        const QJsonObject body = QJsonDocument::fromJson(validation.body).object();
        QCOMPARE(body.value(QLatin1String("detail")).toString(), QStringLiteral("Validation failed"));
        QCOMPARE(body.value(QLatin1String("code")).toString(), QStringLiteral("validation_error"));
        // The field stands in two places: by itself in "field", and as a key with its message in
        // "field_errors".
        QCOMPARE(body.value(QLatin1String("field")).toString(), QStringLiteral("email"));
        QCOMPARE(body.value(QLatin1String("field_errors")).toObject().value(QLatin1String("email")).toString(),
                 QStringLiteral("Already taken"));

        const Reply limited = Reply::rateLimited(12);
        QCOMPARE(limited.status, 429);
        // The delay is given both as a header and in the body, and the two must agree.
        QCOMPARE(limited.header("Retry-After"), QByteArray("12"));
        QCOMPARE(QJsonDocument::fromJson(limited.body).object().value(QLatin1String("retry_after")).toInt(), 12);

        // Absent optional keys are left out rather than written as null.
        const QJsonObject forbidden = QJsonDocument::fromJson(Reply::forbidden().body).object();
        // QJsonObject returns its keys sorted, so this list is complete and does not depend on the
        // order of writing.
        QCOMPARE(forbidden.keys(), QStringList({QStringLiteral("code"), QStringLiteral("detail")}));
        QCOMPARE(Reply::forbidden().status, 403);
        QCOMPARE(Reply::notFound().status, 404);
    }

    // The fault names a method, a path, a listener and a count of 2. Five requests follow: two
    // miss on listener or method, two use up the count, and the last one finds the fault gone.
    void statusFaultHitsOnlyMatchingRequestsForItsCount()
    {
        Fault fault;
        // Lower case on purpose: it must match a POST all the same.
        fault.method = "post";
        // ":id" takes one segment, as in a route. The "*" at the end takes everything that is
        // left, so both "8" and "8/extra" match.
        fault.path = QStringLiteral("/api/v1/test/echo/:id/items/*");
        fault.listener = serverId(0);
        fault.count = 2;
        fault.reply = Reply::error(503, QStringLiteral("Down for maintenance"), QStringLiteral("maintenance"));
        // A positive id means the fault was accepted.
        QVERIFY(fixture->control().injectFault(fault) > 0);

        // No route has this path, so an untouched request gets 404. The 503 further down therefore
        // shows that faults are applied before a route is looked up.
        const QString path = QStringLiteral("/api/v1/test/echo/7/items/8/extra");
        // Other listener, other method: untouched (and not counted).
        QCOMPARE(http.send("POST", cs(1, path)).status, 404);
        QCOMPARE(http.send("GET", cs(0, path)).status, 404);
        const HttpResult first = http.send("POST", cs(0, path));
        QCOMPARE(first.status, 503);
        QCOMPARE(first.json().value(QLatin1String("code")).toString(), QStringLiteral("maintenance"));
        // A different path that the same fault matches; together with the one before it uses up
        // the count of 2.
        QCOMPARE(http.send("POST", cs(0, QStringLiteral("/api/v1/test/echo/7/items/8"))).status, 503);
        // The same request once more now reaches the echo route, which gives 200.
        QCOMPARE(http.send("POST", cs(0, QStringLiteral("/api/v1/test/echo/7/items/8"))).status, 200);

        const QList<JournalEntry> journal = fixture->control().journal();
        // All five are recorded, faulted or not, in the order they were sent. Positions 2 and 3
        // are the two that were hit.
        QCOMPARE(journal.size(), 5);
        QCOMPARE(journal.at(0).faulted, false);
        QCOMPARE(journal.at(2).faulted, true);
        QCOMPARE(journal.at(3).faulted, true);
        QCOMPARE(journal.at(4).faulted, false);
    }

    // "*" before the end stands for one segment, as fault paths use it, not for the rest.
    void faultWildcardInsideThePathTakesOneSegment_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("that segment") << QStringLiteral("/api/v1/test/echo/7/items/8") << 503;
        QTest::newRow("another segment after it") << QStringLiteral("/api/v1/test/echo/7/items/9") << 200;
        QTest::newRow("more segments") << QStringLiteral("/api/v1/test/echo/7/items/8/extra") << 404;
    }

    // The pattern ends in the literal "8". "9" does not fit and reaches the echo route with 200;
    // "8/extra" has a segment too many for the fault and for the routes alike, hence 404.
    void faultWildcardInsideThePathTakesOneSegment()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        Fault fault;
        fault.method = "POST";
        fault.path = QStringLiteral("/api/v1/test/echo/*/items/8");
        // -1 sets no limit; cleanup removes the fault after the row.
        fault.count = -1;
        fault.reply = Reply::error(503, QStringLiteral("Down"), QStringLiteral("down"));
        fixture->control().injectFault(fault);
        QCOMPARE(http.send("POST", cs(0, path)).status, status);
    }

    // Three hits show that the count does not run down, and removing the fault by its id brings
    // the normal answer back.
    void unlimitedFaultLastsUntilCleared()
    {
        Fault fault;
        // With method and listener left unset, the fault is not limited to one of either.
        fault.path = QStringLiteral("/api/v1/health");
        fault.count = -1;
        fault.reply = Reply::rateLimited(3);
        const int id = fixture->control().injectFault(fault);
        for (int i = 0; i < 3; ++i) {
            const HttpResult result = http.get(global(QStringLiteral("/api/v1/health")));
            QCOMPARE(result.status, 429);
            QCOMPARE(result.header("retry-after"), QByteArray("3"));
        }
        fixture->control().removeFault(id);
        QCOMPARE(http.get(global(QStringLiteral("/api/v1/health"))).status, 200);
        // A fault that would apply zero times is refused: the id is 0 and nothing is installed, as
        // the next request shows.
        fault.count = 0;
        QCOMPARE(fixture->control().injectFault(fault), 0);
        QCOMPARE(http.get(global(QStringLiteral("/api/v1/health"))).status, 200);
    }

    // The delayed request is started first and must still finish last. A service that slept
    // instead of scheduling the answer would hold up the other request too, and the order would
    // turn round.
    void delayFaultHoldsOnlyTheMatchingRequest()
    {
        Fault fault;
        fault.method = "GET";
        fault.path = QStringLiteral("/api/v1/health");
        fault.listener = serverId(0);
        // No reply is set, so the request is only held back and then takes its normal way.
        fault.delayMs = 600;
        fixture->control().injectFault(fault);

        QElapsedTimer timer;
        // Started before the request, so the time measured cannot be shorter than the delay.
        timer.start();
        // start() and not send(), because both requests have to be under way at the same time.
        QNetworkReply* held = http.start("GET", cs(0, QStringLiteral("/api/v1/health")));
        QNetworkReply* free = http.start("GET", global(QStringLiteral("/api/v1/health")));
        QStringList finished;
        // Connecting after start() misses nothing: a reply reports that it has finished from the
        // event loop, which does not run before finish() is called.
        connect(held, &QNetworkReply::finished, this, [&] { finished.append(QStringLiteral("held")); });
        connect(free, &QNetworkReply::finished, this, [&] { finished.append(QStringLiteral("free")); });
        // The order of these two calls does not decide the result; the list is filled by the
        // signals.
        const HttpResult second = Http::finish(free);
        const HttpResult first = Http::finish(held);
        QVERIFY(timer.elapsed() >= 600);
        QCOMPARE(finished, QStringList({QStringLiteral("free"), QStringLiteral("held")}));
        // Once held, the request is answered as usual.
        QCOMPARE(first.status, 200);
        QCOMPARE(first.json().value(QLatin1String("status")).toString(), QStringLiteral("ok"));
        QCOMPARE(second.status, 200);
    }

    void dropFaultClosesTheConnectionWithoutAnswer()
    {
        Fault fault;
        fault.path = QStringLiteral("/api/v1/health");
        fault.listener = serverId(1);
        fault.drop = true;
        fixture->control().injectFault(fault);

        // A raw socket, since QNetworkAccessManager quietly resends a request whose connection
        // closed before any answer.
        // The service runs on this thread, so the socket is driven by the event loop, not by
        // blocking waits.
        const auto exchange = [](const QUrl& base) {
            QTcpSocket socket;
            socket.setProxy(QNetworkProxy::NoProxy);
            QByteArray received;
            QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
            QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
                // "Connection: close" makes the server end the connection after a normal answer
                // too, so the wait below can use the disconnect as the end in both cases.
                socket.write("GET /api/v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
            });
            socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(base.port()));
            // Connecting leaves the unconnected state at once, so the condition holds again only
            // when the exchange is over.
            if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000))
                return QByteArray("still connected");
            return received;
        };
        const QUrl server(fixture->csUrls().at(1));
        // The fault's count was left at its default, which covers this one request; the next
        // exchange is answered.
        QCOMPARE(exchange(server), QByteArray());
        const QByteArray answered = exchange(server);
        QVERIFY2(answered.startsWith("HTTP/1.1 200 OK\r\n"), answered.constData());
        QVERIFY(answered.endsWith("{\"status\":\"ok\"}"));
        QVERIFY(answered.contains("\r\nConnection: close\r\n"));

        const QList<JournalEntry> journal = fixture->control().journal();
        // A dropped request is recorded as well, although the client got nothing.
        QCOMPARE(journal.size(), 2);
        QVERIFY(journal.at(0).faulted);
        QVERIFY(!journal.at(1).faulted);
    }

    // One request carries a valid token and one a token nobody has. The journal may tell that a
    // bearer was there and whom it belonged to, but must not contain its text, neither in the
    // entries nor in their HTTP form.
    void journalRecordsRequestsButNoTokenValue()
    {
        const TokenPair tokens = fixture->signIn(demoId);
        auto headers = Http::bearer(tokens.accessToken);
        headers.append(qMakePair(QByteArray("X-Trace"), QByteArray("t-1")));
        http.get(global(QStringLiteral("/api/v1/health?a=1&b=x%20y")), headers);
        const QByteArray body = Http::json({{QStringLiteral("note"), QStringLiteral("hi")}});
        http.send("POST", cs(0, QStringLiteral("/api/v1/test/echo/a%2Fb/items/1")), body,
                  Http::bearer(QStringLiteral("stale-token")));
        http.get(global(QStringLiteral("/_control/journal")));  // control requests are not journaled

        const QList<JournalEntry> journal = fixture->control().journal();
        // Two and not three: the request for the journal itself leaves no entry.
        QCOMPARE(journal.size(), 2);
        const JournalEntry& get = journal.at(0);
        QCOMPARE(get.listener, QStringLiteral("global"));
        QCOMPARE(get.method, QByteArray("GET"));
        QCOMPARE(get.path, QStringLiteral("/api/v1/health"));
        // The query is kept as sent, "%20" included, unlike the decoded value a handler gets.
        QCOMPARE(get.query, QStringLiteral("a=1&b=x%20y"));
        QCOMPARE(get.header("x-trace"), QByteArray("t-1"));
        // The header is left out of the entry. The bearer flag and the user id below stand in for
        // it.
        QVERIFY(get.header("authorization").isEmpty());
        QVERIFY(get.bearer);
        QCOMPARE(get.userId, demoId);
        QVERIFY(get.receivedAt.isValid());

        const JournalEntry& post = journal.at(1);
        QCOMPARE(post.listener, serverId(0));
        QCOMPARE(post.path, QStringLiteral("/api/v1/test/echo/a%2Fb/items/1"));  // still encoded
        QCOMPARE(post.body, body);
        QVERIFY(post.bearer);
        QVERIFY(post.userId.isEmpty());  // the bearer resolved to nobody

        // Reads the same two entries through the control route.
        const HttpResult overHttp = http.get(global(QStringLiteral("/_control/journal")));
        QCOMPARE(overHttp.status, 200);
        const QJsonArray requests = overHttp.json().value(QLatin1String("requests")).toArray();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).toObject().value(QLatin1String("user_id")).toString(), demoId);
        QCOMPARE(requests.at(1).toObject().value(QLatin1String("path")).toString(), post.path);
        // Searches the raw text and not single keys, so a token would be found wherever it stood.
        QVERIFY(!overHttp.body.contains(tokens.accessToken.toLatin1()));
        QVERIFY(!overHttp.body.contains("stale-token"));
        // Lower-cased first, so that any spelling of the header name would be found.
        QVERIFY(!overHttp.body.toLower().contains("authorization"));

        QCOMPARE(http.send("DELETE", global(QStringLiteral("/_control/journal"))).status, 204);
        QVERIFY(fixture->control().journal().isEmpty());
    }

    // Does over HTTP what other tests do through control(): injects and clears faults, and expires
    // tokens.
    void controlOverHttpInjectsFaultsAndExpiresTokens()
    {
        // The reply is given in parts here: status, body and headers.
        const QJsonObject fault{{QStringLiteral("method"), QStringLiteral("GET")},
                                {QStringLiteral("path"), QStringLiteral("/api/v1/health")},
                                {QStringLiteral("listener"), serverId(0)},
                                {QStringLiteral("status"), 429},
                                {QStringLiteral("body"), QJsonObject{{QStringLiteral("detail"), QStringLiteral("Slow down")}}},
                                {QStringLiteral("headers"), QJsonObject{{QStringLiteral("Retry-After"), QStringLiteral("7")}}}};
        const HttpResult injected = http.send("POST", global(QStringLiteral("/_control/faults")), Http::json(fault));
        QCOMPARE(injected.status, 201);
        QVERIFY(injected.json().value(QLatin1String("fault_id")).toInt() > 0);
        // The fault names the first community server, so the global service is not affected. The
        // request must not use up the fault either, since the next one still has to hit it.
        QCOMPARE(http.get(global(QStringLiteral("/api/v1/health"))).status, 200);
        const HttpResult limited = http.get(cs(0, QStringLiteral("/api/v1/health")));
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.header("retry-after"), QByteArray("7"));
        QCOMPARE(limited.json().value(QLatin1String("detail")).toString(), QStringLiteral("Slow down"));

        // Three wrong fields in one request: a path without a leading slash, an unknown listener
        // and a count of 0. All three must be reported together and not just the first.
        const HttpResult invalid = http.send("POST", global(QStringLiteral("/_control/faults")),
                                             Http::json({{QStringLiteral("path"), QStringLiteral("no-slash")},
                                                         {QStringLiteral("listener"), QStringLiteral("nowhere")},
                                                         {QStringLiteral("count"), 0}}));
        QCOMPARE(invalid.status, 422);
        const QJsonObject fieldErrors = invalid.json().value(QLatin1String("field_errors")).toObject();
        const QStringList fields = fieldErrors.keys();
        // Compared as sets, because the order of the fields does not matter.
        QCOMPARE(QSet<QString>(fields.begin(), fields.end()),
                 QSet<QString>({QStringLiteral("path"), QStringLiteral("listener"), QStringLiteral("count")}));

        // A held request over HTTP, then clearing every fault.
        http.send("POST", global(QStringLiteral("/_control/faults")),
                  Http::json({{QStringLiteral("path"), QStringLiteral("/api/v1/health")}, {QStringLiteral("drop"), true}}));
        QCOMPARE(http.send("DELETE", global(QStringLiteral("/_control/faults"))).status, 204);
        // With the fault still in place this request would have been dropped and not answered.
        QCOMPARE(http.get(global(QStringLiteral("/api/v1/health"))).status, 200);

        const TokenPair tokens = fixture->signIn(demoId);
        // The token works before it is expired, so the refusal afterwards can only come from the
        // expiry.
        QCOMPARE(http.get(global(QStringLiteral("/api/v1/test/whoami")), Http::bearer(tokens.accessToken)).status, 200);
        const HttpResult expired = http.send("POST", global(QStringLiteral("/_control/tokens/expire")),
                                             Http::json({{QStringLiteral("user_id"), demoId}}));
        QCOMPARE(expired.status, 200);
        // At least 1, for the same reason as above: other sign-ins of the demo user may be counted
        // too.
        QVERIFY(expired.json().value(QLatin1String("expired")).toInt() >= 1);
        const HttpResult refused = http.get(global(QStringLiteral("/api/v1/test/whoami")), Http::bearer(tokens.accessToken));
        QCOMPARE(refused.json().value(QLatin1String("code")).toString(), QStringLiteral("token_expired"));
    }

    void controlOverHttpDescribesTheWorld()
    {
        const HttpResult result = http.get(global(QStringLiteral("/_control/world")));
        QCOMPARE(result.status, 200);
        const QJsonObject world = result.json();
        QCOMPARE(world.value(QLatin1String("global_url")).toString(), fixture->globalUrl());
        const QJsonArray servers = world.value(QLatin1String("community_servers")).toArray();
        QCOMPARE(servers.size(), 2);
        QCOMPARE(servers.at(1).toObject().value(QLatin1String("cs_url")).toString(), fixture->csUrls().at(1));
        // The route must give the same gateway address that DevService derives from the server's
        // own.
        QCOMPARE(servers.at(1).toObject().value(QLatin1String("gateway_url")).toString(),
                 DevService::gatewayUrl(fixture->csUrls().at(1)));
        QVERIFY(!servers.at(0).toObject().value(QLatin1String("channels")).toArray().isEmpty());
        const QJsonObject demo = world.value(QLatin1String("users")).toArray().at(0).toObject();
        QCOMPARE(demo.value(QLatin1String("email")).toString(), QStringLiteral("demo@corvidhall.test"));
        // Looks through the whole answer for the password text; the next check covers the hash of
        // the demo user.
        QVERIFY(!result.body.contains("demo-password"));
        QVERIFY(!demo.contains(QLatin1String("password_hash")));
    }

    // The signed storage address of a download answers byte ranges, so that players can seek.
    void storageDownloadsServeByteRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentRange");
        // The file is the ten digits, at positions 0 to 9, so each digit equals its position.
        // Range ends are inclusive: 2-5 gives "2345", four bytes. The number after the slash is
        // the full length.
        QTest::newRow("no range") << QByteArray() << 200 << QByteArray("0123456789") << QByteArray();
        QTest::newRow("first to last") << QByteArray("bytes=2-5") << 206 << QByteArray("2345") << QByteArray("bytes 2-5/10");
        QTest::newRow("from an offset") << QByteArray("bytes=7-") << 206 << QByteArray("789") << QByteArray("bytes 7-9/10");
        // A suffix counts from the end: 10 - 3 = 7, so positions 7 to 9.
        QTest::newRow("the last bytes") << QByteArray("bytes=-3") << 206 << QByteArray("789") << QByteArray("bytes 7-9/10");
        // More than there is: the start is held at 0 and the whole file is sent, but as a range
        // with 206.
        QTest::newRow("suffix past the start") << QByteArray("bytes=-50") << 206 << QByteArray("0123456789") << QByteArray("bytes 0-9/10");
        QTest::newRow("end past the file") << QByteArray("bytes=8-99") << 206 << QByteArray("89") << QByteArray("bytes 8-9/10");
        // The number does not fit into 64 bits. It must be cut to the last position like 99 above,
        // and not wrap round or make the header invalid.
        QTest::newRow("end past any file") << QByteArray("bytes=8-99999999999999999999") << 206 << QByteArray("89")
                                           << QByteArray("bytes 8-9/10");
        QTest::newRow("one byte") << QByteArray("bytes=0-0") << 206 << QByteArray("0") << QByteArray("bytes 0-0/10");
        // Position 10 is the first one past the end, so there is nothing to send: 416, with "*" in
        // place of the range and the length for the client to correct itself.
        QTest::newRow("start past the end") << QByteArray("bytes=10-") << 416 << QByteArray() << QByteArray("bytes */10");
        QTest::newRow("empty suffix") << QByteArray("bytes=-0") << 416 << QByteArray() << QByteArray("bytes */10");
        // Not one plain byte range: ignored, the whole file.
        QTest::newRow("backwards") << QByteArray("bytes=5-2") << 200 << QByteArray("0123456789") << QByteArray();
        // Several ranges would need a multipart answer; the service sends the whole file instead.
        QTest::newRow("several") << QByteArray("bytes=0-1,4-5") << 200 << QByteArray("0123456789") << QByteArray();
        QTest::newRow("other unit") << QByteArray("items=0-1") << 200 << QByteArray("0123456789") << QByteArray();
        QTest::newRow("garbage") << QByteArray("bytes=a-b") << 200 << QByteArray("0123456789") << QByteArray();
    }

    // Two steps, as a client does it: the download route, which needs a sign-in, returns an
    // address, and the bytes are then fetched from there.
    void storageDownloadsServeByteRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentRange);
        // A reference into the world, filled in directly so that no upload is needed. Each row
        // adds its own attachment.
        StoredAttachment& a = fixture->world().part<MessageData>().addAttachment(QStringLiteral("qor"), QString(), demoId);
        a.filename = QStringLiteral("digits.txt");
        a.contentType = QStringLiteral("text/plain");
        a.bytes = "0123456789";
        // Derived from the bytes, so that the length in Content-Range cannot differ from the
        // content.
        a.sizeBytes = a.bytes.size();
        a.received = true;
        a.status = QStringLiteral("ready");
        const HttpResult signedUrl = http.get(global(QStringLiteral("/api/v1/attachments/%1/download").arg(a.attachmentId)),
                                              Http::bearer(fixture->signIn(demoId).accessToken));
        QCOMPARE(signedUrl.status, 200);

        QList<QPair<QByteArray, QByteArray>> headers;
        // The first row must send no Range header at all, which is not the same as an empty one.
        if (!range.isEmpty())
            headers.append({QByteArrayLiteral("Range"), range});
        // Sent without a bearer: the signed address alone is enough.
        const HttpResult result = http.get(QUrl(signedUrl.json().value(QStringLiteral("url")).toString()), headers);
        QCOMPARE(result.status, status);
        // Present on full and partial answers and on a 416 alike.
        QCOMPARE(result.header("accept-ranges"), QByteArray("bytes"));
        // For a full answer the expected value is empty, which is also what header() returns when
        // the header is missing.
        QCOMPARE(result.header("content-range"), contentRange);
        // A 416 may carry a body of its own, which is not compared.
        if (status != 416)
            QCOMPARE(result.body, body);
    }
};

QTEST_GUILESS_MAIN(RestTest)
#include "RestTest.moc"
