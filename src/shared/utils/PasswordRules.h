#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace ch {

// The outcome of one entry rule of the registration form.
struct ValidationResult {
    bool isValid = true;
    std::optional<QString> message;
    std::optional<QString> code;

    static ValidationResult valid() { return {}; }
    static ValidationResult invalid(QString message, QString code)
    {
        return {false, std::move(message), std::move(code)};
    }

    // "ValidationResult.valid()" or "ValidationResult.invalid(message: …, code: …)".
    QString toString() const;
    bool operator==(const ValidationResult&) const = default;
};

// How hard a password looks, weakest first.
class PasswordStrengthNs {
    Q_GADGET
public:
    enum class PasswordStrength { Weak, Fair, Good, Strong };
    Q_ENUM(PasswordStrength)
};
using PasswordStrength = PasswordStrengthNs::PasswordStrength;

// "Weak", "Fair", "Good" or "Strong".
QString passwordStrengthName(PasswordStrength strength);

// The entry rules of the registration form. Lengths count UTF-16 code units of the text as typed
// (not trimmed), so a character outside the Basic Multilingual Plane counts two.
namespace RegisterValidator {

ValidationResult validateDisplayName(const QString& name);
// The e-mail pattern of the HTML standard, matched case-sensitively against the whole text.
ValidationResult validateEmail(const QString& address);
ValidationResult validatePassword(const QString& password);
// "Passwords do not match" unless the confirmation equals the password exactly.
ValidationResult validateConfirmation(const QString& password, const QString& confirmation);
PasswordStrength checkPasswordStrength(const QString& password);

} // namespace RegisterValidator

// The password meter of the account settings: one point each for a length of at least 8, a
// length of at least 12, an ASCII upper-case letter, an ASCII lower-case letter, an ASCII digit
// and any other character (accented letters count as other); the strength is points / 6. It
// only informs and blocks nothing.
double passwordStrengthScore(const QString& password);
// The meter's level for a score: at most 0.33 Weak, at most 0.66 Fair, above Strong (so 0–1
// points are Weak, 2–3 Fair, 4–6 Strong).
PasswordStrength passwordStrengthLevel(double score);

} // namespace ch
