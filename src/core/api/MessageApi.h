#pragma once

#include <QCoroTask>

namespace ch {

// The message area of the REST client.
class MessageApi {
public:
    virtual ~MessageApi() = default;
};

} // namespace ch
