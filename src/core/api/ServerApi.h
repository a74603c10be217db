#pragma once

#include <QCoroTask>

namespace ch {

// The server area of the REST client.
class ServerApi {
public:
    virtual ~ServerApi() = default;
};

} // namespace ch
