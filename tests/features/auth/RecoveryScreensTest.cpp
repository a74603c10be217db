// The password recovery and e-mail verification pages: forgot password (sent view, failures
// that must not pass silently), reset password, the verification waiting page with its resend,
// and the result page that the verification link opens.
#include <QQuickStyle>
#include <QtTest>

#include "QmlModules.h"
#include "AuthScreenHarness.h"
#include "core/theme/AppTheme.h"

using namespace ch;
using namespace ch::test;

namespace {
// The same constants prepare the answers and look up the recorded requests, so a check that
// nothing was sent stays tied to the route the prepared answers use.
const QString kForgotPath = QStringLiteral("/api/v1/auth/forgot-password");
const QString kResendPath = QStringLiteral("/api/v1/auth/resend-verification");
} // namespace

// Each test function builds its own harness at the location it needs, so router position, sign-in
// state and prepared answers are set up afresh. Items are found by their names, and some names,
// such as submit_button and password_field, occur on more than one page; the location decides
// which one is meant.
class RecoveryScreensTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function. The style has to be chosen before any
    // QML that uses Qt Quick Controls is loaded, so it cannot move into a test after its harness.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
    }

    void forgotPasswordSendsTheLinkAndShowsTheAddress()
    {
        AuthScreenHarness h(QStringLiteral("/forgot-password"));
        QVERIFY(h.ready);
        QVERIFY(h.shown(QStringLiteral("forgotPasswordScreen")));
        // An address of blanks sends nothing.
        h.type(QStringLiteral("email_field"), QStringLiteral("   "));
        h.click(QStringLiteral("submit_button"));
        // A request that should not exist cannot be waited for. The pause gives a wrongly sent one
        // time to reach the journal; a comparison straight after the click could pass merely
        // because sending was still under way.
        QTest::qWait(50);
        QCOMPARE(h.requests("POST", kForgotPath).size(), 0);

        devservice::Fault ok = answerWith("POST", kForgotPath, devservice::Reply::empty(204));
        // The answer is held back so that the progress display lasts long enough to be seen by the
        // polling check below. An immediate answer could lead straight to the sent view.
        ok.delayMs = 200;
        h.control().injectFault(ok);
        // type() adds to what the field holds, so the three blanks from the first attempt now
        // precede the address and two more follow it. The sent view and the request body are both
        // expected to carry it without them.
        h.type(QStringLiteral("email_field"), QStringLiteral("demo@corvidhall.test  "));
        // Enter is the second way to submit; the blank attempt above used the button.
        h.pressEnter(QStringLiteral("email_field"));
        // While the request runs: progress instead of the button, the field disabled.
        QTRY_VERIFY(h.shown(QStringLiteral("forgotProgress")));
        QVERIFY(!h.enabled(QStringLiteral("email_field")));

        QTRY_VERIFY(h.shown(QStringLiteral("sentView")));
        QVERIFY(std::holds_alternative<AuthForgotPasswordSuccess>(h.state()));
        QCOMPARE(h.text(QStringLiteral("sentAddress")), QStringLiteral("demo@corvidhall.test"));
        QVERIFY(!h.shown(QStringLiteral("email_field")));
        // Being hidden does not mean being empty, so this checks separately that the entry was
        // cleared once the link was sent.
        QCOMPARE(h.text(QStringLiteral("email_field")), QString());
        const auto sent = h.requests("POST", kForgotPath);
        // Exactly one request proves two things: the blank attempt sent nothing even later, and
        // Enter did not submit twice.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(sent.first().body).object().value(QStringLiteral("email")).toString(),
                 QStringLiteral("demo@corvidhall.test"));
        h.click(QStringLiteral("backToLogin"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/login"));
    }

    // A failed request says why, keeps the address and lets the person send again.
    void forgotPasswordShowsAFailure_data()
    {
        QTest::addColumn<bool>("drop");
        // An empty message marks the row in which the service gives no text of its own. There the
        // wording comes from the client, and the test only asks for a line that is not blank.
        QTest::addColumn<QString>("message");
        QTest::newRow("service refuses") << false << "Too many reset mails";
        QTest::newRow("no answer") << true << "";
    }
    void forgotPasswordShowsAFailure()
    {
        QFETCH(bool, drop);
        QFETCH(QString, message);
        AuthScreenHarness h(QStringLiteral("/forgot-password"));
        QVERIFY(h.ready);
        devservice::Fault fault = answerWith("POST", kForgotPath,
                                             devservice::Reply::error(500, QStringLiteral("Too many reset mails"),
                                                                      QStringLiteral("mail_limit")));
        // A fault that drops the connection must carry no reply, so the prepared 500 is taken out
        // again. The resend has to meet the fault as well; otherwise the second attempt would
        // reach the service and the page would have no failure to show.
        if (drop) {
            fault.reply.reset();
            fault.drop = true;
            fault.count = -1; // the network layer resends once on a closed connection
        }
        const int faultId = h.control().injectFault(fault);
        h.type(QStringLiteral("email_field"), QStringLiteral("demo@corvidhall.test"));
        h.click(QStringLiteral("submit_button"));
        QTRY_VERIFY(h.shown(QStringLiteral("forgotError")));
        // The fault goes only after the error is visible, when the first attempt and a possible
        // resend have both met it. Left in place, it could catch the second submission instead of
        // the 204 prepared below.
        h.control().removeFault(faultId);
        if (!message.isEmpty())
            QCOMPARE(h.text(QStringLiteral("forgotError")), message);
        QVERIFY(!h.text(QStringLiteral("forgotError")).trimmed().isEmpty());
        QVERIFY(!h.shown(QStringLiteral("sentView")));
        QCOMPARE(h.text(QStringLiteral("email_field")), QStringLiteral("demo@corvidhall.test"));
        // The button gives way to the progress display during a request, so its return shows that
        // the page has finished with the failed one. Clicking earlier would find no button.
        QTRY_VERIFY(h.shown(QStringLiteral("submit_button")));
        QVERIFY(h.enabled(QStringLiteral("email_field")));

        // The second submission uses the address still in the field, without typing it again. Its
        // success must also take the old error line away.
        h.control().injectFault(answerWith("POST", kForgotPath, devservice::Reply::empty(204)));
        h.click(QStringLiteral("submit_button"));
        QTRY_VERIFY(h.shown(QStringLiteral("sentView")));
        QVERIFY(!h.shown(QStringLiteral("forgotError")));
    }

    // The sign-in state is shared between the pages. A refusal on the login page is still the
    // current state when the forgot password page opens, so its message appears there although
    // this page has sent nothing.
    void forgotPasswordShowsTheRefusedSignIn()
    {
        AuthScreenHarness h;
        QVERIFY(h.ready);
        h.type(QStringLiteral("login_field"), QStringLiteral("demo@corvidhall.test"));
        h.type(QStringLiteral("password_field"), QStringLiteral("wrong-password"));
        h.click(QStringLiteral("login_button"));
        // The refusal must have arrived before the page is left, because the line on the next page
        // is read from this state.
        QTRY_VERIFY(std::holds_alternative<AuthError>(h.state()));
        h.click(QStringLiteral("forgotPasswordButton"));
        QTRY_VERIFY(h.shown(QStringLiteral("forgotPasswordScreen")));
        QCOMPARE(h.text(QStringLiteral("forgotError")), QStringLiteral("Invalid credentials"));
        QVERIFY(h.shown(QStringLiteral("forgotError")));
    }

    // The two entries are compared on the page itself. Neither a mismatch nor a match sends a
    // request, and the page stays where it is.
    void resetPasswordComparesTheEntries()
    {
        AuthScreenHarness h(QStringLiteral("/reset-password"));
        QVERIFY(h.ready);
        QVERIFY(h.shown(QStringLiteral("resetPasswordScreen")));
        // Counting starts after the page has opened, so requests made while loading do not matter.
        // The journal is compared as a whole at the end, which catches a request to any path and
        // not just to one route.
        const int requestsBefore = h.control().journal().size();

        // One empty field: nothing happens.
        h.type(QStringLiteral("password_field"), QStringLiteral("first-choice"));
        h.click(QStringLiteral("submit_button"));
        QVERIFY(!h.shown(QStringLiteral("resetError")));
        QVERIFY(!h.shown(QStringLiteral("resetNotice")));

        h.type(QStringLiteral("confirm_password_field"), QStringLiteral("second-choice"));
        h.click(QStringLiteral("submit_button"));
        QTRY_VERIFY(h.shown(QStringLiteral("resetError")));
        QCOMPARE(h.text(QStringLiteral("resetError")), QStringLiteral("Passwords do not match"));
        // The mismatch goes through the same error state as a refusal by the service, although no
        // request was made.
        QVERIFY(std::holds_alternative<AuthError>(h.state()));

        // Typing in either field removes the line and returns to the signed-out state.
        h.retype(QStringLiteral("confirm_password_field"), QStringLiteral("first-choice"));
        // retype() replaces the content where type() would have added to it and given
        // second-choicefirst-choice. Both fields now hold first-choice, which the next submission
        // needs.
        QTRY_VERIFY(std::holds_alternative<AuthUnauthenticated>(h.state()));
        QVERIFY(!h.shown(QStringLiteral("resetError")));

        // Equal entries say where the reset is completed; still no request and no move.
        h.click(QStringLiteral("submit_button"));
        QTRY_VERIFY(h.shown(QStringLiteral("resetNotice")));
        QCOMPARE(h.text(QStringLiteral("resetNotice")),
                 QStringLiteral("To set your new password, open the reset link in the email we sent you."));
        QCOMPARE(h.router->location(), QStringLiteral("/reset-password"));
        QCOMPARE(h.control().journal().size(), requestsBefore);
        // The added letter makes the password first-choicex against first-choice, so a notice
        // meant for equal entries no longer applies.
        h.type(QStringLiteral("password_field"), QStringLiteral("x"));
        QVERIFY(!h.shown(QStringLiteral("resetNotice")));
    }

    void verifyInboxResends_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("success");
        // An asterisk in the error column accepts any text that is not blank, for the row whose
        // wording comes from the client. An empty success or error means that this line must not
        // be shown.
        QTest::addColumn<QString>("error");
        QTest::newRow("sent") << 204 << "" << false << "Email sent! Check your inbox." << "";
        // Only one leading "Exception: " is removed. The detail carries it twice, so one must
        // remain in the line; stripping repeatedly would fail here.
        QTest::newRow("refused with a message") << 400 << "Exception: Exception: wait a minute" << false << ""
                                                << "Exception: wait a minute";
        QTest::newRow("no answer") << 0 << "" << true << "" << "*";
    }
    void verifyInboxResends()
    {
        QFETCH(int, status);
        QFETCH(QString, detail);
        QFETCH(bool, drop);
        QFETCH(QString, success);
        QFETCH(QString, error);
        // The address is percent-encoded: %2B stands for the plus sign and %40 for the at sign.
        // Decoding it twice, with a plus read as a blank, would lose the plus, so both the text
        // and the request body are compared with ada+cc.
        AuthScreenHarness h(QStringLiteral("/verify-inbox?email=ada%2Bcc%40corvidhall.test"));
        QVERIFY(h.ready);
        QCOMPARE(h.text(QStringLiteral("verifyInboxText")),
                 QStringLiteral("We've sent a verification link to ada+cc@corvidhall.test"));
        // For the row without an answer the status is 0, and the error reply built here is
        // discarded again in the drop branch.
        devservice::Fault fault = answerWith("POST", kResendPath,
                                             status == 204 ? devservice::Reply::empty(204)
                                                           : devservice::Reply::error(status, detail, QStringLiteral("slow_down")));
        fault.delayMs = 150;
        if (drop) {
            fault.reply.reset();
            fault.drop = true;
            fault.count = 2; // the network layer resends once on a closed connection
        }
        h.control().injectFault(fault);
        h.click(QStringLiteral("resendButton"));
        QTRY_VERIFY(h.shown(QStringLiteral("resendProgress")));
        QTRY_VERIFY(h.shown(QStringLiteral("resendButton")));
        // The check asks for at least one request, since a dropped connection leads to a resend
        // and the journal may then hold two. The first one is enough to verify the address.
        QVERIFY(!h.requests("POST", kResendPath).isEmpty());
        QCOMPARE(QJsonDocument::fromJson(h.requests("POST", kResendPath).first().body).object().value(QStringLiteral("email")).toString(),
                 QStringLiteral("ada+cc@corvidhall.test"));
        QCOMPARE(h.shown(QStringLiteral("resendSuccess")), !success.isEmpty());
        // The property is read from the item whether it is shown or not, so an empty expectation
        // also proves that no stale text waits in a hidden line.
        QCOMPARE(h.property(QStringLiteral("resendSuccess"), "text").toString(), success);
        QCOMPARE(h.shown(QStringLiteral("resendError")), !error.isEmpty());
        if (error == QLatin1String("*"))
            QVERIFY(!h.text(QStringLiteral("resendError")).trimmed().isEmpty());
        else
            QCOMPARE(h.property(QStringLiteral("resendError"), "text").toString(), error);
        QVERIFY(h.enabled(QStringLiteral("resendButton")));
    }

    void verifyInboxWithoutAnAddressCannotResend()
    {
        AuthScreenHarness h(QStringLiteral("/verify-inbox"));
        QVERIFY(h.ready);
        QCOMPARE(h.text(QStringLiteral("verifyInboxText")),
                 QStringLiteral("We've sent a verification link to your email address."));
        QVERIFY(!h.enabled(QStringLiteral("resendButton")));
        // The click goes to a disabled button on purpose: the missing address must stop the
        // request as well as change the look of the button.
        h.click(QStringLiteral("resendButton"));
        QTest::qWait(50);
        QCOMPARE(h.requests("POST", kResendPath).size(), 0);
    }

    void verifyInboxMovesOnOnceVerified_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("after");
        QTest::newRow("verified") << "/verify-inbox?email=a%40b.c&verified=true" << "/login?verified=true";
        // Only the literal value true moves the page on. With 1 the expected location equals the
        // starting one, query included.
        QTest::newRow("verified is 1") << "/verify-inbox?email=a%40b.c&verified=1" << "/verify-inbox?email=a%40b.c&verified=1";
    }
    void verifyInboxMovesOnOnceVerified()
    {
        QFETCH(QString, location);
        QFETCH(QString, after);
        AuthScreenHarness h(location);
        QVERIFY(h.ready);
        QTRY_COMPARE(h.router->location(), after);
        // In the row that stays, the polling comparison succeeds at once and would miss a later
        // move. Looking again after a pause catches it, and in the other row it shows that no
        // further redirect follows.
        QTest::qWait(100);
        QCOMPARE(h.router->location(), after);
        if (after.startsWith(QLatin1String("/login"))) {
            QTRY_VERIFY(h.shown(QStringLiteral("verifiedLine")));
            QTRY_COMPARE(h.snackBarText(), QStringLiteral("Email verified!"));
        }
    }

    void verifyEmailShowsTheOutcomeOfTheLink_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // An invalid QColor() means that the row does not check the colour. The numbers in the
        // valid ones are read as red, green and blue, and this constructor makes the colour
        // opaque.
        QTest::addColumn<QColor>("titleColor");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        QTest::newRow("success") << "?status=success" << "Email Verified!"
                                 << "Your account has been verified. You can now log in." << QColor(0x00E676)
                                 << "goToLogin" << "/login?verified=true";
        QTest::newRow("error without message") << "?status=error" << "Verification Failed"
                                               << "An error occurred during verification." << QColor(0xED4245)
                                               << "requestNewLink" << "/verify-inbox";
        // The message of the link is decoded, %20 to a blank, and takes the place of the general
        // error text.
        QTest::newRow("error with message") << "?status=error&message=Link%20expired" << "Verification Failed"
                                            << "Link expired" << QColor(0xED4245) << "backToLogin" << "/login";
        QTest::newRow("no query") << "" << "Invalid Link"
                                  << "This verification link is not valid. Please request a new one." << QColor()
                                  << "requestNewLink" << "/verify-inbox";
        // An unknown status is treated like a missing one. The failure rows show the same two
        // buttons, and the rows take turns in which one they click, so both targets are covered.
        QTest::newRow("other status") << "?status=pending" << "Invalid Link"
                                      << "This verification link is not valid. Please request a new one." << QColor()
                                      << "backToLogin" << "/login";
    }
    void verifyEmailShowsTheOutcomeOfTheLink()
    {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QColor, titleColor);
        QFETCH(QString, button);
        QFETCH(QString, target);
        AuthScreenHarness h(QStringLiteral("/verify-email") + query);
        QVERIFY(h.ready);
        QVERIFY(h.shown(QStringLiteral("verifyEmailScreen")));
        QCOMPARE(h.text(QStringLiteral("verifyTitle")), title);
        QCOMPARE(h.text(QStringLiteral("verifyText")), text);
        if (titleColor.isValid())
            QCOMPARE(h.property(QStringLiteral("verifyTitle"), "color").value<QColor>(), titleColor);
        // Success is derived from the expected title. It decides which buttons must be there: the
        // login button alone, or the two ways back after a failure.
        const bool success = title == QLatin1String("Email Verified!");
        QCOMPARE(h.shown(QStringLiteral("goToLogin")), success);
        QCOMPARE(h.shown(QStringLiteral("requestNewLink")), !success);
        QCOMPARE(h.shown(QStringLiteral("backToLogin")), !success);
        h.click(button);
        QTRY_COMPARE(h.router->location(), target);
        if (success)
            QTRY_COMPARE(h.snackBarText(), QStringLiteral("Email verified!"));
    }
};

// The macro supplies main() and runs the private slots. The slots are found through the
// meta-object, and because the class is declared in a .cpp file the generated .moc has to be
// included here.
QTEST_MAIN(RecoveryScreensTest)
#include "RecoveryScreensTest.moc"
