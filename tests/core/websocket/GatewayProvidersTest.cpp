// The providers that own the gateway clients, in a container of their own against the local
// service: which URLs get a client, what rebuilds them, the streams the views follow, and the
// reaction to an invalid session.
#include "GatewaySupport.h"

#include "core/api/ApiError.h"
#include "core/api/SelectedCsUrl.h"
#include "core/auth/AuthNotifier.h"
#include "core/servers/ServerState.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayProviders.h"

#include <QCoroTask>
#include <QtTest>

#include <memory>

using namespace ch;
using namespace ch::test;

// The refreshOrSignOut table keeps a std::exception_ptr in a column, and QtTest stores and fetches
// column values through the meta-type system, so the type is declared to it here.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// The session's refresh and sign-out as a test wants them.
class FakeSession final : public AuthSession {
public:
    // Called inside refreshToken(), so a test can store a new token before the code awaiting the
    // refresh continues.
    std::function<void()> onRefresh;  // runs before the failure, if any, is thrown
    // Null means the refresh succeeds. Anything else is rethrown to whoever awaits refreshToken().
    std::exception_ptr refreshFailure;
    // Lets a test do what a sign-out would do to the container, such as emptying the token;
    // logout() itself only counts.
    std::function<void()> onLogout;
    int refreshes = 0;
    int logouts = 0;

    QString accessToken() const override { return {}; }
    QString authStateName() const override { return QStringLiteral("AuthAuthenticated"); }
    // The count goes up before the hook and the failure, so a refused refresh is counted as well.
    // Because this is a coroutine, the exception is held in the task and reaches the caller at its
    // co_await.
    QCoro::Task<QString> refreshToken() override
    {
        ++refreshes;
        if (onRefresh)
            onRefresh();
        if (refreshFailure)
            std::rethrow_exception(refreshFailure);
        // This value is not written to authTokenProvider here. A test that wants the clients to
        // see a new token sets it from onRefresh.
        co_return QStringLiteral("refreshed");
    }
    QCoro::Task<void> logout() override
    {
        ++logouts;
        if (onLogout)
            onLogout();
        // Without a co_ keyword in the body this would be no coroutine, but a plain function that
        // lacks its return value.
        co_return;
    }
};

// Wraps an HTTP status the way a failed transport call reports it. The request is left empty, so
// the status is the only thing that differs between the rows using it.
std::exception_ptr transportFailure(int status)
{
    HttpResponse response;
    response.statusCode = status;
    return std::make_exception_ptr(TransportFailure(HttpRequest{}, response, QStringLiteral("refused"), FailureKind::BadResponse));
}

// The id doubles as the name, since these tests tell servers apart only by id and URL. The URL is
// passed on unchecked, so unconnectable ones can be put in the list too.
Server server(const QString& id, const QString& csUrl)
{
    return Server::fromJson(QJsonObject{{QStringLiteral("server_id"), id},
                                        {QStringLiteral("name"), id},
                                        {QStringLiteral("cs_url"), csUrl}});
}

} // namespace

// The local service lives for the whole run, while the session and the container are rebuilt for
// every test and every data row. Most tests change a provider, read the clients again and compare
// pointers: the same pointer means nothing was rebuilt, another one means the old clients were
// replaced and disposed.
class GatewayProvidersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    // Shared with the container through the override of authSessionProvider, so hooks and failures
    // set here after init() still reach the code under test.
    std::shared_ptr<FakeSession> session;
    std::unique_ptr<ProviderContainer> container;
    QString urlA;
    QString urlB;

    // An empty string is the signed-out state.
    void setToken(const QString& token) { container->read(authTokenProvider.notifier()).set(token); }
    // Signs the same demo user in again and returns the token without storing it. A test must pass
    // it to setToken() before the providers see it.
    QString signIn() { return fixture->signIn(fixture->demoUser()->userId).accessToken; }
    void setServers(const QList<Server>& servers) { container->read(serverProvider.notifier()).setServers(servers); }
    // The read brings the provider up to date, so after a token or server change this call returns
    // the rebuilt map.
    CsGatewayClientsPtr clients() { return container->read(csGatewayClientsProvider); }

    // "A" and "B" stand for the two community servers of the local service; "A/" has a trailing slash.
    QString expand(QString url) const
    {
        // Only the first letter is replaced and the rest is kept, so "A/" becomes urlA followed by
        // a slash. Texts starting with neither letter, such as "" or "/no/host", come back
        // unchanged.
        if (url.startsWith(QLatin1Char('A')))
            return urlA + url.mid(1);
        if (url.startsWith(QLatin1Char('B')))
            return urlB + url.mid(1);
        return url;
    }

    // Runs the event loop until every client is connected and also has a session id, and returns
    // false if that takes longer than the default timeout. An empty map passes at once, which the
    // signed-out row relies on.
    bool allConnected(const CsGatewayClients& map)
    {
        return QTest::qWaitFor([&] {
            for (const auto& entry : map.entries)
                if (entry.second->state() != GatewayConnectionState::connected || !entry.second->sessionId())
                    return false;
            return true;
        });
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        // The service has to offer at least two community server URLs.
        urlA = fixture->csUrls().at(0);
        urlB = fixture->csUrls().at(1);
    }

    // QtTest runs this before each data row too, so no token, selection or server list carries
    // over from one row to the next.
    void init()
    {
        session = std::make_shared<FakeSession>();
        const QString global = DevServiceFixture::gatewayUrl(fixture->globalUrl()).toString();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
            overrideWithValue(globalGatewayAddressProvider, global),
            // Nobody signed in for the server list: the test sets the list itself.
            overrideWithValue(currentUserIdProvider, std::optional<QString>()),
        });
    }

    void cleanup()
    {
        // The container goes first, so it no longer holds clients when the gateway restarts. The
        // restart gives the next test a gateway without leftover connections, which the tests that
        // count connections need.
        container.reset();
        QVERIFY(restartGateway(*fixture));
    }

    // The keys column is the expected order of the map, not just its content. The skipped column
    // holds the debug lines the build must print.
    void oneClientPerDistinctConnectableUrl_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("serverUrls");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("skipped");

        const QStringList none;
        QTest::newRow("signed out: none") << false << QStringLiteral("A") << QStringList{"A", "B"} << none << none;
        QTest::newRow("servers on one URL share a client") << true << QString() << QStringList{"A", "A", "B"}
                                                           << QStringList{"A", "B"} << none;
        QTest::newRow("a trailing slash is another URL") << true << QString() << QStringList{"A", "A/"}
                                                         << QStringList{"A", "A/"} << none;
        // The list order alone would give A, B. The selection moves B to the front, and B still
        // appears only once.
        QTest::newRow("the selected URL comes first") << true << QStringLiteral("B") << QStringList{"A", "B"}
                                                      << QStringList{"B", "A"} << none;
        QTest::newRow("a selected URL no server has") << true << QStringLiteral("B") << QStringList{"A"}
                                                      << QStringList{"B", "A"} << none;
        // An empty URL, one without a host and one with port 0 are each skipped with their own
        // message, and the usable server after them still gets its client.
        QTest::newRow("unconnectable servers are skipped")
            << true << QString() << QStringList{"", "/no/host", "http://127.0.0.1:0", "A"} << QStringList{"A"}
            << QStringList{"[cs-gateway] skip server — unconnectable csUrl: ",
                           "[cs-gateway] skip server — unconnectable csUrl: /no/host",
                           "[cs-gateway] skip server — unconnectable csUrl: http://127.0.0.1:0"};
        QTest::newRow("an unconnectable selection is skipped")
            << true << QStringLiteral("http://127.0.0.1:0") << QStringList{"A"} << QStringList{"A"}
            << QStringList{"[cs-gateway] skip default CS — unconnectable csUrl: http://127.0.0.1:0"};
    }

    void oneClientPerDistinctConnectableUrl()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, selected);
        QFETCH(QStringList, serverUrls);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, skipped);

        if (signedIn)
            setToken(signIn());
        // An empty column leaves the selection as the new container has it.
        if (!selected.isEmpty())
            container->read(selectedCsUrlProvider.notifier()).select(expand(selected));
        QList<Server> servers;
        for (int i = 0; i < serverUrls.size(); ++i)
            servers.append(server(QStringLiteral("s%1").arg(i), expand(serverUrls.at(i))));
        setServers(servers);
        // These must be registered before the clients are built, because the messages are printed
        // during the build. QtTest also fails the row if an announced message never arrives.
        for (const QString& line : std::as_const(skipped))
            QTest::ignoreMessage(QtDebugMsg, qPrintable(line));

        const CsGatewayClientsPtr map = clients();
        QStringList expected;
        for (const QString& key : std::as_const(keys))
            expected.append(expand(key));
        QCOMPARE(map->urls(), expected);
        // Every client is connecting at once, and they identify on their own backends.
        QVERIFY(allConnected(*map));
        // The service registers connections on its own side, so the count is polled. It shows that
        // shared URLs open one socket: three servers on A, A and B give two connections.
        QTRY_COMPARE(fixture->service().gateway().connections().size(), keys.size());
    }

    void tokenChangeRecreatesEveryClient()
    {
        setToken(signIn());
        setServers({server(QStringLiteral("a"), urlA), server(QStringLiteral("b"), urlB)});
        const CsGatewayClientsPtr first = clients();
        QVERIFY(allConnected(*first));
        // Created only after the first clients have identified, so the counts below cover the
        // second set alone.
        ReceivedFrames frames(fixture->service().gateway());

        const QString next = signIn();
        setToken(next);
        const CsGatewayClientsPtr second = clients();
        QCOMPARE(second->urls(), first->urls());
        // The URL lists were just found equal, so the same index means the same URL in both maps.
        for (int i = 0; i < first->size(); ++i) {
            QVERIFY(first->entries.at(i).second->isDisposed());
            QVERIFY(second->entries.at(i).second != first->entries.at(i).second);
        }
        QVERIFY(allConnected(*second));
        // The new sessions identify afresh with the new token; the old sockets are gone.
        QTRY_COMPARE(frames.count(QStringLiteral("IDENTIFY")), 2);
        for (const QString& identify : frames.withOp(QStringLiteral("IDENTIFY")))
            QVERIFY(identify.contains(next));
        // A RESUME would mean that a new client had taken over the session of an old one.
        QCOMPARE(frames.count(QStringLiteral("RESUME")), 0);
        QTRY_COMPARE(fixture->service().gateway().connections().size(), 2);

        // The same token written again is no change.
        setToken(next);
        // CsGatewayClientsPtr compares by pointer, so this shows that the very same map was kept.
        QCOMPARE(clients(), second);

        setToken(QString());
        QVERIFY(clients()->isEmpty());
        // The local pointer keeps the replaced map alive, so its clients can still be asked
        // whether they were disposed.
        QVERIFY(second->entries.first().second->isDisposed());
    }

    void onlyANewServerListRebuilds()
    {
        setToken(signIn());
        const Server a = server(QStringLiteral("a"), urlA);
        const Server b = server(QStringLiteral("b"), urlB);
        setServers({a, b});
        container->read(selectedCsUrlProvider.notifier()).select(urlA);
        const CsGatewayClientsPtr map = clients();

        // Selecting leaves the clients alone; the selection picks among them.
        container->read(serverProvider.notifier()).selectServer(QStringLiteral("b"));
        QCOMPARE(clients(), map);
        // urlA was selected before, yet after choosing server b both providers give the client of
        // urlB. The explicit select(urlA) below then moves the direct-message client back.
        QCOMPARE(container->read(activeCsGatewayClientProvider), map->find(urlB));
        QCOMPARE(container->read(dmGatewayClientProvider), map->find(urlB));
        container->read(selectedCsUrlProvider.notifier()).select(urlA);
        QCOMPARE(container->read(dmGatewayClientProvider), map->find(urlA));
        container->read(selectedCsUrlProvider.notifier()).select(QString());
        QCOMPARE(container->read(dmGatewayClientProvider), nullptr);
        // An id that is not in the list leaves no active client, and the map is still not rebuilt.
        container->read(serverProvider.notifier()).selectServer(QStringLiteral("gone"));
        QCOMPARE(container->read(activeCsGatewayClientProvider), nullptr);
        QCOMPARE(container->read(dmGatewayClientProvider), nullptr);
        QCOMPARE(clients(), map);

        // Another list object with the same servers is a new list.
        setServers(QList<Server>{a, b});
        // The servers are equal to the previous ones, so only the fact that a new list was set can
        // have caused the rebuild.
        QVERIFY(clients() != map);
        QVERIFY(map->find(urlA)->isDisposed());
    }

    void connectionStateAndPingFollowTheClient()
    {
        // No server uses this URL, so there is no client to follow and the providers answer with
        // their resting values.
        const QString unknown = QStringLiteral("http://127.0.0.1:9/");
        QCOMPARE(container->read(csServerConnectionStateProvider(unknown)), GatewayConnectionState::disconnected);
        QCOMPARE(container->read(csServerPingProvider(unknown)), std::nullopt);

        QList<GatewayConnectionState> states;
        // The subscription has to stay in scope for changes to be recorded. It is declared after
        // the list its callback writes to, so it is destroyed first.
        Subscription listening = container->listen(csServerConnectionStateProvider(urlA),
                                                    [&](const GatewayConnectionState*, const GatewayConnectionState& s) {
                                                        states.append(s);
                                                    });
        setToken(signIn());
        setServers({server(QStringLiteral("a"), urlA)});
        QTRY_COMPARE(container->read(csServerConnectionStateProvider(urlA)), GatewayConnectionState::connected);
        QTRY_VERIFY(container->read(csServerPingProvider(urlA)).has_value());
        QVERIFY(states.contains(GatewayConnectionState::connected));

        // A new client (new token) restarts both from the new client's values.
        setToken(signIn());
        // Read without waiting: the new client has measured nothing yet, so a value here would be
        // left over from the old client.
        QCOMPARE(container->read(csServerPingProvider(urlA)), std::nullopt);
        QTRY_COMPARE(container->read(csServerConnectionStateProvider(urlA)), GatewayConnectionState::connected);
        QTRY_VERIFY(container->read(csServerPingProvider(urlA)).has_value());
    }

    void globalClientConnectsOnlyWithAToken()
    {
        // Signed out, the provider still returns a client object, one that stays disconnected, so
        // callers need not handle null.
        const std::shared_ptr<QorGatewayClient> signedOut = container->read(qorGatewayClientProvider);
        QVERIFY(signedOut);
        QCOMPARE(container->read(qorGatewayConnectionStateProvider), GatewayConnectionState::disconnected);
        QCOMPARE(container->read(qorPingProvider), std::nullopt);
        // Lets the event loop run for a moment, so that a connection attempt made by mistake would
        // show up in the two checks that follow.
        QTest::qWait(50);
        QCOMPARE(signedOut->state(), GatewayConnectionState::disconnected);
        QVERIFY(fixture->service().gateway().connections().isEmpty());

        setToken(signIn());
        const std::shared_ptr<QorGatewayClient> signedIn = container->read(qorGatewayClientProvider);
        QVERIFY(signedIn != signedOut);
        QVERIFY(signedOut->isDisposed());
        QTRY_COMPARE(container->read(qorGatewayConnectionStateProvider), GatewayConnectionState::connected);
        QTRY_VERIFY(container->read(qorPingProvider).has_value());
        // Counts the global target only, apart from connections to community servers.
        QCOMPARE(fixture->service().gateway().connections(devservice::GatewayTarget::global()).size(), 1);
        // The server list is no concern of the global client.
        setServers({server(QStringLiteral("a"), urlA)});
        QCOMPARE(container->read(qorGatewayClientProvider), signedIn);
    }

    // A refresh answered with unauthorized, 400, 401 or 403 ends the session, whether it arrives
    // as an ApiError or, as tried with 401, from the transport. Server errors, a missing network
    // and a missing refresh token leave the user signed in.
    void refreshOrSignOut_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<int>("logouts");
        QTest::newRow("refreshed") << std::exception_ptr() << 0;
        QTest::newRow("unauthorized") << std::make_exception_ptr(ApiError(ApiUnauthorized{})) << 1;
        QTest::newRow("http 400") << std::make_exception_ptr(ApiError(ApiHttpError{400, {}, {}, {}})) << 1;
        QTest::newRow("http 401") << std::make_exception_ptr(ApiError(ApiHttpError{401, {}, {}, {}})) << 1;
        QTest::newRow("http 403") << std::make_exception_ptr(ApiError(ApiHttpError{403, {}, {}, {}})) << 1;
        QTest::newRow("http 500") << std::make_exception_ptr(ApiError(ApiHttpError{500, {}, {}, {}})) << 0;
        QTest::newRow("no network") << std::make_exception_ptr(ApiError(ApiNetworkError{})) << 0;
        QTest::newRow("transport answered 401") << transportFailure(401) << 1;
        QTest::newRow("transport answered 503") << transportFailure(503) << 0;
        QTest::newRow("no refresh token") << std::make_exception_ptr(NoRefreshToken()) << 0;
    }

    void refreshOrSignOut()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(int, logouts);
        session->refreshFailure = failure;
        bool done = false;
        // The lambda captures nothing and takes its inputs as parameters, because parameters are
        // kept in the coroutine frame while captures would vanish with the temporary lambda at the
        // first suspension.
        [](std::shared_ptr<AuthSession> s, bool& flag) -> QCoro::Task<void> {
            co_await ch::refreshOrSignOut(s);
            flag = true;
        }(session, done);
        // The flag is set only if the awaited call returns normally, so this also proves that no
        // refresh failure escapes from refreshOrSignOut.
        QTRY_VERIFY(done);
        QCOMPARE(session->refreshes, 1);
        QCOMPARE(session->logouts, logouts);
    }

    void invalidSessionRefreshesAndReconnectsWithTheNewToken()
    {
        setToken(signIn());
        setServers({server(QStringLiteral("a"), urlA)});
        const CsGatewayClientsPtr before = clients();
        QVERIFY(allConnected(*before));
        // Fetched beforehand, so the hook only has to store a ready token while the refresh is
        // running.
        const QString refreshed = signIn();
        session->onRefresh = [&] { setToken(refreshed); };

        // The target is the first server of the service's world, so that server must be the one
        // behind urlA for the client under test to be hit.
        fixture->control().invalidateGatewaySessions(devservice::GatewayTarget::server(fixture->world().servers().front().serverId), false);
        QTRY_COMPARE(session->refreshes, 1);
        // The hook has already stored the token by the time the count is seen, so this read
        // returns the rebuilt map.
        const CsGatewayClientsPtr after = clients();
        QVERIFY(after != before);
        QVERIFY(before->entries.first().second->isDisposed());
        QVERIFY(allConnected(*after));
        QCOMPARE(session->logouts, 0);
    }

    void refusedRefreshSignsOut()
    {
        setToken(signIn());
        const std::shared_ptr<QorGatewayClient> global = container->read(qorGatewayClientProvider);
        QTRY_COMPARE(global->state(), GatewayConnectionState::connected);
        // The invalidation below acts on sessions, so the test waits until the client really has
        // one.
        QTRY_VERIFY(global->sessionId().has_value());
        session->refreshFailure = std::make_exception_ptr(ApiError(ApiUnauthorized{}));
        session->onLogout = [&] { setToken(QString()); };

        fixture->control().invalidateGatewaySessions(devservice::GatewayTarget::global(), false);
        // The count and the hook run in the same call, so once the count is 1 the token has been
        // emptied as well.
        QTRY_COMPARE(session->logouts, 1);
        const std::shared_ptr<QorGatewayClient> replaced = container->read(qorGatewayClientProvider);
        QVERIFY(replaced != global);
        QVERIFY(global->isDisposed());
        QCOMPARE(replaced->state(), GatewayConnectionState::disconnected);
    }
};

// The clients and the QTRY macros need an event loop but no windows, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(GatewayProvidersTest)
#include "GatewayProvidersTest.moc"
