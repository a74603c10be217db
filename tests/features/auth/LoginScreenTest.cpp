// The sign-in page against the local service through the real sign-in notifier: typing,
// submitting, the notices of every refusal, the rate-limit countdown, the move on after sign-in
// and the German texts.
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickStyle>
#include <QtTest>

#include "QmlModules.h"
#include "AuthScreenHarness.h"
#include "core/state/Clock.h"
#include "core/theme/AppTheme.h"

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

namespace {
// The sign-ins that are meant to succeed all use this pair, so the local service must know the
// account. The refusal tests vary the password or inject an answer.
const QString kDemoEmail = QStringLiteral("demo@corvidhall.test");
const QString kDemoPassword = QStringLiteral("demo-password");
} // namespace

// Drives the real sign-in page by item name and checks three things against each other: the
// sign-in state, the route and the requests that reached the local service. Each test builds its
// own AuthScreenHarness and checks ready before touching the page. Answers arrive through the
// event loop, so the first check after a submit is a QTRY wait on a state, a route or a request;
// once that holds, the rest can be compared directly. A refusal is made by injecting a fault
// before the submit, and most of those tests then sign in successfully to show that the form still
// works.
class LoginScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. Qt Quick Controls takes its style when the first QML that
    // imports it is loaded, so the style has to be set before a harness exists.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
    }

    // The first column is where the app starts while signed out, the second where it must stand
    // after signing in. A target is followed only when it is a path of the app itself; the last
    // three rows fall back to the start page.
    void signsInAndFollowsOnlySafeRedirects_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("landing");
        QTest::newRow("no redirect") << "/login" << "/";
        QTest::newRow("a page asked for while signed out") << "/servers/abc" << "/servers/abc";
        // The value decodes to //evil.example/x. It starts with a slash, but a URL resolver reads
        // two slashes as the start of a host name, so testing for one leading slash would not be
        // enough.
        QTest::newRow("another origin") << "/login?redirect=%2F%2Fevil.example%2Fx" << "/";
        QTest::newRow("no leading slash") << "/login?redirect=servers%2Fabc" << "/";
        // Decodes to a slash followed by a backslash. Browsers treat the backslash like a slash,
        // which makes this the same case as the double slash above.
        QTest::newRow("backslash origin") << "/login?redirect=%2F%5Cevil.example" << "/";
    }
    void signsInAndFollowsOnlySafeRedirects()
    {
        QFETCH(QString, asked);
        QFETCH(QString, landing);
        AuthScreenHarness h(asked);
        QVERIFY(h.ready);
        // Compares the path without its query, because some rows start with a redirect parameter.
        // For the row that starts at /servers/abc this shows that the signed-out visitor was sent
        // to the sign-in page.
        QCOMPARE(h.router->path(), QStringLiteral("/login"));
        QVERIFY(h.shown(QStringLiteral("loginScreen")));

        // The blanks around the address must be gone in the request: the body is compared with the
        // bare address below.
        h.type(QStringLiteral("login_field"), QStringLiteral("  ") + kDemoEmail + QStringLiteral(" "));
        // Enter in the login field moves on to the password field.
        h.pressEnter(QStringLiteral("login_field"));
        QTRY_VERIFY(h.item(QStringLiteral("password_field"))->hasActiveFocus());
        h.type(QStringLiteral("password_field"), kDemoPassword);
        h.pressEnter(QStringLiteral("password_field"));

        QTRY_VERIFY(isAuthenticated(h.state()));
        // location() carries the query too, so a leftover redirect parameter would fail here.
        QTRY_COMPARE(h.router->location(), landing);
        const auto logins = h.requests("POST", QStringLiteral("/auth/login"));
        // Has to stand before first(): a failed QCOMPARE leaves the function, so first() is not
        // reached on an empty list.
        QCOMPARE(logins.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(logins.first().body).object();
        QCOMPARE(body.value(QStringLiteral("login")).toString(), kDemoEmail);
        QCOMPARE(body.value(QStringLiteral("password")).toString(), kDemoPassword);
    }

    // The two fields follow different rules. The login is trimmed before the check for emptiness,
    // so three blanks count as nothing; the password is taken as typed, so three blanks are a
    // password and go out.
    void sendsNothingForEmptyEntriesAndPasswordsAsTyped_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("both empty") << "" << "" << false;
        QTest::newRow("login of blanks") << "   " << "secret" << false;
        QTest::newRow("empty password") << kDemoEmail << "" << false;
        QTest::newRow("password of blanks is sent") << kDemoEmail << "   " << true;
    }
    void sendsNothingForEmptyEntriesAndPasswordsAsTyped()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        AuthScreenHarness h;
        QVERIFY(h.ready);
        h.type(QStringLiteral("login_field"), login);
        h.type(QStringLiteral("password_field"), password);
        h.click(QStringLiteral("login_button"));
        if (sent) {
            QTRY_COMPARE(h.requests("POST", QStringLiteral("/auth/login")).size(), 1);
            const auto body = QJsonDocument::fromJson(h.requests("POST", QStringLiteral("/auth/login")).first().body).object();
            // Three blanks must arrive as three blanks. Trimming here would lock out an account
            // whose password begins or ends with a blank.
            QCOMPARE(body.value(QStringLiteral("password")).toString(), password);
            // The blanks are not the demo password, so the service refuses them; the notice shows
            // that the request made the full round trip.
            QTRY_COMPARE(h.text(QStringLiteral("loginError")), QStringLiteral("Invalid credentials"));
        } else {
            // Nothing signals that a request was not sent, so the test gives a wrongly sent one a
            // fixed time to reach the log before counting.
            QTest::qWait(100);
            QCOMPARE(h.requests("POST", QStringLiteral("/auth/login")).size(), 0);
            // An empty entry is not treated as a failed sign-in: the state stays signed out
            // instead of becoming AuthError.
            QVERIFY(std::holds_alternative<AuthUnauthenticated>(h.state()));
        }
    }

    // Holds the first request open with a delayed answer, so that the further submits fall into
    // the time when signing in is still running.
    void aSecondSubmitWhileSigningInSendsNothing()
    {
        AuthScreenHarness h;
        QVERIFY(h.ready);
        devservice::Fault slow;
        slow.method = "POST";
        slow.path = QStringLiteral("/api/v1/auth/login");
        // Long enough for the checks of the disabled form below to run before the answer comes.
        // With a much shorter delay they could meet a page that has already moved on.
        slow.delayMs = 300;
        h.control().injectFault(slow);
        h.type(QStringLiteral("login_field"), kDemoEmail);
        h.type(QStringLiteral("password_field"), kDemoPassword);
        h.pressEnter(QStringLiteral("password_field"));
        // Follows without any wait, so the guard has to hold from the first submit on and cannot
        // rely on the page having drawn its disabled state.
        h.pressEnter(QStringLiteral("password_field"));
        // While it runs the button gives way to the progress circle and the fields are disabled.
        QTRY_VERIFY(h.shown(QStringLiteral("loginProgress")));
        QVERIFY(!h.shown(QStringLiteral("login_button")));
        QVERIFY(!h.enabled(QStringLiteral("login_field")));
        QVERIFY(!h.enabled(QStringLiteral("registerLink")));
        h.pressEnter(QStringLiteral("password_field"));
        QTRY_VERIFY(isAuthenticated(h.state()));
        // Counted after sign-in has finished, so that a second request sent in the meantime would
        // be in the log as well.
        QCOMPARE(h.requests("POST", QStringLiteral("/auth/login")).size(), 1);
    }

    // Each refusal shows its notice, keeps what was typed, and leaves a usable form.
    void showsEveryRefusal_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("fault"); // 0 none, 1 reply, 2 drop
        // Kept as bytes and turned into a number only for an injected reply; the rows without one
        // leave it empty.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        // The item name of the notice, followed by its expected text. An empty text means that the
        // wording is left open: the test then asks only that the notice is not blank and equals
        // the message in the state.
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("noticeText");

        // No fault is injected here: the service itself checks the password and refuses it.
        QTest::newRow("wrong password") << "wrong-password" << 0 << QByteArray() << QByteArray()
                                        << "loginError" << "Invalid credentials";
        QTest::newRow("server failure with a message")
            << kDemoPassword << 1 << QByteArray("500") << QByteArray(R"({"detail":"Database is resting","code":"internal"})")
            << "loginError" << "Database is resting";
        // Without a message of the service the notice is the notifier's wording of the failure.
        QTest::newRow("gateway page without JSON") << kDemoPassword << 1 << QByteArray("502")
                                                   << QByteArray("<html>Bad gateway</html>") << "loginError" << "";
        QTest::newRow("no answer") << kDemoPassword << 2 << QByteArray() << QByteArray() << "loginError" << "";
        // The answer carries both a general detail and a message for the login field. The notice
        // shows the detail, "Login is malformed", and not "Bad login".
        QTest::newRow("validation refusal") << kDemoPassword << 1 << QByteArray("422")
                                            << QByteArray(R"({"detail":"Login is malformed","field_errors":{"login":"Bad login"}})")
                                            << "loginError" << "Login is malformed";
    }
    // Goes through one refusal from the submit to the recovery: inject the fault of the row,
    // submit, wait for AuthError, check the notice and the kept entries, then edit and sign in for
    // real.
    void showsEveryRefusal()
    {
        QFETCH(QString, password);
        QFETCH(int, fault);
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        QFETCH(QString, noticeText);
        AuthScreenHarness h;
        QVERIFY(h.ready);
        // Stays 0 in the row without a fault; removeFault below is called with it all the same.
        int faultId = 0;
        if (fault == 1) {
            // The first character of the body picks the content type: a body that starts with a
            // brace goes out as JSON, the gateway page as HTML, the way a proxy in front of a
            // service would answer.
            faultId = h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/auth/login"),
                                               devservice::Reply::bytes(body, body.startsWith('{') ? "application/json" : "text/html",
                                                                        status.toInt())));
        } else if (fault == 2) {
            devservice::Fault drop;
            drop.method = "POST";
            drop.path = QStringLiteral("/api/v1/auth/login");
            drop.drop = true;
            // The network layer sends a request again once when its connection was closed.
            drop.count = -1;
            faultId = h.control().injectFault(drop);
        }
        h.type(QStringLiteral("login_field"), kDemoEmail);
        h.type(QStringLiteral("password_field"), password);
        h.click(QStringLiteral("login_button"));

        QTRY_VERIFY(std::holds_alternative<AuthError>(h.state()));
        // Must happen before the second sign-in at the end, which needs the service's own answer.
        // The dropping fault in particular is set up to outlast a single request.
        h.control().removeFault(faultId);
        QTRY_VERIFY(h.shown(notice));
        // Ties the page to the state in each row, also where the exact wording is not fixed by the
        // table.
        QCOMPARE(h.text(notice), std::get<AuthError>(h.state()).message);
        QVERIFY(!h.text(notice).trimmed().isEmpty());
        if (!noticeText.isEmpty())
            QCOMPARE(h.text(notice), noticeText);
        QCOMPARE(h.router->path(), QStringLiteral("/login"));
        QCOMPARE(h.text(QStringLiteral("login_field")), kDemoEmail);
        QCOMPARE(h.text(QStringLiteral("password_field")), password);
        QVERIFY(h.enabled(QStringLiteral("login_field")));
        QVERIFY(h.enabled(QStringLiteral("login_button")));

        // The first changed character removes the message; signing in again works.
        h.retype(QStringLiteral("password_field"), kDemoPassword);
        QTRY_VERIFY(std::holds_alternative<AuthUnauthenticated>(h.state()));
        QVERIFY(!h.shown(notice));
        h.click(QStringLiteral("login_button"));
        QTRY_VERIFY(isAuthenticated(h.state()));
    }

    // The end of the ban is looked up under extensions or under data, and each missing part has
    // its own fallback text. The panel's texts are German even though the form starts in English.
    void showsTheBanAndLetsAnotherAccountSignIn_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("end");
        QTest::newRow("detail and end under extensions")
            << QByteArray(R"({"detail":"Spam","code":"account_banned","extensions":{"banned_until":"2031-02-03T04:05:06Z"}})")
            << "Spam" << "Entsperrt am: 2031-02-03T04:05:06Z";
        // "morgen" is no date, yet it must appear unchanged after the label: the value is shown as
        // received and not parsed or reformatted.
        QTest::newRow("end under data")
            << QByteArray(R"({"detail":"Spam","code":"account_banned","data":{"banned_until":"morgen"}})") << "Spam"
            << "Entsperrt am: morgen";
        QTest::newRow("neither detail nor end") << QByteArray(R"({"code":"account_banned"})")
                                                << "Dein Account wurde gesperrt." << "Dauerhaft gesperrt.";
    }
    void showsTheBanAndLetsAnotherAccountSignIn()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        QFETCH(QString, end);
        AuthScreenHarness h;
        QVERIFY(h.ready);
        // Never removed in this test, so the sign-in at the end relies on the fault answering one
        // request only.
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/auth/login"),
                                           devservice::Reply::bytes(body, "application/json", 403)));
        h.type(QStringLiteral("login_field"), QStringLiteral("banned@corvidhall.test"));
        h.type(QStringLiteral("password_field"), QStringLiteral("whatever1"));
        h.click(QStringLiteral("login_button"));

        QTRY_VERIFY(std::holds_alternative<AuthAccountBanned>(h.state()));
        QTRY_VERIFY(h.shown(QStringLiteral("banPanel")));
        QCOMPARE(h.text(QStringLiteral("banDetail")), detail);
        QCOMPARE(h.text(QStringLiteral("banEnd")), end);
        // Unlike after an ordinary refusal, the same entries cannot be submitted again; the button
        // comes back only after an edit.
        QVERIFY(!h.enabled(QStringLiteral("login_button")));
        // The fields stay usable: editing ends the notice, and another account can sign in.
        QVERIFY(h.enabled(QStringLiteral("login_field")));
        QVERIFY(h.enabled(QStringLiteral("forgotPasswordButton")));
        h.retype(QStringLiteral("login_field"), kDemoEmail);
        QTRY_VERIFY(std::holds_alternative<AuthUnauthenticated>(h.state()));
        QVERIFY(!h.shown(QStringLiteral("banPanel")));
        // The first password belonged to the banned entry, so both fields have to be replaced
        // before the demo account can sign in.
        h.retype(QStringLiteral("password_field"), kDemoPassword);
        h.click(QStringLiteral("login_button"));
        QTRY_VERIFY(isAuthenticated(h.state()));
    }

    // The waiting page needs an address. The one in the answer wins, and the typed login stands in
    // when the answer has none.
    void movesAnUnverifiedAddressToTheWaitingPage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("location");
        // The plus becomes %2B and the at sign %40. A bare plus in a query can be read as a blank,
        // which would turn new+1 into another address.
        QTest::newRow("address of the answer")
            << QByteArray(R"({"detail":"Verify first","code":"email_not_verified","email":"new+1@corvidhall.test"})")
            << "/verify-inbox?email=new%2B1%40corvidhall.test";
        QTest::newRow("typed login without one") << QByteArray(R"({"detail":"Verify first","code":"email_not_verified"})")
                                                 << "/verify-inbox?email=typed%40corvidhall.test";
    }
    void movesAnUnverifiedAddressToTheWaitingPage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, location);
        AuthScreenHarness h;
        QVERIFY(h.ready);
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/auth/login"),
                                           devservice::Reply::bytes(body, "application/json", 403)));
        // Differs from the address in the first row's answer, so the resulting location tells
        // which of the two was used.
        h.type(QStringLiteral("login_field"), QStringLiteral("typed@corvidhall.test"));
        h.type(QStringLiteral("password_field"), QStringLiteral("whatever1"));
        h.click(QStringLiteral("login_button"));
        QTRY_COMPARE(h.router->location(), location);
        QTRY_VERIFY(h.shown(QStringLiteral("verifyInboxScreen")));
    }

    // Follows a limit of 90 seconds from the refusal to its end without real waiting: the fake
    // clock is moved by 31, 59 and 1 seconds.
    void countsDownARateLimitOnTheClock()
    {
        // Declared before the harness, so it is in place while the page is built and is destroyed
        // after it.
        FakeClock clock;
        AuthScreenHarness h;
        QVERIFY(h.ready);
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/auth/login"),
                                           devservice::Reply::rateLimited(90)));
        // The panel is made only while the limit holds, and what stands above it stays put.
        QVERIFY(!h.item(QStringLiteral("rateLimitPanel")));
        // Measured in scene coordinates before the panel exists, to be compared once it has been
        // inserted. A heading pushed up or down by the panel would show as a different y.
        const qreal headingY = h.item(QStringLiteral("loginHeading"))->mapToScene(QPointF(0, 0)).y();
        h.type(QStringLiteral("login_field"), kDemoEmail);
        h.type(QStringLiteral("password_field"), kDemoPassword);
        h.click(QStringLiteral("login_button"));

        QTRY_VERIFY(std::holds_alternative<AuthRateLimited>(h.state()));
        QTRY_VERIFY(h.shown(QStringLiteral("rateLimitPanel")));
        QVERIFY(h.item(QStringLiteral("rateLimitPanel"))->height() > 24);
        // The page's column takes the panel in at its next polish, before the frame is drawn.
        QTRY_COMPARE(h.item(QStringLiteral("loginHeading"))->mapToScene(QPointF(0, 0)).y(), headingY);
        // 90 seconds are one full minute and 30 seconds over. The word "minutes" is used for one
        // as well.
        QCOMPARE(h.text(QStringLiteral("rateLimitCountdown")), QStringLiteral("1 minutes 30 seconds"));
        QVERIFY(!h.enabled(QStringLiteral("login_field")));
        QVERIFY(!h.enabled(QStringLiteral("registerLink")));
        // The button stays in view but disabled, unlike during a running sign-in, where the
        // progress circle takes its place.
        QVERIFY(h.shown(QStringLiteral("login_button")));
        QVERIFY(!h.enabled(QStringLiteral("login_button")));

        clock.advance(31s);
        // 90 - 31 = 59, which drops the minutes part. The text is compared without a wait, so it
        // must be up to date by the time advance returns.
        QCOMPARE(h.text(QStringLiteral("rateLimitCountdown")), QStringLiteral("59 seconds"));
        clock.advance(59s);
        QCOMPARE(h.text(QStringLiteral("rateLimitCountdown")), QStringLiteral("0 seconds"));
        // 31 + 59 = 90: the deadline is reached exactly and the text reads zero, but the limit
        // still holds at this point.
        QVERIFY(std::holds_alternative<AuthRateLimited>(h.state()));
        // The first tick after the deadline ends the limit and enables the form again.
        clock.advance(1s);
        QTRY_VERIFY(std::holds_alternative<AuthUnauthenticated>(h.state()));
        QVERIFY(!h.shown(QStringLiteral("rateLimitPanel")));
        QVERIFY(h.enabled(QStringLiteral("login_field")));
        QCOMPARE(h.text(QStringLiteral("login_field")), kDemoEmail);
        // Nothing was typed again, so a successful sign-in shows that the password was kept
        // through the limit along with the login.
        h.click(QStringLiteral("login_button"));
        QTRY_VERIFY(isAuthenticated(h.state()));
    }

    // Only the exact lower-case word counts. Other spellings that could pass for true open the
    // page without a greeting.
    void greetsAReturnFromVerification_data()
    {
        QTest::addColumn<QString>("verified");
        QTest::addColumn<bool>("greeted");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
    }
    void greetsAReturnFromVerification()
    {
        QFETCH(QString, verified);
        QFETCH(bool, greeted);
        // Starts on another page, so that the link with the parameter is a real navigation to the
        // sign-in page.
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        h.go(QStringLiteral("/login?verified=") + verified);
        QTRY_VERIFY(h.shown(QStringLiteral("loginScreen")));
        QCOMPARE(h.shown(QStringLiteral("verifiedLine")), greeted);
        if (greeted) {
            QCOMPARE(h.text(QStringLiteral("verifiedLine")), QStringLiteral("Email verified successfully! You can now log in."));
            // The line on the page is there together with the screen, while the snack bar may come
            // a moment later and is waited for.
            QTRY_COMPARE(h.snackBarText(), QStringLiteral("Email verified!"));
        } else {
            // Gives a wrongly shown snack bar time to appear before its absence is checked.
            QTest::qWait(100);
            QCOMPARE(h.snackBarText(), QString());
        }
    }

    void linksLeadToRegistrationAndRecovery()
    {
        AuthScreenHarness h;
        QVERIFY(h.ready);
        h.click(QStringLiteral("forgotPasswordButton"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/forgot-password"));
        h.go(QStringLiteral("/login"));
        // After the return from the recovery page the sign-in page has to be in view again before
        // its link can be clicked.
        QTRY_VERIFY(h.shown(QStringLiteral("registerLink")));
        h.click(QStringLiteral("registerLink"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/register"));
    }

    // Switches the language while the page is open, so the bound texts have to change in place,
    // without building the page anew.
    void speaksGermanAfterALanguageSwitch()
    {
        AuthScreenHarness h;
        QVERIFY(h.ready);
        QCOMPARE(h.text(QStringLiteral("login_button")), QStringLiteral("Log In"));
        h.setLanguage(QStringLiteral("de"));
        // translate returns the source text when no translation is found, so an unchanged "Log In"
        // after the switch means that there is nothing to compare with.
        if (QCoreApplication::translate("LoginScreen", "Log In") == QLatin1String("Log In"))
            QSKIP("the German catalogue has no sign-in texts yet");
        QTRY_COMPARE(h.text(QStringLiteral("login_button")), QStringLiteral("Anmelden"));
        // Reads the label property, because the text of a field is what the user typed.
        QCOMPARE(h.property(QStringLiteral("login_field"), "label").toString(), QStringLiteral("E-Mail"));
        QCOMPARE(h.property(QStringLiteral("password_field"), "label").toString(), QStringLiteral("Passwort"));
        QCOMPARE(h.text(QStringLiteral("forgotPasswordButton")), QStringLiteral("Passwort vergessen?"));
        // The texts that read the same in both languages stay.
        QCOMPARE(h.text(QStringLiteral("loginHeading")), QStringLiteral("Welcome back!"));
        QCOMPARE(h.text(QStringLiteral("registerLink")), QStringLiteral("Don't have an account? Register"));
        // The way back shows that the English texts return after a translation has been in use.
        h.setLanguage(QStringLiteral("en"));
        QTRY_COMPARE(h.text(QStringLiteral("login_button")), QStringLiteral("Log In"));
    }
};

// QTEST_MAIN creates the application object and with it the event loop that the page, the timers
// and the network need. The moc file is included after it because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(LoginScreenTest)
#include "LoginScreenTest.moc"
