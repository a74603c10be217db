#pragma once

#include <QCoroTask>

namespace ch {

// The channel area of the REST client.
class ChannelApi {
public:
    virtual ~ChannelApi() = default;
};

} // namespace ch
