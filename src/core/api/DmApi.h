#pragma once

#include <QCoroTask>

namespace ch {

// The dm area of the REST client.
class DmApi {
public:
    virtual ~DmApi() = default;
};

} // namespace ch
