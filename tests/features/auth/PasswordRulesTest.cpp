// The entry rules of the registration form, the password strength and the small texts of the
// sign-in pages, as tables of cases.
#include <QtTest>

#include "shared/utils/PasswordRules.h"
#include "features/auth/SignInHelpers.h"

using namespace ch;

// Checks plain functions that take text or a number and return a result, so no page, service or
// waiting is involved. Most tests pair a table of cases with one short function that makes the
// call. The validators return a ValidationResult whose message and code are optional; the tests
// read a missing one as an empty string, so an empty message column stands for a valid entry. The
// tables mainly cover both sides of each limit and the characters on which two similar rules
// differ.
class PasswordRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Both limits are inclusive: 2 and 32 pass, 1 and 33 fail. Length is counted in UTF-16 units
    // and nothing is trimmed, so blanks count.
    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "" << "Display name is required" << "display_name_required";
        QTest::newRow("one character") << "A" << "Display name must be at least 2 characters" << "display_name_too_short";
        QTest::newRow("two characters") << "Ab" << "" << "";
        QTest::newRow("one letter between blanks counts three") << " A " << "" << "";
        QTest::newRow("32 characters") << QString(32, u'x') << "" << "";
        QTest::newRow("33 characters") << QString(33, u'x') << "Display name must be at most 32 characters"
                                       << "display_name_too_long";
        // A character outside the Basic Multilingual Plane is two UTF-16 units.
        QTest::newRow("one emoji counts two") << QStringLiteral("\U0001F426") << "" << "";
        // 16 x 2 + 1 = 33 units, one over the limit, although a reader sees only 17 characters.
        QTest::newRow("16 emoji plus one letter is 33 units")
            << QString(QStringLiteral("\U0001F426")).repeated(16) + u'a' << "Display name must be at most 32 characters"
            << "display_name_too_long";
    }
    void displayName()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, code);
        const ValidationResult result = RegisterValidator::validateDisplayName(name);
        // The expected validity is derived from the message column: a result is valid exactly when
        // the row expects no message.
        QCOMPARE(result.isValid, message.isEmpty());
        QCOMPARE(result.message.value_or(QString()), message);
        QCOMPARE(result.code.value_or(QString()), code);
    }

    // The rule covers the shape of an address, not whether it can receive mail. A domain without a
    // dot passes, and each label after the at sign is checked for its length and its hyphens.
    void email_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Email is required";
        QTest::newRow("plain") << "ada@example.com" << "";
        QTest::newRow("no dot after the at sign") << "ada@localhost" << "";
        QTest::newRow("every special of the local part") << "a.!#$%&'*+/=?^_`{|}~-z@example.org" << "";
        QTest::newRow("hyphen inside a label") << "ada@mail-host.example" << "";
        // The validator does not trim, so a caller that wants to allow surrounding blanks must
        // remove them first.
        QTest::newRow("leading blank") << " ada@example.com" << "Please enter a valid email address";
        QTest::newRow("trailing blank") << "ada@example.com " << "Please enter a valid email address";
        QTest::newRow("no at sign") << "ada.example.com" << "Please enter a valid email address";
        QTest::newRow("two at signs") << "ada@b@example.com" << "Please enter a valid email address";
        QTest::newRow("label starts with hyphen") << "ada@-example.com" << "Please enter a valid email address";
        QTest::newRow("label ends with hyphen") << "ada@example-.com" << "Please enter a valid email address";
        QTest::newRow("empty label") << "ada@example..com" << "Please enter a valid email address";
        QTest::newRow("trailing dot") << "ada@example.com." << "Please enter a valid email address";
        // 63 characters is the longest label that DNS allows; the next row is one longer and
        // fails.
        QTest::newRow("label of 63") << "ada@" + QString(63, u'a') + ".com" << "";
        QTest::newRow("label of 64") << "ada@" + QString(64, u'a') + ".com" << "Please enter a valid email address";
        QTest::newRow("non-ASCII letter") << QStringLiteral("jörg@example.com") << "Please enter a valid email address";
        // Each of the two lines would pass on its own, so this fails only if the whole text is
        // matched and not just one line of it.
        QTest::newRow("line break") << "ada@example.com\nx@y" << "Please enter a valid email address";
    }
    void email()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        const ValidationResult result = RegisterValidator::validateEmail(address);
        QCOMPARE(result.message.value_or(QString()), message);
        // The code follows from the other two columns: none for a valid address, email_required
        // for an empty one and invalid_email_format for the remaining failures.
        QCOMPARE(result.code.value_or(QString()),
                 message.isEmpty()          ? QString()
                 : address.isEmpty()        ? QStringLiteral("email_required")
                                            : QStringLiteral("invalid_email_format"));
    }

    // Only the length decides, from 8 to 128 inclusive. Eight blanks pass, which agrees with a
    // sign-in page that sends passwords untrimmed.
    void password_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Password is required";
        QTest::newRow("seven") << "abcdefg" << "Password must be at least 8 characters";
        QTest::newRow("eight") << "abcdefgh" << "";
        QTest::newRow("eight blanks") << "        " << "";
        QTest::newRow("128") << QString(128, u'p') << "";
        QTest::newRow("129") << QString(129, u'p') << "Password must be at most 128 characters";
    }
    void password()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        QCOMPARE(RegisterValidator::validatePassword(password).message.value_or(QString()), message);
    }

    // The two entries must be equal character for character, including case and blanks. Two empty
    // entries match; reporting a missing password is the job of validatePassword.
    void confirmation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal") << "secret-pass" << "secret-pass" << true;
        QTest::newRow("trailing blank") << "secret-pass" << "secret-pass " << false;
        QTest::newRow("case differs") << "secret-pass" << "Secret-pass" << false;
        QTest::newRow("both empty") << "" << "" << true;
    }
    void confirmation()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, matches);
        const ValidationResult result = RegisterValidator::validateConfirmation(password, confirmation);
        QCOMPARE(result.isValid, matches);
        QCOMPARE(result.message.value_or(QString()), matches ? QString() : QStringLiteral("Passwords do not match"));
    }

    // Each row name shows the sum: points for length plus points for character classes. Length
    // gives 1 from 8 characters, 2 from 12 and 3 from 16; lower case, upper case, digits and
    // specials give 1 each. Up to 2 is weak, 3 and 4 are fair, 5 is good, 6 and more are strong.
    void strength_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("strength");
        const int weak = int(PasswordStrength::Weak), fair = int(PasswordStrength::Fair),
                  good = int(PasswordStrength::Good), strong = int(PasswordStrength::Strong);
        QTest::newRow("empty") << "" << weak;
        QTest::newRow("short lower only: 0 + 1") << "abc" << weak;
        QTest::newRow("short lower and digit: 0 + 2") << "abc1" << weak;
        QTest::newRow("8 lower and digits: 1 + 2") << "abcd1234" << fair;
        QTest::newRow("12 lower: 2 + 1") << "abcdefghijkl" << fair;
        QTest::newRow("16 lower and digits: 3 + 2") << "abcdefgh12345678" << good;
        QTest::newRow("13 of all four classes: 2 + 4") << "Abcdefgh123!x" << strong;
        // All four classes give 4 points, but with fewer than 8 characters there are none for
        // length, so the result is no better than fair.
        QTest::newRow("7 of all four classes: 0 + 4") << "Ab1!xyz" << fair;
        QTest::newRow("16 of all four classes: 3 + 4") << "Abcdefgh1234567!" << strong;
        QTest::newRow("11 upper lower digit: 1 + 3") << "Abcdefgh123" << fair;
        QTest::newRow("12 upper lower digit: 2 + 3") << "Abcdefgh1234" << good;
        QTest::newRow("at sign counts as special") << "abcdefgh@" << fair;
        // Ten characters give 1 for length, and all four classes add 4. The sum of 5 is good;
        // without the quote as a special it would be 4 and fair.
        QTest::newRow("double quote counts as special") << "Abcdefgh1\"" << good;
        // Only the 20 listed characters count: neither a hyphen nor a blank nor a non-ASCII letter.
        QTest::newRow("hyphen is no special") << "abcdefgh-" << weak;
        QTest::newRow("blank is no special") << "abcdefg h" << weak;
        // Eight characters give the 1 point for length and no class point at all, because only
        // ASCII letters count as lower or upper case.
        QTest::newRow("umlaut is no letter class") << QStringLiteral("ÄÖÜäöüßé") << weak;
    }
    void strength()
    {
        QFETCH(QString, password);
        QFETCH(int, strength);
        QCOMPARE(int(RegisterValidator::checkPasswordStrength(password)), strength);
    }

    // The account settings' meter: six points, three levels.
    void settingsMeter_data()
    {
        // This scale differs from checkPasswordStrength. It has no level "good", and it is more
        // generous: eight lower-case letters score 2 and are already fair here but weak there. In
        // these rows 2 and 3 points are fair, 4 and 6 strong.
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("level");
        const int weak = int(PasswordStrength::Weak), fair = int(PasswordStrength::Fair), strong = int(PasswordStrength::Strong);
        QTest::newRow("empty") << "" << 0 << weak;
        QTest::newRow("seven lower") << "abcdefg" << 1 << weak;
        QTest::newRow("eight lower") << "abcdefgh" << 2 << fair;
        QTest::newRow("eight mixed with digit") << "Abcdefg1" << 4 << strong;
        // Two points for length, at 8 and at 12 characters, and one for each of the four classes
        // make the full six.
        QTest::newRow("twelve of all kinds") << "Abcdefgh12!x" << 6 << strong;
        // One point for lower case and one for the hyphen. Here whatever is not an ASCII letter or
        // digit counts as other, while the registration rule has a fixed list without the hyphen.
        QTest::newRow("hyphen counts as other") << "abc-" << 2 << fair;
        QTest::newRow("accented letters count as other") << QStringLiteral("éé") << 1 << weak;
        QTest::newRow("blank counts as other") << "ab c" << 2 << fair;
        QTest::newRow("three points") << "abcdefg1" << 3 << fair;
    }
    void settingsMeter()
    {
        QFETCH(QString, password);
        QFETCH(int, points);
        QFETCH(int, level);
        const double score = passwordStrengthScore(password);
        // The score is a fraction of the full six points, for example 2/6 for eight lower-case
        // letters. Rounding after the multiplication removes the floating-point error, so whole
        // points can be compared.
        QCOMPARE(qRound(score * 6), points);
        QCOMPARE(int(passwordStrengthLevel(score)), level);
    }

    void everySpecialCharacterCounts()
    {
        // Eight lower-case letters score 1 + 1 = 2 (weak); one listed special lifts them to fair.
        const QString specials = QStringLiteral("!#$%^&*(),.?:{}|<>@\"");
        // Guards the list itself: a character lost while editing it would otherwise just go
        // untested.
        QCOMPARE(specials.size(), 20);
        // Nine characters give 1 for length, 1 for lower case and 1 for the special, so the sum is
        // 3. The failure message names the character that did not count.
        for (const QChar c : specials)
            QVERIFY2(RegisterValidator::checkPasswordStrength(QStringLiteral("abcdefgh") + c) == PasswordStrength::Fair,
                     qPrintable(QString(c)));
        // The counterpart: characters that are easily taken for specials but are not listed leave
        // the sum at 2.
        for (const QChar c : QStringLiteral("-_+=~`'/\\;[]"))
            QVERIFY2(RegisterValidator::checkPasswordStrength(QStringLiteral("abcdefgh") + c) == PasswordStrength::Weak,
                     qPrintable(QString(c)));
    }

    void resultText()
    {
        QCOMPARE(ValidationResult::valid().toString(), QStringLiteral("ValidationResult.valid()"));
        // A null string is treated like an empty one and gives the message for a missing address.
        QCOMPARE(RegisterValidator::validateEmail(QString()).toString(),
                 QStringLiteral("ValidationResult.invalid(message: Email is required, code: email_required)"));
        QCOMPARE(passwordStrengthName(PasswordStrength::Good), QStringLiteral("Good"));
    }

    // The time is given in milliseconds and cut to whole seconds. A time already past reads as
    // zero, and the minutes appear only from 60 seconds on.
    void countdown_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("passed") << qint64(-1) << "0 seconds";
        QTest::newRow("zero") << qint64(0) << "0 seconds";
        // Cut, not rounded: rounding would give 60 and jump to the minutes form too early.
        QTest::newRow("59.9 s is cut") << qint64(59900) << "59 seconds";
        QTest::newRow("one minute") << qint64(60000) << "1 minutes 0 seconds";
        QTest::newRow("90 s") << qint64(90000) << "1 minutes 30 seconds";
        QTest::newRow("2 min 5 s") << qint64(125000) << "2 minutes 5 seconds";
        // Minutes are not carried over into hours, so a long limit simply shows a large number of
        // minutes.
        QTest::newRow("one hour") << qint64(3600000) << "60 minutes 0 seconds";
    }
    void countdown()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(QString, text);
        QCOMPARE(auth::formatRemainingTime(remainingMs), text);
    }

    // The address is percent-encoded as a query value. Letters, digits and the marks in the third
    // row stay as they are; the other characters in these rows are encoded.
    void verifyInboxLocation_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("location");
        QTest::newRow("plain") << "ada@example.com" << "/verify-inbox?email=ada%40example.com";
        // Left bare, the ampersand would end the email parameter and cut the address short at a+b.
        QTest::newRow("plus and ampersand") << "a+b&c@x.y" << "/verify-inbox?email=a%2Bb%26c%40x.y";
        QTest::newRow("kept marks") << "a!~*'()-_.z@x" << "/verify-inbox?email=a!~*'()-_.z%40x";
        // The blank becomes %20 and not a plus. The hash must be encoded too, since it would
        // otherwise begin the fragment of the location.
        QTest::newRow("blank and hash") << "a b#@x" << "/verify-inbox?email=a%20b%23%40x";
    }
    void verifyInboxLocation()
    {
        QFETCH(QString, email);
        QFETCH(QString, location);
        QCOMPARE(auth::verifyInboxLocation(email), location);
    }

    // Removes the first "Exception: " wherever it stands, not just at the start: "Error Exception:
    // x" turns into "Error x". A second one stays.
    void exceptionPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prefix") << "Exception: Too many requests" << "Too many requests";
        QTest::newRow("only the first") << "Exception: Exception: x" << "Exception: x";
        QTest::newRow("inside") << "Error Exception: x" << "Error x";
        QTest::newRow("none") << "Mailbox full" << "Mailbox full";
    }
    void exceptionPrefix()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(auth::withoutExceptionPrefix(text), shown);
    }
};

// The APPLESS variant creates no application object. That suits these plain function calls; a case
// that needs an event loop or timers would not work here.
QTEST_APPLESS_MAIN(PasswordRulesTest)
#include "PasswordRulesTest.moc"
