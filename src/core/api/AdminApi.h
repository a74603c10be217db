#pragma once

#include <QCoroTask>

namespace ch {

// The admin area of the REST client.
class AdminApi {
public:
    virtual ~AdminApi() = default;
};

} // namespace ch
