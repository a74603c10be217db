// The registration page through the real sign-in notifier: the rules while typing, the
// strength meter on the injectable clock, the captcha key of the public configuration, the
// refusals of the service next to their fields, and the move to the waiting page.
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
// A prepared success answer for tests that look at what the form sends or how it recovers. It
// contains tokens like a sign-in answer does, yet the page is expected to go on to the waiting
// page.
devservice::Reply registered(const QString& email)
{
    return devservice::Reply::json(QJsonObject{
        {QStringLiteral("access_token"), QStringLiteral("not-kept-access")},
        {QStringLiteral("refresh_token"), QStringLiteral("not-kept-refresh")},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("user_id"), QStringLiteral("u-new")},
                                             {QStringLiteral("email"), email},
                                             {QStringLiteral("display_name"), QStringLiteral("Ada")},
                                             {QStringLiteral("global_handle"), QStringLiteral("ada")},
                                             {QStringLiteral("status"), QStringLiteral("offline")},
                                             {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}}},
    });
}

const QString kRegisterPath = QStringLiteral("/api/v1/auth/register");
const QString kConfigPath = QStringLiteral("/api/v1/config/public");
} // namespace

// Some tests use prepared answers, others let the development service handle the registration
// itself. Tests that depend on the password delay create a FakeClock and advance it by hand, so
// they do not rely on real time.
class RegisterScreenTest : public QObject {
    Q_OBJECT

    void fillValidForm(AuthScreenHarness& h, const QString& email = QStringLiteral("ada@corvidhall.test"))
    {
        // The blanks around the name are deliberate. The request must carry Ada, while after a
        // refusal the field must still show the name exactly as it was typed.
        h.type(QStringLiteral("display_name_field"), QStringLiteral(" Ada "));
        h.type(QStringLiteral("email_field"), email);
        h.type(QStringLiteral("password_field"), QStringLiteral("Correct-Horse-9"));
        h.type(QStringLiteral("confirm_password_field"), QStringLiteral("Correct-Horse-9"));
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
    }

    void showsTheRulesWhileTyping()
    {
        // The clock is created before the harness, so it is in place when the page loads and
        // starts its timers. Being declared first, it is also destroyed last, after the page that
        // uses it.
        FakeClock clock;
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        QVERIFY(h.shown(QStringLiteral("registerScreen")));
        // The meter is always there: weak, one red bar.
        QCOMPARE(h.text(QStringLiteral("strengthName")), QStringLiteral("Weak"));
        QCOMPARE(h.property(QStringLiteral("strengthBar0"), "color").value<QColor>(), QColor(0xED4245));
        QCOMPARE(h.property(QStringLiteral("strengthBar1"), "color").value<QColor>(), QColor(0x4F545C));

        h.type(QStringLiteral("display_name_field"), QStringLiteral("A"));
        QCOMPARE(h.text(QStringLiteral("displayNameError")), QStringLiteral("Display name must be at least 2 characters"));
        // type() adds to the field, so the name is now Ad. Two characters meet the minimum, and
        // the message goes without any advance of the clock.
        h.type(QStringLiteral("display_name_field"), QStringLiteral("d"));
        QVERIFY(!h.shown(QStringLiteral("displayNameError")));
        h.type(QStringLiteral("email_field"), QStringLiteral("ada@"));
        QCOMPARE(h.text(QStringLiteral("emailError")), QStringLiteral("Please enter a valid email address"));

        // The password goes to the meter 200 ms after the last change; then the whole form is
        // validated, so the untouched confirmation shows its message too.
        h.type(QStringLiteral("password_field"), QStringLiteral("abcd1234"));
        // The clock has not moved yet, so the meter still shows its initial value and the
        // confirmation has not been validated.
        QCOMPARE(h.text(QStringLiteral("strengthName")), QStringLiteral("Weak"));
        QVERIFY(!h.shown(QStringLiteral("confirmPasswordError")));
        // 199 ms and then 1 ms test the limit from both sides: nothing may change before 200 ms,
        // and the change must be there at exactly 200 ms.
        clock.advance(199ms);
        QCOMPARE(h.text(QStringLiteral("strengthName")), QStringLiteral("Weak"));
        clock.advance(1ms);
        QCOMPARE(h.text(QStringLiteral("strengthName")), QStringLiteral("Fair"));
        // Fair lights the second bar, which had the grey of an unlit bar at the start.
        QCOMPARE(h.property(QStringLiteral("strengthBar1"), "color").value<QColor>(), QColor(0xFFB74D));
        QCOMPARE(h.text(QStringLiteral("confirmPasswordError")), QStringLiteral("Passwords do not match"));
        QCOMPARE(h.text(QStringLiteral("emailError")), QStringLiteral("Please enter a valid email address"));

        // Each key restarts the wait.
        h.type(QStringLiteral("password_field"), QStringLiteral("AB"));
        // After this wait the next keys arrive 150 ms later. Another 150 ms make 300 ms since AB
        // but only 150 ms since !x, so the meter must still say Fair. The final 50 ms complete the
        // 200 ms counted from the last key.
        clock.advance(150ms);
        h.type(QStringLiteral("password_field"), QStringLiteral("!x"));
        clock.advance(150ms);
        QCOMPARE(h.text(QStringLiteral("strengthName")), QStringLiteral("Fair"));
        clock.advance(50ms);
        // The meter now judges the joined entry abcd1234AB!x, twelve characters with small and
        // capital letters, digits and a symbol.
        QCOMPARE(h.text(QStringLiteral("strengthName")), QStringLiteral("Strong"));
        QCOMPARE(h.property(QStringLiteral("strengthBar2"), "color").value<QColor>(), QColor(0x00E676));

        // A confirmation that differs by a trailing blank does not match.
        h.type(QStringLiteral("confirm_password_field"), QStringLiteral("abcd1234AB!x "));
        QCOMPARE(h.text(QStringLiteral("confirmPasswordError")), QStringLiteral("Passwords do not match"));
        // The key goes to the window and reaches the field that was typed into last. It deletes
        // the trailing blank, after which both entries are equal and the message disappears
        // without waiting for the clock.
        QTest::keyClick(h.view.get(), Qt::Key_Backspace);
        QVERIFY(!h.shown(QStringLiteral("confirmPasswordError")));

        // Invalid entries send nothing.
        h.click(QStringLiteral("register_button"));
        // By now the name is long enough and the passwords match, so the incomplete address ada@
        // is what holds the request back. The pause gives a wrongly sent request time to show up.
        QTest::qWait(50);
        QCOMPARE(h.requests("POST", kRegisterPath).size(), 0);
        QCOMPARE(h.text(QStringLiteral("emailError")), QStringLiteral("Please enter a valid email address"));
    }

    void anUntouchedNameIsReportedOnceThePasswordIsTyped()
    {
        FakeClock clock;
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        h.type(QStringLiteral("password_field"), QStringLiteral("x"));
        QVERIFY(!h.shown(QStringLiteral("displayNameError")));
        // The elapsed delay validates the whole form and not only the password. One typed letter
        // is therefore enough to bring up the messages of the name and address fields, which
        // nobody has touched.
        clock.advance(200ms);
        QCOMPARE(h.text(QStringLiteral("displayNameError")), QStringLiteral("Display name is required"));
        QCOMPARE(h.text(QStringLiteral("emailError")), QStringLiteral("Email is required"));
        QCOMPARE(h.text(QStringLiteral("passwordError")), QStringLiteral("Password must be at least 8 characters"));
    }

    // The name and the address are checked as they are sent, without surrounding blanks.
    void checksWhatItSends_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("email");
        // Empty texts in both error columns mean that the entry is valid and must be sent. Any
        // other row must send nothing.
        QTest::addColumn<QString>("displayNameError");
        QTest::addColumn<QString>("emailError");
        // Three characters are typed, but only A remains after trimming, one short of the minimum
        // of two. Checking the raw text would let it through.
        QTest::newRow("one letter between blanks") << " A " << "ada@corvidhall.test"
                                                   << "Display name must be at least 2 characters" << "";
        QTest::newRow("blanks only") << "   " << "ada@corvidhall.test" << "Display name is required" << "";
        // Trimming happens before the address is checked, so this one is valid. A blank inside the
        // address, as in the next row, is not removed and stays an error.
        QTest::newRow("address with a leading blank") << "Ada" << " ada@corvidhall.test" << "" << "";
        QTest::newRow("inner blank stays wrong") << "Ada" << "ada @corvidhall.test" << ""
                                                 << "Please enter a valid email address";
    }
    void checksWhatItSends()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, email);
        QFETCH(QString, displayNameError);
        QFETCH(QString, emailError);
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        // The answer is prepared in every row, including those that expect no request. Only the
        // journal decides whether something was sent.
        h.control().injectFault(answerWith("POST", kRegisterPath, registered(email.trimmed())));
        h.type(QStringLiteral("display_name_field"), displayName);
        h.type(QStringLiteral("email_field"), email);
        h.type(QStringLiteral("password_field"), QStringLiteral("Correct-Horse-9"));
        h.type(QStringLiteral("confirm_password_field"), QStringLiteral("Correct-Horse-9"));
        QCOMPARE(h.property(QStringLiteral("displayNameError"), "text").toString(), displayNameError);
        QCOMPARE(h.property(QStringLiteral("emailError"), "text").toString(), emailError);
        h.click(QStringLiteral("register_button"));
        if (displayNameError.isEmpty() && emailError.isEmpty()) {
            QTRY_COMPARE(h.requests("POST", kRegisterPath).size(), 1);
            const QJsonObject body = QJsonDocument::fromJson(h.requests("POST", kRegisterPath).first().body).object();
            // The body is compared with the trimmed entry, so a form that validates the trimmed
            // text but sends the raw one fails here.
            QCOMPARE(body.value(QStringLiteral("email")).toString(), email.trimmed());
            QCOMPARE(body.value(QStringLiteral("display_name")).toString(), displayName.trimmed());
        } else {
            QTest::qWait(50);
            QCOMPARE(h.requests("POST", kRegisterPath).size(), 0);
        }
    }

    // No answer is prepared here. The development service processes the registration itself, which
    // is why its list of users can be examined at the end.
    void createsTheAccountAndWaitsForVerification()
    {
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        fillValidForm(h, QStringLiteral("ada+cc@corvidhall.test"));
        h.click(QStringLiteral("register_button"));

        // The address travels in the query, so its plus sign must be encoded as %2B. The text of
        // the waiting page then proves that it is decoded back to the same address.
        QTRY_COMPARE(h.router->location(), QStringLiteral("/verify-inbox?email=ada%2Bcc%40corvidhall.test"));
        QTRY_VERIFY(h.shown(QStringLiteral("verifyInboxScreen")));
        QCOMPARE(h.text(QStringLiteral("verifyInboxText")),
                 QStringLiteral("We've sent a verification link to ada+cc@corvidhall.test"));
        const auto sent = h.requests("POST", kRegisterPath);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.value(QStringLiteral("display_name")).toString(), QStringLiteral("Ada"));
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("ada+cc@corvidhall.test"));
        // The password has to arrive exactly as it was typed.
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("Correct-Horse-9"));
        // The field is left out of the body altogether when there is no token, not sent as an
        // empty value.
        QVERIFY(!body.contains(QStringLiteral("captcha_token")));
        // The new account is not signed in: the tokens of the answer are not kept.
        QVERIFY(!isAuthenticated(h.state()));
        QVERIFY(h.secure->entries().isEmpty());
        const devservice::User* created = h.service.world().userByEmail(QStringLiteral("ada+cc@corvidhall.test"));
        // QVERIFY leaves the function when the user was not found, so the pointer is not
        // dereferenced below in that case.
        QVERIFY(created);
        QCOMPARE(created->displayName, QStringLiteral("Ada"));
        QVERIFY(!created->emailVerified);
    }

    // Refusals keep the form filled and usable; the service's messages for fields stand under them.
    void showsRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        // An asterisk stands for a message worded by the client, which is then compared with the
        // text held in the error state. Status 0 belongs to the row that gets no reply at all.
        QTest::addColumn<QString>("formError");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("displayNameError");

        QTest::newRow("field errors of a 422")
            << 422
            << QByteArray(R"({"detail":"Validation failed","field_errors":{"email":"Email already registered","display_name":"Name taken"}})")
            << false << "Validation failed" << "Email already registered" << "Name taken";
        // A message for a field the form lacks has no place beside an entry. It is appended to the
        // general line after a line break, so it does not get lost.
        QTest::newRow("a field the form does not have")
            << 422 << QByteArray(R"({"detail":"Check the form","field_errors":{"invite":"Invite required"}})") << false
            << "Check the form\nInvite required" << "" << "";
        QTest::newRow("server failure") << 500 << QByteArray(R"({"detail":"Mail server down"})") << false
                                        << "Mail server down" << "" << "";
        // Without a message of the service the line is the notifier's wording of the failure.
        QTest::newRow("page without JSON") << 503 << QByteArray("<html/>") << false << "*" << "" << "";
        QTest::newRow("no answer") << 0 << QByteArray() << true << "*" << "" << "";
    }
    void showsRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, formError);
        QFETCH(QString, emailError);
        QFETCH(QString, displayNameError);
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        // The content type follows the first character of the body: a brace means JSON, anything
        // else is sent as a web page. The empty body of the last row gets a type too, but that
        // reply is removed in the drop branch.
        devservice::Fault fault = answerWith("POST", kRegisterPath,
                                             devservice::Reply::bytes(body, body.startsWith('{') ? "application/json" : "text/html", status));
        if (drop) {
            fault.reply.reset();
            fault.drop = true;
            fault.count = -1; // the network layer resends once on a closed connection
        }
        const int faultId = h.control().injectFault(fault);
        fillValidForm(h);
        h.click(QStringLiteral("register_button"));

        // Depending on the row, the refusal ends in the general error or in the validation error,
        // so either one finishes the wait.
        QTRY_VERIFY(!h.state().valueless_by_exception() && (std::holds_alternative<AuthError>(h.state())
                                                             || std::holds_alternative<AuthValidationError>(h.state())));
        QTRY_VERIFY(h.shown(QStringLiteral("register_button")));
        // The refusal is withdrawn once its result is on the page. Otherwise it could also answer
        // the second registration below.
        h.control().removeFault(faultId);
        if (formError == QLatin1String("*")) {
            // The alternative is checked first because std::get throws when the variant holds
            // another one. QVERIFY returns from the test before that can happen.
            QVERIFY(std::holds_alternative<AuthError>(h.state()));
            QCOMPARE(h.text(QStringLiteral("registerError")), std::get<AuthError>(h.state()).message);
            QVERIFY(!h.text(QStringLiteral("registerError")).trimmed().isEmpty());
        } else
            QCOMPARE(h.text(QStringLiteral("registerError")), formError);
        QCOMPARE(h.shown(QStringLiteral("registerError")), !formError.isEmpty());
        QCOMPARE(h.property(QStringLiteral("emailError"), "text").toString(), emailError);
        QCOMPARE(h.property(QStringLiteral("displayNameError"), "text").toString(), displayNameError);
        QCOMPARE(h.router->path(), QStringLiteral("/register"));
        // The surrounding blanks are still there: trimming applies to what is sent and does not
        // rewrite the entry.
        QCOMPARE(h.text(QStringLiteral("display_name_field")), QStringLiteral(" Ada "));
        QCOMPARE(h.text(QStringLiteral("email_field")), QStringLiteral("ada@corvidhall.test"));
        QCOMPARE(h.text(QStringLiteral("password_field")), QStringLiteral("Correct-Horse-9"));
        QVERIFY(h.enabled(QStringLiteral("email_field")));

        // Editing the field puts the form's own rule back; pressing Register again works.
        if (!emailError.isEmpty()) {
            h.type(QStringLiteral("email_field"), QStringLiteral("m"));
            QVERIFY(!h.shown(QStringLiteral("emailError")));
        }
        h.control().injectFault(answerWith("POST", kRegisterPath, registered(QStringLiteral("ada@corvidhall.test"))));
        // The count is taken just before the click because a dropped connection may have left more
        // than one request in the journal. Only the increase by one matters.
        const qsizetype sentBefore = h.requests("POST", kRegisterPath).size();
        h.click(QStringLiteral("register_button"));
        // Only the path is compared. In the row that edited the field the address differs from the
        // others, so the full location would not be the same in all rows.
        QTRY_VERIFY(h.router->path() == QLatin1String("/verify-inbox"));
        QCOMPARE(h.requests("POST", kRegisterPath).size(), sentBefore + 1);
    }

    void readsTheCaptchaKeyOfThePublicConfiguration_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("captcha");
        QTest::newRow("with a key") << 200 << QByteArray(R"({"turnstile_site_key":"0x4AAA"})") << true;
        QTest::newRow("without a key") << 200 << QByteArray(R"({"registration_open":true})") << false;
        // The key counts only if it is a string; a number is treated like a missing key, and the
        // form works without a captcha.
        QTest::newRow("key of the wrong type") << 200 << QByteArray(R"({"turnstile_site_key":12})") << false;
        QTest::newRow("fetch fails") << 500 << QByteArray(R"({"detail":"down"})") << false;
    }
    void readsTheCaptchaKeyOfThePublicConfiguration()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, captcha);
        // The harness starts on its default page, not on the registration page. That leaves time
        // to prepare the configuration answer before the registration page asks for it.
        AuthScreenHarness h;
        QVERIFY(h.ready);
        h.control().injectFault(answerWith("GET", kConfigPath, devservice::Reply::bytes(body, "application/json", status)));
        // Only the failed fetch is expected to log a warning. Announcing it makes it part of the
        // test: Qt Test fails the function if the warning does not come. The pattern fixes the
        // beginning and leaves the reason open.
        if (!captcha && status != 200)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to fetch public config: ")));
        h.go(QStringLiteral("/register"));
        QTRY_COMPARE(h.requests("GET", kConfigPath).size(), 1);
        QObject* model = h.model(QStringLiteral("registerScreen"));
        QVERIFY(model);
        if (captcha) {
            QTRY_VERIFY(h.shown(QStringLiteral("captchaElement")));
            QCOMPARE(model->property("captchaSiteKey").toString(), QStringLiteral("0x4AAA"));
        } else {
            // There is no event to wait for when the captcha must stay away, so the page gets some
            // time in which a wrong one could appear.
            QTest::qWait(100);
            QVERIFY(!h.shown(QStringLiteral("captchaElement")));
            QCOMPARE(model->property("hasCaptcha").toBool(), false);
        }
        // The form is there either way.
        QVERIFY(h.enabled(QStringLiteral("email_field")));
        QVERIFY(h.shown(QStringLiteral("register_button")));
    }

    void speaksGermanAfterALanguageSwitch()
    {
        AuthScreenHarness h(QStringLiteral("/register"));
        QVERIFY(h.ready);
        h.setLanguage(QStringLiteral("de"));
        // translate() gives back the source text when no translation is found. An unchanged word
        // therefore means that the catalogue lacks these texts, and the test is skipped instead of
        // failing.
        if (QCoreApplication::translate("RegisterScreen", "Register") == QLatin1String("Register"))
            QSKIP("the German catalogue has no registration texts yet");
        // The open page must pick up the new language; it is not opened again after the switch.
        QTRY_COMPARE(h.text(QStringLiteral("register_button")), QStringLiteral("Registrieren"));
        QCOMPARE(h.property(QStringLiteral("display_name_field"), "label").toString(), QStringLiteral("Anzeigename"));
        QCOMPARE(h.property(QStringLiteral("email_field"), "label").toString(), QStringLiteral("E-Mail"));
        QCOMPARE(h.property(QStringLiteral("confirm_password_field"), "label").toString(),
                 QStringLiteral("Passwort bestätigen"));
        QCOMPARE(h.text(QStringLiteral("loginLink")), QStringLiteral("Bereits ein Konto? Anmelden"));
        QCOMPARE(h.text(QStringLiteral("registerHeading")), QStringLiteral("Create an account"));
    }
};

QTEST_MAIN(RegisterScreenTest)
#include "RegisterScreenTest.moc"
