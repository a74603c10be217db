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

} // namespace ch
