#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ch {

// A failure that carries a text meant for the user (the REST error type derives from it).
// errorTextFor shows userMessage(), trimmed, wherever a failure reaches a snack bar or an
// error line.
class UserFacingError : public std::exception {
public:
    virtual QString userMessage() const = 0;
};

// Turns a failure of another type (for example a transport failure of the HTTP client) into a
// user-facing one. Returns a null exception_ptr when it does not know the failure. A conversion
// may throw; callers treat that as "not converted".
using UserFacingConversion = std::function<std::exception_ptr(const std::exception_ptr&)>;

namespace detail {

struct UserFacingConversions {
    std::mutex mutex;
    std::vector<UserFacingConversion> list;
};

inline UserFacingConversions& userFacingConversions()
{
    static UserFacingConversions conversions;
    return conversions;
}

} // namespace detail

// Registers a conversion for the life of the process (the REST layer registers its transport
// failures at start-up). Conversions are tried in the order they were registered.
inline void registerUserFacingConversion(UserFacingConversion conversion)
{
    auto& conversions = detail::userFacingConversions();
    const std::lock_guard lock(conversions.mutex);
    conversions.list.push_back(std::move(conversion));
}

// The registered conversions, for callers that convert failures themselves.
inline std::vector<UserFacingConversion> userFacingConversions()
{
    auto& conversions = detail::userFacingConversions();
    const std::lock_guard lock(conversions.mutex);
    return conversions.list;
}

} // namespace ch
