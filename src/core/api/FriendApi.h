#pragma once

#include <QCoroTask>

namespace ch {

// The friend area of the REST client.
class FriendApi {
public:
    virtual ~FriendApi() = default;
};

} // namespace ch
