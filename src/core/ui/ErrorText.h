#pragma once

#include <QString>

#include <exception>
#include <type_traits>

#include "core/utils/UserFacingError.h"

namespace ch {

// "Something unexpected happened — please try again", in the current language.
QString defaultErrorText();

// The text that a snack bar or an error line shows for a failure:
// - a UserFacingError: its message without surrounding white space, or `fallback` when that is
//   empty;
// - a failure that a registered conversion turns into a UserFacingError: the same for the
//   converted failure;
// - anything else, a null pointer, or a conversion or message that itself fails: `fallback`.
// An empty `fallback` means defaultErrorText(). Never throws.
QString errorTextFor(const std::exception_ptr& error, const QString& fallback = {}) noexcept;

// The text of a UserFacingError under the rules above.
QString errorTextFor(const UserFacingError& error, const QString& fallback = {}) noexcept;

// The same for any other failure object. Pass the concrete type: a conversion only sees the
// static type of `error`, except that a UserFacingError is recognised through any base.
template<typename E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>
             && !std::is_base_of_v<UserFacingError, std::decay_t<E>>)
QString errorTextFor(const E& error, const QString& fallback = {}) noexcept
{
    if constexpr (std::is_polymorphic_v<E>) {
        if (const auto* userFacing = dynamic_cast<const UserFacingError*>(&error))
            return errorTextFor(*userFacing, fallback);
    }
    std::exception_ptr pointer;
    try {
        pointer = std::make_exception_ptr(error);
    } catch (...) {
    }
    return errorTextFor(pointer, fallback);
}

} // namespace ch
