// The account and session areas of the REST client against the local service: what each
// operation puts on the wire (from the service's request journal), how answers are read, which
// failures arrive raw and which as ApiError kinds.

#include "AuthTestSupport.h"

#include "core/api/real/RealSessionApi.h"
#include "devservice/world/AccountData.h"

#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

namespace {

using Call = std::function<QCoro::Task<void>(AuthApi&, SessionApi&)>;

// One operation and the request it must put on the wire. The rows are written as plain aggregates
// in field order, so a new field belongs at the end with a default, or each row has to be changed.
struct Row {
    const char* name;
    // Takes both areas so that account and session calls fit in one table. Operations that return
    // something go through withoutValue, which lets them share the Task<void> type.
    Call call;
    QByteArray method;
    QString path;
    // Compared byte for byte, so key order and spacing count. Empty means that no body is sent,
    // and then the content type is not checked either.
    QByteArray body;
    // Whether the request carries the session's access token. The refresh row is the one that sets
    // it to false.
    bool bearer = true;
};

// Must serialise to exactly the layout written out in the "server layout with origin" row, with
// type before id; a JSON type that sorts its keys would turn them round.
OrderedJson sampleLayout()
{
    return OrderedJson::array({OrderedJson{{"type", "server"}, {"id", "s1"}}});
}

// The table is built on the first call and lives until the program ends, so the index that
// request_data() hands out still means the same row when request() looks it up.
const std::vector<Row>& rows()
{
    static const std::vector<Row> all{
        {"login with device id",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.login(QStringLiteral("demo"), QStringLiteral("pw 1"), QStringLiteral("dev-1"))); },
         "POST", "/api/v1/auth/login", R"({"login":"demo","password":"pw 1","device_id":"dev-1"})"},
        {"login without device id",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.login(QStringLiteral("demo"), QStringLiteral("pw"), QString())); },
         "POST", "/api/v1/auth/login", R"({"login":"demo","password":"pw"})"},
        {"refresh on the bare client",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.refreshToken(QStringLiteral("r-token"))); },
         "POST", "/api/v1/auth/refresh", R"({"refresh_token":"r-token","rotate":false})", false},
        {"current user", [](AuthApi& a, SessionApi&) { return withoutValue(a.getCurrentUser()); }, "GET", "/api/v1/me", ""},
        {"sign-out", [](AuthApi& a, SessionApi&) { return a.logout(); }, "POST", "/api/v1/auth/logout", ""},
        {"profile", [](AuthApi& a, SessionApi&) { return withoutValue(a.updateProfile(QStringLiteral("Raven"))); },
         "PATCH", "/api/v1/me/profile", R"({"display_name":"Raven"})"},
        {"password",
         [](AuthApi& a, SessionApi&) { return a.changePassword(QStringLiteral("old"), QStringLiteral("new-one"), QStringLiteral("new-two")); },
         "POST", "/api/v1/auth/change-password",
         R"({"current_password":"old","new_password":"new-one","new_password_confirm":"new-two"})"},
        {"privacy, both",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.updatePrivacy(QStringLiteral("friends"), QStringLiteral("nobody"))); },
         "PATCH", "/api/v1/users/me/privacy", R"({"dm_privacy":"friends","group_add_privacy":"nobody"})"},
        {"privacy, group only",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.updatePrivacy(std::nullopt, QStringLiteral("nobody"))); },
         "PATCH", "/api/v1/users/me/privacy", R"({"group_add_privacy":"nobody"})"},
        {"privacy, nothing", [](AuthApi& a, SessionApi&) { return withoutValue(a.updatePrivacy(std::nullopt, std::nullopt)); },
         "PATCH", "/api/v1/users/me/privacy", "{}"},
        {"server layout with origin",
         [](AuthApi& a, SessionApi&) { return a.setServerLayout(sampleLayout(), QStringLiteral("dev-1")); },
         "PUT", "/api/v1/users/me/server-layout", R"({"layout":[{"type":"server","id":"s1"}],"origin_device_id":"dev-1"})"},
        {"server layout without origin", [](AuthApi& a, SessionApi&) { return a.setServerLayout(OrderedJson::array(), std::nullopt); },
         "PUT", "/api/v1/users/me/server-layout", R"({"layout":[]})"},
        {"public configuration", [](AuthApi& a, SessionApi&) { return withoutValue(a.getPublicConfig()); },
         "GET", "/api/v1/config/public", ""},
        {"own data requests", [](AuthApi& a, SessionApi&) { return withoutValue(a.listMyDataRequests()); },
         "GET", "/api/v1/me/data-requests", ""},
        {"register with captcha",
         [](AuthApi& a, SessionApi&) {
             // With a captcha value the body gains captcha_token as its last key. The next row
             // passes nullopt, and the key must then be missing altogether, not sent as null.
             return withoutValue(a.registerAccount(QStringLiteral("a@b.test"), QStringLiteral("pw"), QStringLiteral("A"), QStringLiteral("cap")));
         },
         "POST", "/api/v1/auth/register", R"({"email":"a@b.test","password":"pw","display_name":"A","captcha_token":"cap"})"},
        {"register without captcha",
         [](AuthApi& a, SessionApi&) {
             return withoutValue(a.registerAccount(QStringLiteral("a@b.test"), QStringLiteral("pw"), QStringLiteral("A"), std::nullopt));
         },
         "POST", "/api/v1/auth/register", R"({"email":"a@b.test","password":"pw","display_name":"A"})"},
        {"password reset mail", [](AuthApi& a, SessionApi&) { return a.forgotPassword(QStringLiteral("a@b.test")); },
         "POST", "/api/v1/auth/forgot-password", R"({"email":"a@b.test"})"},
        {"verification mail", [](AuthApi& a, SessionApi&) { return a.resendVerification(QStringLiteral("a@b.test")); },
         "POST", "/api/v1/auth/resend-verification", R"({"email":"a@b.test"})"},
        {"emoji rarity opt-out", [](AuthApi& a, SessionApi&) { return withoutValue(a.updateEmojiRarityOptOut(true)); },
         "PATCH", "/api/v1/me/profile", R"({"emoji_rarity_opt_out":true})"},
        {"new data request",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.createDataRequest(QStringLiteral("erasure"), QStringLiteral(" pw "))); },
         "POST", "/api/v1/me/data-requests", R"({"kind":"erasure","password":" pw "})"},
        {"download address, id encoded",
         [](AuthApi& a, SessionApi&) { return withoutValue(a.dataRequestDownloadUrl(QStringLiteral("a/../b"))); },
         "GET", "/api/v1/me/data-requests/a%2F..%2Fb/download", ""},
        {"sessions", [](AuthApi&, SessionApi& s) { return withoutValue(s.getSessions()); }, "GET", "/api/v1/me/sessions", ""},
        {"revoke one session, id encoded", [](AuthApi&, SessionApi& s) { return s.revokeSession(QStringLiteral("x y?z")); },
         "DELETE", "/api/v1/me/sessions/x%20y%3Fz", ""},
        {"revoke all other sessions", [](AuthApi&, SessionApi& s) { return s.revokeAllSessions(); },
         "DELETE", "/api/v1/me/sessions", ""},
    };
    return all;
}

} // namespace

// One local service serves the whole run, while the container and the session are made anew for
// each test function and each data row. Whatever a test changes inside the service therefore lasts
// until init() or the test itself puts it back.
class AuthApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<ProviderContainer> container;
    // The same object is handed to the container, so a test that changes the access token here
    // changes what an already created client sends next.
    std::shared_ptr<FakeSession> session;

    // Refers to the running service's own data: a value written here shows up in its next answers.
    devservice::AccountData& accounts() { return service->world().part<devservice::AccountData>(); }
    // Makes a new object per call. In runToEnd(auth()->login(...)) the temporary lives until the
    // end of the full expression, which covers the whole run of the task. Storing the task first
    // and running it in a later statement would leave it without its object.
    std::unique_ptr<AuthApi> auth() { return container->read(apiClientProvider)->auth(); }
    std::shared_ptr<SessionApi> sessions() { return container->read(sessionApiProvider); }

    // Makes the service give this reply to requests with the method and path, instead of its own
    // answer. It has to be called before the operation under test. The path may end in * to cover
    // everything below it.
    void answerWith(const QByteArray& method, const QString& path, Reply reply)
    {
        Fault f;
        f.method = method;
        f.path = path;
        f.reply = std::move(reply);
        service->control().injectFault(std::move(f));
    }

    // Reduces an outcome to the word used in the failure table. A transport failure is looked for
    // before an ApiError, and any remaining error becomes "other", so "ok" is reached just when no
    // error is set.
    template <class T>
    static QString kindOf(const Outcome<T>& outcome)
    {
        // The word template is needed because the type of outcome depends on T; without it the <
        // would be read as a comparison.
        if (outcome.template errorAs<TransportFailure>())
            return QStringLiteral("raw");
        if (outcome.template errorAs<ApiError>())
            return QStringLiteral("ApiError");
        if (outcome.error)
            return QStringLiteral("other");
        return QStringLiteral("ok");
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        // Later code uses demoUser() without checking it. A failure here makes Qt Test skip the
        // test functions instead of letting them run into a null pointer.
        QVERIFY(service->demoUser());
    }

    // Runs before each test function and each data row. It first undoes what earlier tests left in
    // the service, then builds a new container around a new session, signs in, and empties the
    // journal last.
    void init()
    {
        // An answer injected by an earlier test could otherwise still be waiting for this one,
        // since the service is shared.
        service->control().clearFaults();
        // Rows before may have changed the demo account.
        accounts().profile(service->demoUser()->userId) = devservice::AccountProfile{};
        service->world().userByEmail(demoEmail)->displayName = QStringLiteral("Demo");
        session = std::make_shared<FakeSession>();
        const QString url = service->globalUrl();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
            overrideWith(apiClientProvider, [url](Ref& ref) -> std::shared_ptr<ApiClient> {
                // The client's callback keeps this plain pointer and uses it whenever it needs the
                // address, so the client must not be used after its container is gone.
                ProviderContainer* c = &ref.container();
                return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, url);
            }),
            overrideWith(httpClientProvider, [url](Ref& ref) { return HttpClientFactory::create(url, ref.container()); }),
        });
        // Signs in directly at the service, not through the client under test, so a broken login()
        // does not stop the other tests from getting a valid session.
        const auto tokens = service->signIn(service->demoUser()->userId);
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        // Has to stay the last step: request() expects exactly one journal entry, and anything
        // recorded during the set-up would be counted with it.
        service->control().clearJournal();
    }

    // Runs after failed tests as well. The container goes while the service is still there, so
    // whatever it holds is released before the next init().
    void cleanup() { container.reset(); }

    // ---- the wire -------------------------------------------------------------------------

    void request_data()
    {
        // The data row carries just the position in rows(); the call and the expected request are
        // fetched from the table in request().
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(rows().size()); ++i)
            QTest::newRow(rows()[i].name) << i;
    }

    void request()
    {
        QFETCH(int, index);
        const Row& row = rows()[index];
        // Both objects are held in variables because the task made by row.call works on them until
        // finish() returns.
        std::unique_ptr<AuthApi> a = auth();
        std::shared_ptr<SessionApi> s = sessions();
        finish(row.call(*a, *s));  // refused or not: what was sent is what counts

        const QList<devservice::JournalEntry> journal = service->control().journal();
        // Exactly one request: a silent retry, or a token refresh after a refusal, would make it
        // two. The check also guards first() below, as QCOMPARE leaves the function when it fails.
        QCOMPARE(journal.size(), 1);
        const devservice::JournalEntry& sent = journal.first();
        // The client was given the global address and a callback for another one. The operations
        // in the table all have to use the global one.
        QCOMPARE(sent.listener, QStringLiteral("global"));
        QCOMPARE(sent.method, row.method);
        // The path is compared in its encoded form. The id "a/../b" must arrive as a%2F..%2Fb, a
        // single segment; unencoded, it would address a different resource.
        QCOMPARE(sent.path, row.path);
        // Catches an id that spills into the query: if the question mark in "x y?z" were not sent
        // as %3F, the path would end at "x y" and "z" would turn up here.
        QCOMPARE(sent.query, QString());
        QCOMPARE(sent.body, row.body);
        if (!row.body.isEmpty())
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        // Login and registration rows keep the default of true: the session from init() has a
        // token, and it is sent with them too.
        QCOMPARE(sent.bearer, row.bearer);
    }

    // ---- answers --------------------------------------------------------------------------

    void signInAnswer()
    {
        // Signs in and passes the refresh token it received on to refreshToken(), so the second
        // half also proves that the first answer was read into the right fields.
        const auto outcome = runToEnd(auth()->login(QStringLiteral("demo"), demoPassword, QString()));
        QVERIFY(outcome.ok());
        QVERIFY(!outcome.value->accessToken.isEmpty());
        QVERIFY(!outcome.value->refreshToken.isEmpty());
        QCOMPARE(outcome.value->user.userId(), service->demoUser()->userId);

        const auto refreshed = runToEnd(auth()->refreshToken(outcome.value->refreshToken));
        QVERIFY(refreshed.ok());
        // The service itself is asked about the new token. A merely non-empty string, for example
        // one read from the wrong field, would not pass.
        QCOMPARE(service->world().checkAccessToken(refreshed.value->accessToken).status, devservice::TokenStatus::Valid);
    }

    void failures_data()
    {
        // The number selects the case in failures(), so the two lists have to be changed together.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("expected");  // raw, ApiError, other
        QTest::newRow("login refused: raw") << 0 << "raw";
        QTest::newRow("refresh refused: raw") << 1 << "raw";
        QTest::newRow("current user without a session: raw") << 2 << "raw";
        QTest::newRow("profile refused: ApiError") << 3 << "ApiError";
        QTest::newRow("reset mail refused: ApiError") << 4 << "ApiError";
        QTest::newRow("verification mail refused: raw") << 5 << "raw";
        QTest::newRow("data request with a wrong password: ApiError") << 6 << "ApiError";
        QTest::newRow("someone else's download: ApiError") << 7 << "ApiError";
    }

    void failures()
    {
        QFETCH(int, operation);
        QFETCH(QString, expected);
        std::unique_ptr<AuthApi> a = auth();
        QString kind;
        // There is no default: a number without a case leaves kind empty, and the comparison at
        // the end then fails.
        switch (operation) {
        case 0: kind = kindOf(runToEnd(a->login(QStringLiteral("demo"), QStringLiteral("wrong"), QString()))); break;
        case 1: kind = kindOf(runToEnd(a->refreshToken(QStringLiteral("nope")))); break;
        case 2:
            // The API object already exists at this point. Clearing the shared session is enough,
            // because the token is taken from it when the request is made.
            session->access.clear();
            kind = kindOf(runToEnd(a->getCurrentUser()));
            break;
        case 3: kind = kindOf(runToEnd(a->updateProfile(QString()))); break;
        case 4: kind = kindOf(runToEnd(a->forgotPassword(QStringLiteral("nope")))); break;
        case 5: kind = kindOf(runToEnd(a->resendVerification(QStringLiteral("nope")))); break;
        case 6: kind = kindOf(runToEnd(a->createDataRequest(QStringLiteral("export"), QStringLiteral("wrong")))); break;
        case 7: {
            // A second account, named "other7" as operation is 7 here. Its request really exists,
            // so the refusal comes from who is asking and not from an invented id.
            devservice::User& other = service->world().addUser(QStringLiteral("o%1@corvidhall.test").arg(operation),
                                                               QStringLiteral("other-pw-1"), QStringLiteral("other%1").arg(operation),
                                                               QStringLiteral("Other"));
            const QString id = accounts().addDataRequest(other.userId, QStringLiteral("export")).requestId;
            const auto outcome = runToEnd(a->dataRequestDownloadUrl(id));
            kind = kindOf(outcome);
            // The service answers 404, as it would for an id that does not exist, and not 403,
            // which would confirm that the request is there.
            QCOMPARE(outcome.errorAs<ApiError>()->as<ApiHttpError>()->statusCode, 404);
            break;
        }
        }
        QCOMPARE(kind, expected);
    }

    // The answers are all well-formed JSON with a single thing wrong. The registration row, for
    // instance, has a complete user and an access token and lacks just refresh_token, so a failure
    // points to one check.
    void malformedAnswers_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("sessions without their list") << 0 << QByteArray("{}");
        QTest::newRow("registration without refresh token")
            << 1 << QByteArray(R"({"access_token":"a","user":{"user_id":"u","global_handle":"h","display_name":"d"}})");
        QTest::newRow("sign-in with a user that is no object") << 2 << QByteArray(R"({"access_token":"a","refresh_token":"r","user":"u"})");
        QTest::newRow("privacy with a number") << 3 << QByteArray(R"({"dm_privacy":1,"group_add_privacy":"everyone"})");
        QTest::newRow("data request without its id") << 4 << QByteArray(R"({"kind":"export","status":"pending","requested_at":"2026-01-01T00:00:00Z"})");
        QTest::newRow("refresh that is no object") << 5 << QByteArray("[]");
    }

    void malformedAnswers()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, answer);
        // Labelled as JSON, so what the client stumbles over is the content and not the content
        // type.
        const Reply reply = Reply::bytes(answer, "application/json");
        std::unique_ptr<AuthApi> a = auth();
        std::exception_ptr error;
        switch (operation) {
        case 0:
            answerWith("GET", QStringLiteral("/api/v1/me/sessions"), reply);
            error = runToEnd(sessions()->getSessions()).error;
            break;
        case 1:
            answerWith("POST", QStringLiteral("/api/v1/auth/register"), reply);
            error = runToEnd(a->registerAccount(QStringLiteral("n@b.test"), QStringLiteral("pw-pw-pw-pw"), QStringLiteral("N"), std::nullopt)).error;
            break;
        case 2:
            answerWith("POST", QStringLiteral("/api/v1/auth/login"), reply);
            error = runToEnd(a->login(QStringLiteral("demo"), demoPassword, QString())).error;
            break;
        case 3:
            answerWith("PATCH", QStringLiteral("/api/v1/users/me/privacy"), reply);
            error = runToEnd(a->updatePrivacy(QStringLiteral("everyone"), std::nullopt)).error;
            break;
        case 4:
            answerWith("POST", QStringLiteral("/api/v1/me/data-requests"), reply);
            error = runToEnd(a->createDataRequest(QStringLiteral("export"), demoPassword)).error;
            break;
        case 5:
            answerWith("POST", QStringLiteral("/api/v1/auth/refresh"), reply);
            error = runToEnd(a->refreshToken(session->refresh)).error;
            break;
        }
        // Must come before the rethrow, since std::rethrow_exception is undefined for a null
        // pointer. It is also the check that the malformed answer was not accepted quietly.
        QVERIFY(error);
        // A data error of its own, not a kind of the service's answers.
        try {
            // The two unwanted kinds are caught ahead of std::exception; with the general handler
            // first, a kind derived from it would pass unnoticed.
            std::rethrow_exception(error);
        } catch (const ApiError& e) {
            QFAIL(qPrintable(QStringLiteral("unexpected ApiError: ") + e.toString()));
        } catch (const TransportFailure& f) {
            QFAIL(qPrintable(QStringLiteral("unexpected transport failure: ") + f.toString()));
        } catch (const std::exception&) {
        }
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        // Kind and field are joined by a colon, as in "ApiHttpError:current_password";
        // changePassword() takes them apart again.
        QTest::addColumn<QString>("outcome");  // ok, or the ApiError kind name with its field

        QTest::newRow("changed") << demoPassword << "brand-new-pw" << "brand-new-pw" << "ok";
        QTest::newRow("wrong current password") << "not-it-at-all" << "brand-new-pw" << "brand-new-pw" << "ApiHttpError:current_password";
        // Just the last letter differs, and the new password is long enough, so the confirmation
        // is the one rule broken. The next row is the reverse: both entries agree and just the
        // length is wrong.
        QTest::newRow("confirmation differs") << demoPassword << "brand-new-pw" << "brand-new-pX" << "ApiValidationError:new_password_confirm";
        QTest::newRow("too short") << demoPassword << "short" << "short" << "ApiValidationError:new_password";
    }

    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, outcome);
        // Another sign-in of the account, which a changed password ends.
        const auto elsewhere = runToEnd(auth()->login(QStringLiteral("demo"), demoPassword, QString()));
        QVERIFY(elsewhere.ok());

        const auto error = finish(auth()->changePassword(current, next, confirm));
        devservice::User& demo = *service->world().userByEmail(demoEmail);
        // The order matters here. The new password has to be tried before the old one is put back,
        // and it has to be put back before the first check, because a failing check leaves the
        // function and later tests sign in with demoPassword.
        const bool changed = service->world().checkPassword(demo, next);
        service->world().setPassword(demo, demoPassword);
        if (outcome == QLatin1String("ok")) {
            QVERIFY(!error);
            QVERIFY(changed);
            // Unknown means that the service no longer has the other sign-in's refresh token at
            // all.
            QCOMPARE(service->world().checkRefreshToken(elsewhere.value->refreshToken).status, devservice::TokenStatus::Unknown);
            // The session that changed it stays signed in.
            QCOMPARE(service->world().checkAccessToken(session->access).status, devservice::TokenStatus::Valid);
            return;
        }
        QVERIFY(!changed);
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const ApiError& e) {
            // For "ApiHttpError:current_password" the first section gives the kind and everything
            // after the colon gives the field.
            QCOMPARE(e.kindName(), outcome.section(u':', 0, 0));
            const QString field = outcome.section(u':', 1);
            if (const auto* v = e.as<ApiValidationError>())
                QVERIFY(v->fieldErrors.contains(field));
            // A missing field becomes an empty string, which differs from the expected name and so
            // fails the comparison.
            if (const auto* http = e.as<ApiHttpError>())
                QCOMPARE(http->field.value_or(QString()), field);
        } catch (...) {
            QFAIL("not an ApiError");
        }
        // A wrong password is no reason to end the session.
        QCOMPARE(service->world().checkAccessToken(session->access).status, devservice::TokenStatus::Valid);
    }

    // Just the first setting is sent, yet the answer must carry both. The second one reads
    // "everyone" because init() resets the profile; the request rows before send "nobody" for the
    // same account.
    void privacyAnswerReadsBoth()
    {
        const auto outcome = runToEnd(auth()->updatePrivacy(QStringLiteral("friends"), std::nullopt));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->dmPrivacy, QStringLiteral("friends"));
        QCOMPARE(outcome.value->groupAddPrivacy, QStringLiteral("everyone"));
    }

    void publicConfiguration()
    {
        accounts().captchaSiteKey = QStringLiteral("site-key");
        const auto outcome = runToEnd(auth()->getPublicConfig());
        // Cleared before the checks, because a failing one leaves the function and init() does not
        // reset this value.
        accounts().captchaSiteKey.clear();
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->value(QStringLiteral("turnstile_site_key")).toString(), QStringLiteral("site-key"));
    }

    // Follows one request through its life: none, pending, refused a second time, completed, and
    // finally answers without a usable address. The steps build on each other and cannot be
    // reordered.
    void dataRequests()
    {
        std::unique_ptr<AuthApi> a = auth();
        const auto none = runToEnd(a->listMyDataRequests());
        QVERIFY(none.ok());
        QVERIFY(none.value->isEmpty());

        const auto created = runToEnd(a->createDataRequest(QStringLiteral("export"), demoPassword));
        QVERIFY(created.ok());
        QCOMPARE(created.value->status(), QStringLiteral("pending"));
        QVERIFY(created.value->isExport());
        QVERIFY(!created.value->isDownloadable());

        // A second open request of the same kind is refused by the service.
        const auto again = runToEnd(a->createDataRequest(QStringLiteral("export"), demoPassword));
        QCOMPARE(again.errorAs<ApiError>()->as<ApiHttpError>()->statusCode, 409);

        // The same call succeeds further down, once the status is "completed", so it is the status
        // that blocks the download here.
        const auto pending = runToEnd(a->dataRequestDownloadUrl(created.value->requestId()));
        QVERIFY(pending.errorAs<ApiError>());

        // Completes the request directly in the service's records; the client sees the change with
        // its next listing.
        devservice::DataRequestRecord* record = accounts().dataRequest(created.value->requestId());
        record->status = QStringLiteral("completed");
        const auto listed = runToEnd(a->listMyDataRequests());
        QVERIFY(listed.ok());
        // One entry also shows that the refused second request left nothing behind.
        QCOMPARE(listed.value->size(), 1);
        QVERIFY(listed.value->first().isDownloadable());
        const auto url = runToEnd(a->dataRequestDownloadUrl(created.value->requestId()));
        QVERIFY(url.ok());
        QVERIFY(url.value->startsWith(service->globalUrl()));

        // No usable address in the answer.
        for (const QByteArray& answer : {QByteArray(R"({"url":""})"), QByteArray(R"({"url":null})"), QByteArray("{}")}) {
            // The star stands for the id and the /download after it.
            answerWith("GET", QStringLiteral("/api/v1/me/data-requests/*"), Reply::bytes(answer, "application/json"));
            const auto empty = runToEnd(a->dataRequestDownloadUrl(created.value->requestId()));
            // The service reported no error in these cases; the client raises this one itself. An
            // empty, a null and a missing url must all end in the same message.
            QCOMPARE(QString::fromUtf8(empty.errorAs<std::runtime_error>()->what()), QStringLiteral("No download URL returned"));
        }
        // An answer with no body at all counts as an empty list, not as malformed data.
        answerWith("GET", QStringLiteral("/api/v1/me/data-requests"), Reply::empty(204));
        const auto absent = runToEnd(a->listMyDataRequests());
        QVERIFY(absent.ok());
        QVERIFY(absent.value->isEmpty());
    }

    void signInSessions()
    {
        // Sessions are made by signing in: two sign-ins of the demo account.
        std::unique_ptr<AuthApi> a = auth();
        const auto mine = runToEnd(a->login(QStringLiteral("demo"), demoPassword, QString()));
        QVERIFY(mine.ok());
        QVERIFY(runToEnd(a->login(QStringLiteral("demo"), demoPassword, QString())).ok());
        // Makes the first of the two sign-ins the current session. It has to happen before the
        // listing, because the service tells the current session by the token of the request.
        session->access = mine.value->accessToken;

        const auto listed = runToEnd(sessions()->getSessions());
        QVERIFY(listed.ok());
        // Not an exact number: init() signs in as well, and earlier tests on the same service may
        // have left sessions of this account.
        QVERIFY(listed.value->size() >= 2);
        int current = 0;
        QString another;
        for (const ActiveSession& s : *listed.value) {
            if (s.isCurrent())
                ++current;
            else
                another = s.id();
        }
        // With at least two sessions listed and exactly one of them current, another is sure to
        // hold an id by now.
        QCOMPARE(current, 1);
        QVERIFY(finish(sessions()->revokeSession(another)) == nullptr);
        QCOMPARE(runToEnd(sessions()->getSessions()).value->size(), listed.value->size() - 1);
        // Unknown (or another account's) session: 404.
        const auto unknown = finish(sessions()->revokeSession(QStringLiteral("no-such-session")));
        QVERIFY(unknown);

        // No error is a null pointer here. Afterwards the session that made the call must be the
        // one left over, so the client can still list it.
        QVERIFY(!finish(sessions()->revokeAllSessions()));
        const auto left = runToEnd(sessions()->getSessions());
        QVERIFY(left.ok());
        QCOMPARE(left.value->size(), 1);
        QVERIFY(left.value->first().isCurrent());
    }
};

// Runs the tests with a QCoreApplication, which provides an event loop without needing a display.
// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(AuthApiTest)
#include "AuthApiTest.moc"
