// The authentication notifier against the local service: restoring a stored session, signing in
// with every answer the service gives, registration and verification, the single refresh, the
// sign-out and the per-user reset around them, and what never reaches the log.

#include "AuthTestSupport.h"

#include "core/api/SelectedCsUrl.h"
#include "core/state/Microtask.h"
#include "core/diagnostics/StackTrace.h"
#include "core/ui/ErrorText.h"
#include "devservice/world/AccountData.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>
#include <QCoroTimer>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

namespace {

// Each key names its entry both in the secure store and in the plain preferences, so the tests
// look a token up in either place with the same constant.
const QString accessKey = ResilientSecureStorage::accessTokenKey;
const QString refreshKey = ResilientSecureStorage::refreshTokenKey;

// What start-up meets, on both sides: which tokens the client has and in which of its two stores,
// and how the service treats them. restore() turns each value into that setup.
enum class Stored { Nothing, Valid, AccessExpired, BothExpired, RefreshUnknown, Offline, ServerError, Legacy, LegacyRefreshOnly };

// An answer whose body is not JSON, as a gateway in front of the service may send. The sign-in
// must still end in a readable AuthError instead of failing on the body.
Reply htmlPage(int status)
{
    return Reply::bytes("<html><body>Bad gateway</body></html>", "text/html", status);
}

} // namespace

// The macro specializes a template of Qt and must stand at global scope, so the unnamed namespace
// is closed before it and opened again after it. It lets Stored travel through QTest::addColumn
// and QFETCH.
Q_DECLARE_METATYPE(Stored)

namespace {
// Pairs one sample of each state with what isAuthErrorState() must say of it. The test rows carry
// only an index into this list, so errorStates_data() and errorStates() have to see the same
// order. A new kind of state needs a line here to be covered.
const std::vector<std::pair<AuthState, bool>>& sampleStates()
{
    static const std::vector<std::pair<AuthState, bool>> states{
        {AuthInitial{}, false},
        {AuthLoading{}, false},
        {AuthAuthenticated{}, false},
        {AuthUnauthenticated{}, false},
        {AuthError{QStringLiteral("x")}, true},
        {AuthRateLimited{}, true},
        {AuthValidationError{}, true},
        {AuthForgotPasswordSuccess{}, false},
        {AuthRegistrationSuccess{QStringLiteral("a@b.c")}, false},
        {AuthEmailNotVerified{QStringLiteral("a@b.c")}, true},
        {AuthAccountBanned{}, true},
    };
    return states;
}
} // namespace

// A store whose writes take their time, as a keychain over D-Bus can.
class SlowSecureStore final : public SecureStore {
public:
    // The wrapped store is shared with the test, which can then look at the entries directly, past
    // the delay.
    explicit SlowSecureStore(std::shared_ptr<InMemorySecureStore> inner) : inner_(std::move(inner)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return co_await inner_->read(key); }
    // Key and value are taken by value because the coroutine may be suspended at the timer for a
    // while, and a reference to a caller's string could be gone when it resumes.
    QCoro::Task<void> write(QString key, QString value) override
    {
        if (writeDelay.count() > 0) {
            // The timer lives in the coroutine frame and so survives the suspension. It has to be
            // started before co_await, since QCoro takes a timer that is not running as already
            // done and would not wait.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(writeDelay);
            co_await timer;
        }
        co_await inner_->write(key, value);
    }
    // Deletes are not slowed down. A delete asked for while a write is waiting would therefore
    // overtake it and the token would land afterwards, unless the caller waits for its writes
    // first. That makes a wrong order visible.
    QCoro::Task<void> remove(QString key) override { co_await inner_->remove(key); }

    // Zero lets writes through at once, so a test can sign in quickly and raise the delay later.
    // The value is read when a write begins; a write already waiting keeps its old delay.
    std::chrono::milliseconds writeDelay{0};

private:
    std::shared_ptr<InMemorySecureStore> inner_;
};

// One service runs for the whole class, while each test builds its own client harness against it.
// State on the service therefore outlasts a test unless init() or the test itself puts it back,
// and accounts added by one test are still there for the next.
class AuthNotifierTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<AuthHarness> h;

    // The reference leads into the running service's own data, so an edit through it changes how
    // the next request is answered.
    devservice::AccountData& accounts() { return service->world().part<devservice::AccountData>(); }
    // Counts run from the last clearing of the journal. init() clears it before each test, and
    // tests that sign in first clear it again when the requests of the sign-in would get in the
    // way.
    int requests(const QString& path, const QByteArray& method = {}) { return countRequests(*service, path, method); }

    // A harness whose start-up found nothing and is signed out.
    void startSignedOut()
    {
        // The new harness is built before the old one is destroyed, so a test may call this twice
        // to start over. A failed check below returns from this helper only: the test is marked as
        // failed, but its body goes on.
        h = std::make_unique<AuthHarness>(*service);
        QVERIFY(h->settle());
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
    }

    void signInDemo()
    {
        startSignedOut();
        // finish() hands back the exception the task ended with, so the negation says that nothing
        // was thrown. It does not say that the sign-in worked, because login() reports failures as
        // states; the state check on the next line does that.
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
    }

    // Replaces the service's answer for one method and path. With the default count of 1 only the
    // next request is hit and a second attempt gets the real answer; -1 is passed where the
    // failure has to last through repeated requests.
    void fault(const QByteArray& method, const QString& path, Reply reply, int count = 1)
    {
        Fault f;
        f.method = method;
        f.path = path;
        f.count = count;
        f.reply = std::move(reply);
        service->control().injectFault(std::move(f));
    }

    // No method is set, so the path alone selects the requests. The count defaults to -1 and not
    // to 1 because the network layer may send a dropped request again by itself, and that second
    // one would then get through.
    void dropConnections(const QString& path, int count = -1)
    {
        Fault f;
        f.path = path;
        f.count = count;
        f.drop = true;
        service->control().injectFault(std::move(f));
    }

    // Neither a reply nor a drop is set, so the service still gives its own answer, only later.
    // The tests use the gap to do something else while the request is on the wire.
    void delay(const QByteArray& method, const QString& path, int ms)
    {
        Fault f;
        f.method = method;
        f.path = path;
        f.delayMs = ms;
        service->control().injectFault(std::move(f));
    }

private slots:
    // Starting the service once keeps the run short. The demo account is checked here because
    // later tests dereference demoUser() without looking; when this function fails, Qt Test runs
    // none of the tests.
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        QVERIFY(service->demoUser());
    }

    // Runs before each test and before each data row. It undoes the lowered attempt limit and the
    // bans that rows of login() set. The user record itself, with its display name and
    // emailVerified, is not reset here, so a test that changes it has to restore it.
    void init()
    {
        service->control().clearFaults();
        service->control().clearJournal();
        accounts().loginAttemptLimit = 5;
        accounts().profile(service->demoUser()->userId) = devservice::AccountProfile{};
    }

    void cleanup()
    {
        // The old client goes before the next init() clears the journal, so it cannot add requests
        // to the counts of the following test.
        h.reset();
        service->control().clearFaults();
    }

    // ---- start-up -------------------------------------------------------------------------

    void restore_data()
    {
        // The column refreshes is the expected number of requests to the refresh path, and
        // tokensKept applies to both keys alike. The rows state the main rule of start-up: only a
        // refusal by the service discards the stored pair, while a lost connection or a server
        // error says nothing about the tokens and leaves them for the next start.
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<bool>("tokensKept");

        QTest::newRow("no stored token") << Stored::Nothing << "AuthUnauthenticated" << 0 << false;
        QTest::newRow("valid access token") << Stored::Valid << "AuthAuthenticated" << 0 << true;
        QTest::newRow("expired access, valid refresh") << Stored::AccessExpired << "AuthAuthenticated" << 1 << true;
        QTest::newRow("both expired: refused") << Stored::BothExpired << "AuthUnauthenticated" << 1 << false;
        QTest::newRow("unknown refresh token: refused") << Stored::RefreshUnknown << "AuthUnauthenticated" << 1 << false;
        QTest::newRow("no network: kept") << Stored::Offline << "AuthUnauthenticated" << 1 << true;
        QTest::newRow("server error: kept") << Stored::ServerError << "AuthUnauthenticated" << 1 << true;
        QTest::newRow("old preference entries") << Stored::Legacy << "AuthAuthenticated" << 0 << true;
        // A lone refresh entry from the preferences is not used to get a session: no request goes
        // out, and the entry is removed all the same.
        QTest::newRow("old lone refresh entry") << Stored::LegacyRefreshOnly << "AuthUnauthenticated" << 0 << false;
    }

    void restore()
    {
        QFETCH(Stored, stored);
        QFETCH(QString, kind);
        QFETCH(int, refreshes);
        QFETCH(bool, tokensKept);

        h = std::make_unique<AuthHarness>(*service);
        // The pair is issued by the service directly, without a sign-in request from the client,
        // so the client knows of it only what the switch below puts into its stores.
        devservice::TokenPair pair = service->signIn(service->demoUser()->userId);
        switch (stored) {
        case Stored::Nothing:
            break;
        case Stored::Valid:
            h->storeTokens(pair);
            break;
        case Stored::AccessExpired:
            // Expiry is applied after the pair was issued, so it hits this pair; the access token
            // a later refresh brings is good again. That is how this row ends signed in after
            // exactly one refresh.
            service->control().expireAccessTokens();
            h->storeTokens(pair);
            break;
        case Stored::BothExpired:
            service->control().expireAccessTokens();
            service->control().expireRefreshTokens();
            h->storeTokens(pair);
            break;
        case Stored::RefreshUnknown:
            service->control().expireAccessTokens();
            // The access token has to be expired as well, or start-up would succeed with it and
            // the bad refresh token would never be tried.
            pair.refreshToken = QStringLiteral("not-a-token");
            h->storeTokens(pair);
            break;
        case Stored::Offline:
            // The tokens themselves are still good here; only the two paths fail. The row expects
            // a refresh attempt nevertheless, so start-up turns to the refresh token also when the
            // profile request fails for a reason other than expiry.
            dropConnections(QStringLiteral("/api/v1/me"));
            dropConnections(QStringLiteral("/api/v1/auth/refresh"));
            h->storeTokens(pair);
            break;
        case Stored::ServerError:
            // Both faults last, so neither a repeated profile request nor a repeated refresh can
            // rescue the session. The two statuses differ, 500 and 503, and both must count as
            // passing trouble and not as a refusal.
            fault("GET", QStringLiteral("/api/v1/me"), Reply::error(500, QStringLiteral("boom"), QStringLiteral("internal")), -1);
            fault("POST", QStringLiteral("/api/v1/auth/refresh"), Reply::error(503, QStringLiteral("down"), QStringLiteral("unavailable")), -1);
            h->storeTokens(pair);
            break;
        case Stored::Legacy:
            // The pair goes into the preferences only. For the checks below to hold, start-up has
            // to move it: both entries present in the secure store and absent from the
            // preferences, and a session without any refresh.
            h->preferences->setString(accessKey, pair.accessToken);
            h->preferences->setString(refreshKey, pair.refreshToken);
            break;
        case Stored::LegacyRefreshOnly:
            h->preferences->setString(refreshKey, pair.refreshToken);
            break;
        }

        // Nothing has run yet: start-up happens during settle(). This is why the stores and faults
        // could still be prepared after the harness was built.
        QCOMPARE(h->stateName(), QStringLiteral("AuthInitial"));
        QVERIFY(h->settle());
        QCOMPARE(h->stateName(), kind);
        // A dropped connection may be sent again by the network layer itself: at least once then.
        if (stored == Stored::Offline)
            QVERIFY(requests(QStringLiteral("/api/v1/auth/refresh"), "POST") >= refreshes);
        else
            QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), refreshes);
        QCOMPARE(h->hasStored(accessKey), tokensKept);
        QCOMPARE(h->hasStored(refreshKey), tokensKept);
        // The start-up token serves only while the session is being restored. Whatever the
        // outcome, none may be left, because requests would go on using it.
        QCOMPARE(h->bootstrapToken(), std::optional<QString>());
        // No token stays in the clear in the preferences, whatever happened.
        QVERIFY(!h->preferences->contains(accessKey));
        QVERIFY(!h->preferences->contains(refreshKey));

        if (kind == QLatin1String("AuthAuthenticated")) {
            const auto& signedIn = std::get<AuthAuthenticated>(h->state());
            QCOMPARE(signedIn.user.userId(), service->demoUser()->userId);
            QCOMPARE(h->token(), signedIn.accessToken);
            QCOMPARE(h->stored(accessKey), signedIn.accessToken);
            // Compares two truth values: the token in the state is the stored one exactly when no
            // refresh took place. With a valid access token both sides are true; with an expired
            // one a refresh was counted, so the token must differ and both are false.
            QCOMPARE(signedIn.accessToken == pair.accessToken, refreshes == 0);
        } else {
            QCOMPARE(h->token(), QString());
        }
        // Presence alone is not enough in these two rows. The very same pair must still be there,
        // since the next start depends on it.
        if (stored == Stored::Offline || stored == Stored::ServerError) {
            QCOMPARE(h->stored(accessKey), pair.accessToken);
            QCOMPARE(h->stored(refreshKey), pair.refreshToken);
        }
    }

    // Without a Secret Service old entries still lead to a session for this run, and never stay
    // in the preference file.
    void restoreWithoutSecureStore()
    {
        h = std::make_unique<AuthHarness>(*service);
        const auto pair = service->signIn(service->demoUser()->userId);
        h->preferences->setString(accessKey, pair.accessToken);
        h->preferences->setString(refreshKey, pair.refreshToken);
        // Has to come before settle(), because start-up is what reads the old entries and tries to
        // move them to the secure store.
        h->secure->setAvailable(false);
        QVERIFY(h->settle());
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
        QVERIFY(!h->preferences->contains(accessKey));
        QVERIFY(!h->preferences->contains(refreshKey));
    }

    // Guards against a second start-up when the provider is read again. The short wait gives a
    // wrongly started one the time to send its profile request; without it the count would be
    // taken before the event loop had run.
    void startUpRunsOnce()
    {
        h = std::make_unique<AuthHarness>(*service);
        h->storeTokens(service->signIn(service->demoUser()->userId));
        QVERIFY(h->settle());
        h->container->read(authNotifierProvider);
        QTest::qWait(50);
        QCOMPARE(requests(QStringLiteral("/api/v1/me"), "GET"), 1);
    }

    // ---- sign-in --------------------------------------------------------------------------

    void login_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("setup");  // 0 none, 1 unverified, 2 banned (extensions), 3 banned (data),
                                         // 4 locked out, 5 fault 429 without header, 6 fault 502 page,
                                         // 7 connection dropped, 8 403 unverified without e-mail
        QTest::addColumn<QString>("kind");
        // How this column is read depends on the kind of state: an exact message, address or date
        // in most cases, an upper bound for the locked-out row, and with "*" any non-empty text
        // other than the one for wrong credentials.
        QTest::addColumn<QString>("detail");  // e-mail, message, ban end or retry seconds; "*": any text

        QTest::newRow("by e-mail") << demoEmail << demoPassword << 0 << "AuthAuthenticated" << "";
        QTest::newRow("by handle") << "demo" << demoPassword << 0 << "AuthAuthenticated" << "";
        QTest::newRow("wrong password") << demoEmail << "nope-nope" << 0 << "AuthError" << "Invalid credentials";
        // The same text as for a wrong password, so the answer does not tell whether the account
        // exists.
        QTest::newRow("unknown account") << "nobody@corvidhall.test" << "whatever1" << 0 << "AuthError" << "Invalid credentials";
        QTest::newRow("empty password") << demoEmail << "" << 0 << "AuthError" << "*";
        QTest::newRow("empty login") << "" << demoPassword << 0 << "AuthError" << "*";
        QTest::newRow("unverified") << demoEmail << demoPassword << 1 << "AuthEmailNotVerified" << demoEmail;
        // The 403 of this setup carries no address, so the state falls back to what the user
        // typed, here the handle "demo".
        QTest::newRow("unverified, answer without e-mail") << "demo" << demoPassword << 8 << "AuthEmailNotVerified" << "demo";
        QTest::newRow("banned, end under extensions") << demoEmail << demoPassword << 2 << "AuthAccountBanned" << "2031-01-01T00:00:00Z";
        QTest::newRow("banned, end under data") << demoEmail << demoPassword << 3 << "AuthAccountBanned" << "2031-01-01T00:00:00Z";
        QTest::newRow("locked out by the service") << demoEmail << demoPassword << 4 << "AuthRateLimited" << "60";
        QTest::newRow("429 without retry-after") << demoEmail << demoPassword << 5 << "AuthRateLimited" << "60";
        QTest::newRow("502 with an HTML page") << demoEmail << demoPassword << 6 << "AuthError" << "*";
        QTest::newRow("no answer") << demoEmail << demoPassword << 7 << "AuthError" << "*";
    }

    void login()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(int, setup);
        QFETCH(QString, kind);
        QFETCH(QString, detail);

        // Points into the service's world, so the setup below changes the account the client is
        // about to sign in to.
        devservice::User* demo = service->world().userByEmail(demoEmail);
        devservice::AccountProfile& profile = accounts().profile(demo->userId);
        if (setup == 1)
            demo->emailVerified = false;
        if (setup == 2 || setup == 3) {
            profile.banned = true;
            profile.banDetail = QStringLiteral("Spam");
            profile.bannedUntil = QStringLiteral("2031-01-01T00:00:00Z");
            profile.banUntilInData = setup == 3;
        }
        if (setup == 4) {
            // With the limit at 2, two recorded failures lock the login before the client has sent
            // anything, so its first attempt with the right password is already refused. The
            // failures are recorded under the typed login, which is also the key for clearing
            // them.
            accounts().loginAttemptLimit = 2;
            for (int i = 0; i < 2; ++i)
                accounts().recordLoginFailure(login);
        }
        if (setup == 5)
            fault("POST", QStringLiteral("/api/v1/auth/login"), Reply::error(429, QStringLiteral("slow down"), QStringLiteral("rate_limited")));
        if (setup == 6)
            fault("POST", QStringLiteral("/api/v1/auth/login"), htmlPage(502));
        if (setup == 7)
            dropConnections(QStringLiteral("/api/v1/auth/login"));
        if (setup == 8)
            fault("POST", QStringLiteral("/api/v1/auth/login"),
                  Reply::error(403, QStringLiteral("Verify first"), QStringLiteral("email_not_verified")));

        // The faults above touch only the sign-in path, so this start-up runs undisturbed although
        // they are already in place.
        startSignedOut();
        // Filled only from here on, after start-up has ended. The first entry must therefore be
        // AuthLoading, which shows that login() announces itself before the answer arrives.
        QList<QString> seen;
        Subscription sub = h->container->listen(authNotifierProvider,
                                                [&](const AuthState*, const AuthState& s) { seen << authStateName(s); });
        const auto error = finish(h->notifier().login(login, password));
        // Put back before the first check, since a failing check returns from the function at
        // once. Left undone, the account would stay unverified and the lock would stand for the
        // tests that follow; init() resets neither.
        demo->emailVerified = true;
        accounts().clearLoginFailures(login);
        QVERIFY2(!error, "login never throws");
        QCOMPARE(h->stateName(), kind);
        // value(0) yields an empty string when nothing was seen, so a missing notification fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(seen.value(0), QStringLiteral("AuthLoading"));

        const AuthState& s = h->state();
        if (const auto* e = std::get_if<AuthError>(&s)) {
            QVERIFY(!e->message.trimmed().isEmpty());
            // Under "*" the wording is left open, but an empty field, a gateway page or a lost
            // connection must not be shown to the user as wrong credentials.
            if (detail != QLatin1String("*"))
                QCOMPARE(e->message, detail);
            else
                QVERIFY(e->message != QLatin1String("Invalid credentials"));
        } else if (const auto* n = std::get_if<AuthEmailNotVerified>(&s)) {
            QCOMPARE(n->email, detail);
        } else if (const auto* b = std::get_if<AuthAccountBanned>(&s)) {
            QCOMPARE(b->bannedUntil.value_or(QString()), detail);
            QCOMPARE(b->detail.value_or(QString()), QStringLiteral("Spam"));
        } else if (const auto* r = std::get_if<AuthRateLimited>(&s)) {
            // The service's lock counts down from the recorded failure, so less than the full 60
            // seconds may remain and only the range above 0 and up to 60 can be checked. For the
            // 429 without a header nothing counts down: the client's own default applies, which
            // must be exactly 60.
            QVERIFY(r->retryAfter.count() > 0);
            QVERIFY(r->retryAfter.count() <= detail.toInt());
            if (setup == 5)
                QCOMPARE(r->retryAfter.count(), 60);
        }

        const bool success = kind == QLatin1String("AuthAuthenticated");
        // Nothing reaches the token store unless the sign-in succeeded.
        QCOMPARE(h->hasStored(accessKey), success);
        QCOMPARE(h->hasStored(refreshKey), success);
        if (success) {
            const auto& signedIn = std::get<AuthAuthenticated>(s);
            QCOMPARE(h->stored(accessKey), signedIn.accessToken);
            QCOMPARE(h->token(), signedIn.accessToken);
            // The id of the last user is what a later sign-in can be compared with to tell the
            // same account from another one, as userSwitchResetsTheSession() checks.
            QCOMPARE(h->preferences->getString(lastUserIdKey), std::optional<QString>(demo->userId));
            // The device id goes with the sign-in and stays the same for the installation.
            const QJsonObject sent = QJsonDocument::fromJson(service->control().journal().last().body).object();
            // Reads the newest journal entry as the sign-in request. A further request sent right
            // after a successful sign-in would take its place and break this check.
            QVERIFY(!sent.value(QStringLiteral("device_id")).toString().isEmpty());
            QCOMPARE(h->preferences->getString(QStringLiteral("device_id")).value_or(QString()),
                     sent.value(QStringLiteral("device_id")).toString());
        } else {
            QCOMPARE(h->token(), QString());
        }
    }

    // The header's 30 seconds must win over the 60 the client assumes without one. The fault
    // counts for one request only, which is why the second attempt below reaches the real service.
    void retryAfterHeaderIsUsed()
    {
        fault("POST", QStringLiteral("/api/v1/auth/login"), Reply::rateLimited(30));
        startSignedOut();
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(std::get<AuthRateLimited>(h->state()).retryAfter, std::chrono::seconds(30));
        // The countdown's end returns to the form, and a new attempt goes through.
        h->notifier().clearError();
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
    }

    // A banned account does not lock the screen: clearing the error leaves the state, and
    // another account can sign in.
    void bannedStateCanBeLeft()
    {
        // The account stays in the service's world after the test, as init() removes no users.
        // Tests that add or register accounts therefore use a different address each.
        devservice::User& other = service->world().addUser(QStringLiteral("crow@corvidhall.test"), QStringLiteral("crow-password"),
                                                           QStringLiteral("crow"), QStringLiteral("Crow"));
        accounts().profile(other.userId).banned = true;
        startSignedOut();
        QVERIFY(!finish(h->notifier().login(QStringLiteral("crow"), QStringLiteral("crow-password"))));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAccountBanned"));
        h->notifier().clearError();
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
    }

    // Which states the form's edits leave (clearError) and which they keep.
    void errorStates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("cleared");
        for (int i = 0; i < int(sampleStates().size()); ++i)
            QTest::newRow(qPrintable(authStateName(sampleStates()[i].first))) << i << sampleStates()[i].second;
    }

    // Checks the predicate alone, without a notifier. clearError() itself is run in tests such as
    // retryAfterHeaderIsUsed() and bannedStateCanBeLeft(), and in forgotPassword() for a state it
    // must leave alone.
    void errorStates()
    {
        QFETCH(int, index);
        QFETCH(bool, cleared);
        QCOMPARE(isAuthErrorState(sampleStates()[index].first), cleared);
    }

    // Runs a refused sign-in, a good one and a refresh under one capture, so the messages of all
    // three are searched for the passwords, the address and the tokens.
    void loginKeepsSecretsOutOfTheLog()
    {
        startSignedOut();
        LogCapture capture;
        QVERIFY(!finish(h->notifier().login(demoEmail, QStringLiteral("wrong-secret-1"))));
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
        QVERIFY(runToEnd(h->notifier().refreshToken()).ok());
        const QString log = capture.all();
        // Shows that the capture really holds the authentication messages. Without it the checks
        // for absence below would also pass on an empty log. The expected name is the reason why
        // tests that rename the demo user restore "Demo".
        QVERIFY(log.contains(QStringLiteral("[AUTH] login() success user=Demo")));
        QVERIFY(!log.contains(QStringLiteral("wrong-secret-1")));
        QVERIFY(!log.contains(demoPassword));
        QVERIFY(!log.contains(demoEmail));
        QVERIFY(!log.contains(std::get<AuthAuthenticated>(h->state()).accessToken));
        QVERIFY(!log.contains(h->stored(refreshKey)));
    }

    // ---- the per-user reset around sign-in ------------------------------------------------

    void userSwitchResetsTheSession()
    {
        startSignedOut();
        // Counts the calls of the cache clearer. The count is traced through the test as 1 after
        // the first sign-in, still 1 after the same user returns, and 2 after the switch.
        int cacheClears = 0;
        h->registry().setCacheClearer([&]() -> QCoro::Task<void> {
            ++cacheClears;
            co_return;
        });
        // Together with the muted list on the next line this plays the leftovers of an earlier
        // user, one kept in a provider and one in the preferences. The reset has to reach both.
        h->container->read(selectedCsUrlProvider.notifier()).select(QStringLiteral("http://127.0.0.1:1"));
        h->preferences->setStringList(mutedServerIdsKey, {QStringLiteral("s1")});

        // The first sign-in on the installation starts clean.
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(cacheClears, 1);
        QCOMPARE(h->container->read(selectedCsUrlProvider), std::optional<QString>());
        QVERIFY(!h->preferences->contains(mutedServerIdsKey));

        // The same user again: nothing is cleared.
        h->container->read(selectedCsUrlProvider.notifier()).select(QStringLiteral("http://127.0.0.1:1"));
        h->preferences->setStringList(mutedServerIdsKey, {QStringLiteral("s1")});
        // Signs in by handle, where the first time it was by e-mail. Nothing may be cleared, so
        // the comparison must go by the account and not by the typed login.
        QVERIFY(!finish(h->notifier().login(QStringLiteral("demo"), demoPassword)));
        QCOMPARE(cacheClears, 1);
        QVERIFY(h->preferences->contains(mutedServerIdsKey));
        QVERIFY(h->container->read(selectedCsUrlProvider).has_value());

        // Another user: cleared before the signed-in state arrives.
        service->world().addUser(QStringLiteral("jay@corvidhall.test"), QStringLiteral("jay-password"), QStringLiteral("jay"),
                                 QStringLiteral("Jay"));
        // Set inside the listener to what was true at the moment the signed-in state arrived. If
        // the clearing came later, the count would still be 1 there and the flag false, although
        // the final count would be 2 all the same.
        bool clearedBeforeSignedIn = false;
        Subscription sub = h->container->listen(authNotifierProvider, [&](const AuthState*, const AuthState& s) {
            if (isAuthenticated(s))
                clearedBeforeSignedIn = cacheClears == 2;
        });
        QVERIFY(!finish(h->notifier().login(QStringLiteral("jay"), QStringLiteral("jay-password"))));
        // Delivers what is still queued, so that a notification on its way has reached the
        // listener before the flag is read.
        drainMicrotasks();
        QCOMPARE(cacheClears, 2);
        QVERIFY(clearedBeforeSignedIn);
        QVERIFY(!h->preferences->contains(mutedServerIdsKey));
        QCOMPARE(h->container->read(currentUserProvider)->globalHandle(), QStringLiteral("jay"));
    }

    // ---- refresh --------------------------------------------------------------------------

    void overlappingRefreshesShareOneRequest()
    {
        signInDemo();
        service->control().clearJournal();
        // Keeps the first refresh open for 100 ms so that the second call surely falls into it.
        // With an immediate answer the two could run one after the other.
        delay("POST", QStringLiteral("/api/v1/auth/refresh"), 100);
        QString first, second;
        QString failure;
        // A coroutine lambda does not copy its captures into the coroutine; they stay in the
        // lambda object. It therefore has to be a named local that outlives both tasks, and
        // calling it as a temporary would leave dangling captures after the first suspension.
        const auto refresh = [&](QString& into) -> QCoro::Task<void> {
            try {
                into = co_await h->notifier().refreshToken();
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        };
        // QCoro tasks start running when they are called, up to their first suspension, so both
        // refreshes are under way before the wait below begins.
        auto ta = refresh(first);
        auto tb = refresh(second);
        // Also ends on a failure, so a refresh that throws is reported by its text in the next
        // check and not as a bare timeout.
        QVERIFY(QTest::qWaitFor([&] { return (!first.isEmpty() && !second.isEmpty()) || !failure.isEmpty(); }, 5000));
        QCOMPARE(failure, QString());
        QCOMPARE(first, second);
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), 1);
        QCOMPARE(std::get<AuthAuthenticated>(h->state()).accessToken, first);
        QCOMPARE(h->token(), first);
        QCOMPARE(h->stored(accessKey), first);
        // The refresh goes without a bearer and asks not to rotate.
        const auto entry = service->control().journal().last();
        QVERIFY(!entry.bearer);
        // A missing field would be an undefined value and not equal to false, so the client has to
        // send the field explicitly.
        QCOMPARE(QJsonDocument::fromJson(entry.body).object().value(QStringLiteral("rotate")), QJsonValue(false));
        // A later call starts a new refresh.
        const auto next = runToEnd(h->notifier().refreshToken());
        QVERIFY(next.ok());
        // A different token proves that the shared result lasts only as long as the request and is
        // not handed to later callers.
        QVERIFY(*next.value != first);
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), 2);
    }

    // A sign-out while the refreshed pair is being written: its deletes come after the writes,
    // so no token is left in the store.
    void signOutDuringASlowTokenWriteLeavesNothingStored()
    {
        auto memory = std::make_shared<InMemorySecureStore>();
        auto slow = std::make_shared<SlowSecureStore>(memory);
        // The override puts the slow store in the place of the harness's own, so the entries are
        // checked in memory here and not through hasStored().
        h = std::make_unique<AuthHarness>(*service, std::vector<Override>{overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(slow))});
        QVERIFY(h->settle());
        QVERIFY(!finish(h->notifier().login(demoEmail, demoPassword)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
        QVERIFY(memory->entries().contains(accessKey));

        // Raised only now, so the sign-in above was not slowed. With two tokens to write, storing
        // a refreshed pair takes about 300 ms.
        slow->writeDelay = std::chrono::milliseconds(150);
        bool refreshDone = false;
        const auto refreshing = [&]() -> QCoro::Task<void> {
            // Both endings are accepted, since the sign-out may make the refresh fail. Only the
            // fact that it has ended matters, which the flag reports.
            try {
                co_await h->notifier().refreshToken();
            } catch (...) {
            }
            refreshDone = true;
        };
        auto refresh = refreshing();
        // The refresh answer is in and its first write has begun.
        QVERIFY(QTest::qWaitFor([&] { return requests(QStringLiteral("/api/v1/auth/refresh"), "POST") == 1; }, 5000));
        // The request has been counted but its answer may still be on the way. After 60 ms the
        // first write should have begun and still be inside its 150 ms, so the sign-out falls in
        // the middle of storing the pair.
        QTest::qWait(60);
        QVERIFY(!finish(h->notifier().logout()));
        QVERIFY(QTest::qWaitFor([&] { return refreshDone; }, 5000));
        // Longer than both delayed writes together, 2 x 150 ms, so a token written too late is in
        // the store by the time it is looked at.
        QTest::qWait(400);  // any write still under way lands now
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        // value() also gives an empty string for a missing key. The contains() checks below make
        // sure that the entries are deleted and not merely emptied.
        QCOMPARE(memory->entries().value(accessKey), QString());
        QCOMPARE(memory->entries().value(refreshKey), QString());
        QVERIFY(!memory->entries().contains(accessKey));
        QVERIFY(!memory->entries().contains(refreshKey));
        // The next start is told so before it reads the store.
        QCOMPARE(h->preferences->getBool(ResilientSecureStorage::sessionHintKey), std::optional<bool>(false));
    }

    // The tokens enter the store only after start-up has found nothing. A refresh alone brings a
    // token but no user record, so it must not make the state signed in; the new token is held as
    // the start-up token, from where requests can take it.
    void refreshWhileSignedOutFeedsTheStartupToken()
    {
        startSignedOut();
        h->storeTokens(service->signIn(service->demoUser()->userId));
        const auto fresh = runToEnd(h->notifier().refreshToken());
        QVERIFY(fresh.ok());
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QCOMPARE(h->bootstrapToken(), std::optional<QString>(*fresh.value));
        QCOMPARE(h->token(), *fresh.value);
        QCOMPARE(h->stored(accessKey), *fresh.value);
    }

    // Having no refresh token is not the same as having one refused. The error must not count as a
    // rejection, because a rejection is what ends a session, and no request may be sent for it.
    void refreshWithoutRefreshTokenIsTransient()
    {
        startSignedOut();
        const auto outcome = runToEnd(h->notifier().refreshToken());
        QVERIFY(outcome.errorAs<NoRefreshToken>());
        QVERIFY(!isRejection(outcome.error));
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh")), 0);
    }

    // The opposite case to a lost connection: the service has judged the token, so the caller gets
    // the error and the state, both stored tokens, the token for requests and the session hint are
    // all cleared.
    void refusedRefreshSignsOut()
    {
        signInDemo();
        service->control().expireRefreshTokens();
        const auto outcome = runToEnd(h->notifier().refreshToken());
        QVERIFY(outcome.error);
        QVERIFY(isRejection(outcome.error));
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QVERIFY(!h->hasStored(accessKey));
        QVERIFY(!h->hasStored(refreshKey));
        QCOMPARE(h->token(), QString());
        QCOMPARE(h->preferences->getBool(ResilientSecureStorage::sessionHintKey), std::optional<bool>(false));
    }

    // The bearer interceptor asks the notifier: an expired token is refreshed once and the
    // request goes again.
    void expiredTokenIsRefreshedForARequest()
    {
        signInDemo();
        const QString before = h->token();
        // Only the service knows that the token has expired. The client still holds it as good and
        // learns of it from the refused request.
        service->control().expireAccessTokens();
        std::unique_ptr<AuthApi> api = h->container->read(apiClientProvider)->auth();
        // Goes to the API directly and not through the notifier, so the retry is the work of the
        // network layer and the user in the state is not what is checked.
        const auto outcome = runToEnd(api->updateProfile(QStringLiteral("Renamed")));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->displayName(), QStringLiteral("Renamed"));
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), 1);
        QVERIFY(h->token() != before);
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
        // init() does not reset the display name, and other tests expect "Demo".
        service->world().userByEmail(demoEmail)->displayName = QStringLiteral("Demo");
    }

    void revalidateRefreshesOnce()
    {
        signInDemo();
        service->control().clearJournal();
        // Traced through the counts: this call sends the first refresh, the refused one after it
        // the second, and the last call, made when signed out, none, so the total stays at 2.
        QVERIFY(!finish(h->notifier().revalidateSession()));
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), 1);
        // A refused refresh is swallowed and has signed out.
        service->control().expireRefreshTokens();
        QVERIFY(!finish(h->notifier().revalidateSession()));
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        // Signed out: nothing is sent.
        QVERIFY(!finish(h->notifier().revalidateSession()));
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), 2);
    }

    // ---- sign-out -------------------------------------------------------------------------

    void logout_data()
    {
        // The column logoutCalls counts requests to the sign-out path. With an expired bearer
        // there are two: the first is refused, one refresh brings a new token, and the second ends
        // the session.
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("logoutCalls");
        QTest::addColumn<bool>("sessionEnded");
        QTest::newRow("server answers") << "answers" << 1 << true;
        // The bearer has run out: a fresh one is taken with the refresh token and the session
        // still ends on the service.
        QTest::newRow("access token expired") << "expired" << 2 << true;
        QTest::newRow("server fails") << "fails" << 1 << false;
    }

    void logout()
    {
        // The fetched value hides the member of the same name for the rest of this function, hence
        // this->service wherever the dev service is meant.
        QFETCH(QString, service);
        QFETCH(int, logoutCalls);
        QFETCH(bool, sessionEnded);
        signInDemo();
        // Remembered now because the sign-out deletes it from the store, and the service is asked
        // about it at the end.
        const QString refresh = h->stored(refreshKey);
        int disconnects = 0;
        h->registry().addGatewayDisconnector([&] { ++disconnects; });
        h->preferences->setStringList(mutedChannelIdsKey, {QStringLiteral("c1")});
        if (service == QLatin1String("fails"))
            fault("POST", QStringLiteral("/api/v1/auth/logout"), Reply::error(500, QStringLiteral("boom"), QStringLiteral("internal")));
        if (service == QLatin1String("expired"))
            this->service->control().expireAccessTokens();
        // Cleared last, after sign-in and setup, so that the counts start at zero and the first
        // entry of the journal is the sign-out request itself.
        this->service->control().clearJournal();

        // True before and false after: the hint must be changed by the sign-out and not just
        // happen to be false.
        QCOMPARE(h->preferences->getBool(ResilientSecureStorage::sessionHintKey), std::optional<bool>(true));
        QVERIFY(!finish(h->notifier().logout()));
        // Signed out either way; when the service could not be told, the sign-in page says so.
        if (sessionEnded) {
            QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        } else {
            QCOMPARE(h->stateName(), QStringLiteral("AuthError"));
            QVERIFY(std::get<AuthError>(h->state()).message.contains(QStringLiteral("could not be reached")));
        }
        QCOMPARE(h->preferences->getBool(ResilientSecureStorage::sessionHintKey), std::optional<bool>(false));
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/logout"), "POST"), logoutCalls);
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/refresh"), "POST"), service == QLatin1String("expired") ? 1 : 0);
        // The sign-out request has to carry the bearer, so it must be sent before the client
        // forgets its token. Clearing first would leave the session alive on the service.
        QVERIFY(this->service->control().journal().first().bearer);
        QCOMPARE(disconnects, 1);
        QVERIFY(!h->hasStored(accessKey));
        QVERIFY(!h->hasStored(refreshKey));
        QVERIFY(!h->preferences->contains(mutedChannelIdsKey));
        QCOMPARE(h->token(), QString());
        QCOMPARE(h->container->read(currentUserIdProvider), std::optional<QString>());
        // When the service ended the session, its refresh token is refused from now on.
        QCOMPARE(this->service->world().checkRefreshToken(refresh).status == devservice::TokenStatus::Valid, !sessionEnded);

        // Signed out, a second sign-out does nothing.
        QVERIFY(!finish(h->notifier().logout()));
        QCOMPARE(requests(QStringLiteral("/api/v1/auth/logout"), "POST"), logoutCalls);
        QCOMPARE(disconnects, 1);
    }

    // Two copies of the client on one keyring. With a profile each, each keeps its own account
    // through refreshes. On one profile, the copy that signs in as another account wins the
    // store, and the first one signs out with a notice instead of going on as that account.
    void profilesOnOneKeyring_data()
    {
        QTest::addColumn<bool>("sameProfile");
        QTest::newRow("two profiles") << false;
        QTest::newRow("one profile") << true;
    }

    void profilesOnOneKeyring()
    {
        QFETCH(bool, sameProfile);
        // A new directory for each row gives profile paths that no earlier run has used, so old
        // keyring entries are not picked up.
        QTemporaryDir profiles;
        const QString first = KeychainSecureStore::profileService(profiles.filePath(QStringLiteral("first")));
        // Within one row the same name means the same keyring entries. With one profile both
        // copies read and write one pair of tokens, with two each has its own.
        const QString second = sameProfile ? first : KeychainSecureStore::profileService(profiles.filePath(QStringLiteral("second")));
        if (!runToEnd(KeychainSecureStore::probe(first)).value.value_or(false))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        // Each harness gets a store object of its own, so the two copies have nothing in common
        // but the keyring, like two processes.
        const auto storeOf = [](const QString& profile) {
            return overrideWithValue(secureStoreProvider,
                                     std::shared_ptr<SecureStore>(std::make_shared<KeychainSecureStore>(profile)));
        };
        AuthHarness demo(*service, {storeOf(first)});
        QVERIFY(demo.settle());
        QVERIFY(!finish(demo.notifier().login(demoEmail, demoPassword)));
        QCOMPARE(demo.stateName(), QStringLiteral("AuthAuthenticated"));
        const QString demoId = service->demoUser()->userId;

        AuthHarness chough(*service, {storeOf(second)});
        QVERIFY(chough.settle());
        QVERIFY(!finish(chough.notifier().login(QStringLiteral("chough@corvidhall.test"), QStringLiteral("chough-password"))));
        QCOMPARE(chough.stateName(), QStringLiteral("AuthAuthenticated"));
        const QString choughId = *chough.container->read(currentUserIdProvider);
        QVERIFY(choughId != demoId);

        // This is where the first copy meets the store again. With one profile it now holds the
        // tokens of the other account, and going on with them would silently turn this session
        // into a foreign one.
        const auto refreshed = runToEnd(demo.notifier().refreshToken());
        if (sameProfile) {
            QVERIFY(refreshed.error);
            QCOMPARE(demo.stateName(), QStringLiteral("AuthError"));
            QVERIFY(std::get<AuthError>(demo.state()).message.contains(QStringLiteral("another account")));
            QCOMPARE(demo.token(), QString());
        } else {
            QVERIFY2(refreshed.ok(), qPrintable(describeException(refreshed.error).text()));
            QCOMPARE(demo.container->read(currentUserIdProvider), std::optional<QString>(demoId));
            // Requests of the first copy still act as its own account.
            std::unique_ptr<AuthApi> api = demo.container->read(apiClientProvider)->auth();
            const auto me = runToEnd(api->getCurrentUser());
            QVERIFY(me.ok());
            QCOMPARE(me.value->userId(), demoId);
        }
        // The other copy's session is untouched either way.
        QVERIFY(runToEnd(chough.notifier().refreshToken()).ok());
        // In the one-profile row this covers more than the id: the refresh just before needs a
        // refresh token in the store, so the first copy, when it signed out, must have left the
        // shared entries alone.
        QCOMPARE(chough.container->read(currentUserIdProvider), std::optional<QString>(choughId));
        // The keyring outlasts the test, unlike the in-memory store, so both copies sign out at
        // the end to take their entries with them.
        QVERIFY(!finish(chough.notifier().logout()));
        QVERIFY(!finish(demo.notifier().logout()));
    }

    // A refresh still on the wire when the user signs out must not bring the session back.
    void refreshDuringLogoutDoesNotRevive()
    {
        signInDemo();
        delay("POST", QStringLiteral("/api/v1/auth/refresh"), 200);
        bool refreshDone = false;
        auto refreshingBody = [&]() -> QCoro::Task<void> {
            try {
                co_await h->notifier().refreshToken();
            } catch (...) {
            }
            refreshDone = true;
        };
        auto refreshing = refreshingBody();
        // At 50 ms the refresh has been sent and its answer, held back for 200 ms, is still to
        // come when the sign-out starts.
        QTest::qWait(50);
        QVERIFY(!finish(h->notifier().logout()));
        QVERIFY(QTest::qWaitFor([&] { return refreshDone; }, 5000));
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QVERIFY(!h->hasStored(accessKey));
        QVERIFY(!h->hasStored(refreshKey));
        QCOMPARE(h->token(), QString());
        // A refresh that ends while signed out normally feeds the start-up token, as
        // refreshWhileSignedOutFeedsTheStartupToken() shows. The late answer must not slip in by
        // that way either, so an unauthenticated state alone is not proof enough.
        QCOMPARE(h->bootstrapToken(), std::optional<QString>());
    }

    // A profile answer that arrives after the sign-out is dropped.
    void profileAnswerAfterLogoutIsDropped()
    {
        signInDemo();
        // The delay of 200 ms against the wait of 50 ms puts the sign-out between the request and
        // its answer. An answer applied without looking at the state would bring back a signed-in
        // user.
        delay("PATCH", QStringLiteral("/api/v1/me/profile"), 200);
        bool done = false;
        auto updatingBody = [&]() -> QCoro::Task<void> {
            try {
                co_await h->notifier().updateEmojiRarityOptOut(true);
            } catch (...) {
            }
            done = true;
        };
        auto updating = updatingBody();
        QTest::qWait(50);
        QVERIFY(!finish(h->notifier().logout()));
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QCOMPARE(h->token(), QString());
    }

    // ---- the user record ------------------------------------------------------------------

    void userUpdates()
    {
        signInDemo();
        // Kept to check at the end that changes of the user record leave the token alone.
        const QString token = h->token();

        QVERIFY(!finish(h->notifier().updateEmojiRarityOptOut(true)));
        QVERIFY(std::get<AuthAuthenticated>(h->state()).user.emojiRarityOptOut());
        // The change must have reached the service and not only the client's copy.
        QVERIFY(accounts().profile(service->demoUser()->userId).emojiRarityOptOut);

        QVERIFY(!finish(h->notifier().updateProfile(QStringLiteral("Corvus"))));
        QCOMPARE(h->container->read(currentUserProvider)->displayName(), QStringLiteral("Corvus"));

        const QJsonArray layout{QJsonObject{{QStringLiteral("type"), QStringLiteral("server")}, {QStringLiteral("id"), QStringLiteral("s1")}}};
        // The journal's size before and after shows that applyServerLayout() changes the state
        // alone.
        const int before = int(service->control().journal().size());
        h->notifier().applyServerLayout(layout);
        QCOMPARE(std::get<AuthAuthenticated>(h->state()).user.serverLayout(), layout);
        QCOMPARE(int(service->control().journal().size()), before);  // no request

        // reloadUser takes what the service has now.
        service->world().userByEmail(demoEmail)->displayName = QStringLiteral("Demo");
        // The name was changed behind the client's back, so it shows "Corvus" until this call
        // fetches the record again.
        QVERIFY(!finish(h->notifier().reloadUser()));
        QCOMPARE(h->container->read(currentUserProvider)->displayName(), QStringLiteral("Demo"));
        QCOMPARE(h->token(), token);

        // A refused change reaches the caller and leaves the state.
        const auto refused = finish(h->notifier().updateProfile(QString()));
        // Must hold before the rethrow below, as rethrowing an empty exception pointer is
        // undefined.
        QVERIFY(refused);
        try {
            std::rethrow_exception(refused);
        } catch (const ApiError& e) {
            QVERIFY(e.is<ApiValidationError>());
        } catch (...) {
            QFAIL("not an ApiError");
        }
        QCOMPARE(h->container->read(currentUserProvider)->displayName(), QStringLiteral("Demo"));
        accounts().profile(service->demoUser()->userId).emojiRarityOptOut = false;
    }

    void avatarUpload()
    {
        signInDemo();
        QStringList invalidated;
        // Stands for the image cache. It has to be called with the user's id once per successful
        // upload, and not after a failed one.
        h->notifier().setAvatarCacheInvalidator([&](const QString& userId) { invalidated << userId; });
        QByteArray jpeg(2048, '\x11');
        jpeg[0] = '\xFF';
        jpeg[1] = '\xD8';
        qint64 lastSent = 0;
        const auto error = finish(h->notifier().uploadAvatar(jpeg, [&](qint64 sent, qint64) { lastSent = sent; }));
        QVERIFY2(!error, qPrintable(describeException(error).text()));
        // A reference into the current state, good only until the notifier sets another one. That
        // is why a copy is made before the second upload.
        const User& user = std::get<AuthAuthenticated>(h->state()).user;
        QVERIFY(user.avatarUrl() && !user.avatarUrl()->isEmpty());
        QVERIFY(user.avatarHash() && !user.avatarHash()->isEmpty());
        QCOMPARE(user.displayName(), QStringLiteral("Demo"));
        QCOMPARE(invalidated, QStringList{service->demoUser()->userId});
        QVERIFY(lastSent > 0);

        // A failed upload reaches the caller and changes nothing.
        const User kept = user;
        fault("POST", QStringLiteral("/api/v1/me/avatar"), Reply::error(413, QStringLiteral("Too large"), QStringLiteral("too_large")));
        QVERIFY(finish(h->notifier().uploadAvatar(jpeg)));
        QCOMPARE(std::get<AuthAuthenticated>(h->state()).user, kept);
        QCOMPARE(invalidated.size(), 1);
    }

    // Without a session these calls have no user to change. They must return quietly, without an
    // exception, a change of state or a profile request.
    void updatesWhileSignedOutDoNothing()
    {
        startSignedOut();
        h->notifier().updateUser(User(QStringLiteral("u"), QStringLiteral("h"), QStringLiteral("n")));
        h->notifier().applyServerLayout(QJsonArray{QJsonObject{}});
        QVERIFY(!finish(h->notifier().updateProfile(QStringLiteral("x"))));
        QVERIFY(!finish(h->notifier().updateEmojiRarityOptOut(true)));
        QVERIFY(!finish(h->notifier().reloadUser()));
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
        QCOMPARE(requests(QStringLiteral("/api/v1/me/profile")), 0);
    }

    // ---- registration and account mail ----------------------------------------------------

    void registration_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");  // the field of a validation error

        QTest::newRow("new account") << "rook@corvidhall.test" << "rook-password" << "Rook" << "AuthRegistrationSuccess" << "";
        QTest::newRow("malformed e-mail") << "rook-at-nowhere" << "rook-password" << "Rook" << "AuthValidationError" << "email";
        QTest::newRow("short password") << "rook2@corvidhall.test" << "short" << "Rook" << "AuthValidationError" << "password";
        // The field errors are keyed by the service's own field names, hence "display_name" and
        // not the name of the parameter.
        QTest::newRow("empty display name") << "rook3@corvidhall.test" << "rook-password" << "" << "AuthValidationError" << "display_name";
        QTest::newRow("address taken") << demoEmail << "rook-password" << "Rook" << "AuthError" << "";
    }

    // The first row really creates its account on the shared service. The other rows use other
    // addresses, so that an address already taken cannot hide the validation error they are after.
    void registration()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, displayName);
        QFETCH(QString, kind);
        QFETCH(QString, field);

        startSignedOut();
        QVERIFY(!finish(h->notifier().registerAccount(email, password, displayName)));
        QCOMPARE(h->stateName(), kind);
        // A new account is not signed in: its tokens are not kept.
        QVERIFY(!h->hasStored(accessKey));
        QCOMPARE(h->token(), QString());
        if (const auto* v = std::get_if<AuthValidationError>(&h->state()))
            QVERIFY(!v->fieldErrors.value(field).isEmpty());
        if (const auto* e = std::get_if<AuthError>(&h->state()))
            QCOMPARE(e->message, QStringLiteral("An account with this email already exists"));
        if (kind == QLatin1String("AuthRegistrationSuccess"))
            QCOMPARE(std::get<AuthRegistrationSuccess>(h->state()).email, email);
    }

    void registerVerifySignIn()
    {
        startSignedOut();
        const QString email = QStringLiteral("magpie@corvidhall.test");
        QVERIFY(!finish(h->notifier().registerAccount(email, QStringLiteral("magpie-password"), QStringLiteral("Magpie"),
                                                     std::nullopt)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthRegistrationSuccess"));

        // Right after the registration the password is correct but the address unconfirmed, so the
        // attempt must end in the state that offers a new link, with the address filled in.
        QVERIFY(!finish(h->notifier().login(email, QStringLiteral("magpie-password"))));
        QCOMPARE(std::get<AuthEmailNotVerified>(h->state()).email, email);

        // A new link, then the link of the mail.
        const QString first = accounts().verificationTokenFor(email);
        QVERIFY(!finish(h->notifier().resendVerification(email)));
        const QString link = accounts().verificationTokenFor(email);
        // The second link has to differ from the first, which shows that the resend issued a new
        // one and that the test does not open the old one.
        QVERIFY(!link.isEmpty() && link != first);
        // The link is opened by a plain network manager outside the client, as from a mail
        // program, so it has to work without the client's bearer.
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(DevServiceFixture::url(
            service->globalUrl(), QStringLiteral("/api/v1/auth/verify-email?token=") + link)));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();

        // Leaves AuthEmailNotVerified, which counts as an error state, and returns to the form
        // before the next attempt.
        h->notifier().clearError();
        QVERIFY(!finish(h->notifier().login(email, QStringLiteral("magpie-password"))));
        QCOMPARE(h->stateName(), QStringLiteral("AuthAuthenticated"));
        QCOMPARE(h->container->read(currentUserProvider)->displayName(), QStringLiteral("Magpie"));
    }

    void registrationFailures_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("server error") << false;
        QTest::newRow("no answer") << true;
    }

    void registrationFailures()
    {
        QFETCH(bool, drop);
        if (drop)
            dropConnections(QStringLiteral("/api/v1/auth/register"));
        else
            fault("POST", QStringLiteral("/api/v1/auth/register"), Reply::error(500, QStringLiteral("Database unavailable"), QStringLiteral("internal")));
        startSignedOut();
        QVERIFY(!finish(h->notifier().registerAccount(QStringLiteral("owl@corvidhall.test"), QStringLiteral("owl-password"),
                                                     QStringLiteral("Owl"))));
        QCOMPARE(h->stateName(), QStringLiteral("AuthError"));
        const QString message = std::get<AuthError>(h->state()).message;
        QVERIFY(!message.isEmpty());
        // Only an answer has a text to pass on. Without one the client uses its own wording, which
        // just has to be there.
        if (!drop)
            QCOMPARE(message, QStringLiteral("Database unavailable"));
    }

    void forgotPassword()
    {
        startSignedOut();
        QVERIFY(!finish(h->notifier().forgotPassword(demoEmail)));
        QCOMPARE(h->stateName(), QStringLiteral("AuthForgotPasswordSuccess"));
        // The success state alone would not show that anything was sent, so the service's outbox
        // is checked as well.
        QCOMPARE(accounts().outbox().last().kind, QStringLiteral("password_reset"));

        // A refused request reaches the caller and sets no state.
        h->notifier().clearError();
        QCOMPARE(h->stateName(), QStringLiteral("AuthForgotPasswordSuccess"));
        // clearError() does not leave the success state, so a new harness is needed to start the
        // refused case signed out.
        startSignedOut();
        const auto refused = finish(h->notifier().forgotPassword(QStringLiteral("not-an-address")));
        QVERIFY(refused);
        QVERIFY(!errorTextFor(refused).isEmpty());
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
    }

    void resendVerificationFailure()
    {
        startSignedOut();
        dropConnections(QStringLiteral("/api/v1/auth/resend-verification"));
        const auto failed = finish(h->notifier().resendVerification(demoEmail));
        QVERIFY(failed);
        // The failure must come as an AuthActionError with a text for the user, unlike
        // updateProfile(), which passes the ApiError on. The state is left as it was.
        try {
            std::rethrow_exception(failed);
        } catch (const AuthActionError& e) {
            QVERIFY(!e.message().isEmpty());
        } catch (...) {
            QFAIL("expected an AuthActionError");
        }
        QCOMPARE(h->stateName(), QStringLiteral("AuthUnauthenticated"));
    }

    void passwordMismatchState()
    {
        startSignedOut();
        // In spite of its name the call sets a plain AuthError with a fixed text and not an
        // AuthValidationError, so std::get would throw here if that changed.
        h->notifier().setValidationError();
        QCOMPARE(std::get<AuthError>(h->state()).message, QStringLiteral("Passwords do not match"));
    }
};

// No window system is needed, but the core application is: its event loop drives the timers, the
// network and the coroutines. The include below is required because the class with Q_OBJECT is
// defined in a source file.
QTEST_GUILESS_MAIN(AuthNotifierTest)
#include "AuthNotifierTest.moc"
