/*
 * Checks the entries of the registration form and rates passwords on two separate scales. The
 * validators test from the most basic failure up and return at the first one, so a result carries
 * a single message. Both ratings count character kinds through characterKinds() and points(), but
 * differ in their length steps, in what counts as another character and in their thresholds.
 */
#include "shared/utils/PasswordRules.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace ch {

QString ValidationResult::toString() const
{
    if (isValid)
        return QStringLiteral("ValidationResult.valid()");
    return QStringLiteral("ValidationResult.invalid(message: %1, code: %2)")
        .arg(message.value_or(QStringLiteral("null")), code.value_or(QStringLiteral("null")));
}

QString passwordStrengthName(PasswordStrength strength)
{
    switch (strength) {
    case PasswordStrength::Weak:
        return QCoreApplication::translate("PasswordStrength", "Weak");
    case PasswordStrength::Fair:
        return QCoreApplication::translate("PasswordStrength", "Fair");
    case PasswordStrength::Good:
        return QCoreApplication::translate("PasswordStrength", "Good");
    case PasswordStrength::Strong:
        return QCoreApplication::translate("PasswordStrength", "Strong");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QCoreApplication::translate("PasswordStrength", "Weak");
}

namespace {

// Which kinds of character a password holds; `isOther` decides what counts beyond the three
// ASCII classes.
struct CharacterKinds {
    bool upper = false, lower = false, digit = false, other = false;
};

// Flags are only ever set, so one character of a kind is enough and repeats add nothing. isOther
// is asked solely about characters outside the three ASCII classes.
template<typename IsOther>
CharacterKinds characterKinds(const QString& password, IsOther isOther)
{
    CharacterKinds kinds;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        const bool upper = u >= u'A' && u <= u'Z', lower = u >= u'a' && u <= u'z', digit = u >= u'0' && u <= u'9';
        kinds.upper = kinds.upper || upper;
        kinds.lower = kinds.lower || lower;
        kinds.digit = kinds.digit || digit;
        kinds.other = kinds.other || (!upper && !lower && !digit && isOther(c));
    }
    return kinds;
}

int points(const CharacterKinds& kinds)
{
    return int(kinds.upper) + int(kinds.lower) + int(kinds.digit) + int(kinds.other);
}

} // namespace

// Example: "Abcdef12" has 8 units, giving 1 length point, plus upper, lower and digit, so 4 / 6 =
// 0.667, which passwordStrengthLevel() calls Strong.
double passwordStrengthScore(const QString& password)
{
    if (password.isEmpty())
        return 0;
    const int lengthPoints = int(password.size() >= 8) + int(password.size() >= 12);
    return (lengthPoints + points(characterKinds(password, [](QChar) { return true; }))) / 6.0;
}

// The limits sit just below the fractions they split: 2 / 6 = 0.333 already exceeds 0.33 and 4 / 6
// = 0.667 exceeds 0.66. Rounding them up to 0.34 or 0.67 would move those scores down a level.
// Good is not returned on this scale.
PasswordStrength passwordStrengthLevel(double score)
{
    if (score <= 0.33)
        return PasswordStrength::Weak;
    if (score <= 0.66)
        return PasswordStrength::Fair;
    return PasswordStrength::Strong;
}

namespace RegisterValidator {

ValidationResult validateDisplayName(const QString& name)
{
    // Tested before the length so that an empty name gets its own code; lengths 2 and 32 both
    // pass.
    if (name.isEmpty())
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Display name is required"), QStringLiteral("display_name_required"));
    if (name.size() < 2)
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Display name must be at least 2 characters"),
                                         QStringLiteral("display_name_too_short"));
    if (name.size() > 32)
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Display name must be at most 32 characters"),
                                         QStringLiteral("display_name_too_long"));
    return ValidationResult::valid();
}

// The dotted group may repeat zero times, so a host of a single label passes. The anchors make a
// trailing newline or a surrounding blank fail.
ValidationResult validateEmail(const QString& address)
{
    // The local part, one at sign, then dot-separated labels of 1 to 63 letters, digits and
    // hyphens that neither start nor end with a hyphen.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
        "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*\\z"));
    if (address.isEmpty())
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Email is required"), QStringLiteral("email_required"));
    if (!pattern.match(address).hasMatch())
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Please enter a valid email address"),
                                         QStringLiteral("invalid_email_format"));
    return ValidationResult::valid();
}

ValidationResult validatePassword(const QString& password)
{
    if (password.isEmpty())
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Password is required"), QStringLiteral("password_required"));
    if (password.size() < 8)
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Password must be at least 8 characters"),
                                         QStringLiteral("password_too_short"));
    if (password.size() > 128)
        return ValidationResult::invalid(QCoreApplication::translate("RegisterValidator", "Password must be at most 128 characters"),
                                         QStringLiteral("password_too_long"));
    return ValidationResult::valid();
}

// A mismatch carries no code, so the result is built directly instead of through invalid(), which
// takes one. Two empty texts match; emptiness is left to validatePassword().
ValidationResult validateConfirmation(const QString& password, const QString& confirmation)
{
    if (confirmation != password)
        return {false, QCoreApplication::translate("RegisterValidator", "Passwords do not match"), std::nullopt};
    return ValidationResult::valid();
}

// Scores 0 to 7: up to 3 for length and up to 4 for kinds. "Abcdef12" gets 1 + 3 = 4, which is
// Fair here although the settings meter calls it Strong.
PasswordStrength checkPasswordStrength(const QString& password)
{
    if (password.isEmpty())
        return PasswordStrength::Weak;
    const qsizetype length = password.size();
    int score = length < 8 ? 0 : length < 12 ? 1 : length < 16 ? 2 : 3;

    static const QString specials = QStringLiteral("!@#$%^&*(),.?\":{}|<>");
    // Only the listed signs count as other, so an underscore or an accented letter adds nothing
    // here.
    score += points(characterKinds(password, [](QChar c) { return specials.contains(c); }));

    if (score >= 6)
        return PasswordStrength::Strong;
    if (score == 5)
        return PasswordStrength::Good;
    if (score >= 3)
        return PasswordStrength::Fair;
    return PasswordStrength::Weak;
}

} // namespace RegisterValidator
} // namespace ch
