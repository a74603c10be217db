/*
 * Finds the text for a failure by rethrowing it and looking at the type that is caught. A failure
 * that is not a UserFacingError goes through the registered conversions in order, until one gives
 * a result that is. All failing paths end in fallbackOr().
 */
#include "core/ui/ErrorText.h"

#include <QCoreApplication>

#include <optional>

namespace ch {

namespace {

QString fallbackOr(const QString& fallback) noexcept
{
    try {
        // Making the default text can itself throw; then the fallback goes back as it is, even
        // when empty.
        return fallback.isEmpty() ? defaultErrorText() : fallback;
    } catch (...) {
        return fallback;
    }
}

// The user text of `error` when it is a UserFacingError; nothing for any other failure.
std::optional<QString> userText(const std::exception_ptr& error, const QString& fallback)
{
    try {
        std::rethrow_exception(error);
    } catch (const UserFacingError& userFacing) {
        return errorTextFor(userFacing, fallback);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString defaultErrorText()
{
    return QCoreApplication::translate("ErrorText", "Something unexpected happened — please try again");
}

QString errorTextFor(const UserFacingError& error, const QString& fallback) noexcept
{
    try {
        const QString message = error.userMessage().trimmed();
        return message.isEmpty() ? fallbackOr(fallback) : message;
    } catch (...) {
        return fallbackOr(fallback);
    }
}

QString errorTextFor(const std::exception_ptr& error, const QString& fallback) noexcept
{
    // Rethrowing a null pointer is undefined, so null has to leave before userText() is reached;
    // converted pointers get the same check below.
    if (!error)
        return fallbackOr(fallback);
    try {
        if (auto text = userText(error, fallback))
            return *text;
        for (const auto& convert : userFacingConversions()) {
            std::exception_ptr converted;
            try {
                converted = convert ? convert(error) : std::exception_ptr();
            } catch (...) {
                // A conversion that fails (for example on a malformed error body) leaves the
                // failure unconverted.
                continue;
            }
            if (!converted)
                continue;
            // A conversion to something other than a UserFacingError does not end the search; the
            // next one gets the original failure.
            if (auto text = userText(converted, fallback))
                return *text;
        }
    } catch (...) {
    }
    return fallbackOr(fallback);
}

} // namespace ch
