#pragma once

#include <QCoroTask>

namespace ch {

// The auth area of the REST client.
class AuthApi {
public:
    virtual ~AuthApi() = default;
};

} // namespace ch
