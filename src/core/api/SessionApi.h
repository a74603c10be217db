#pragma once

#include <QCoroTask>

namespace ch {

// The session area of the REST client.
class SessionApi {
public:
    virtual ~SessionApi() = default;
};

} // namespace ch
