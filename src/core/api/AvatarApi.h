#pragma once

#include <QCoroTask>

namespace ch {

// The avatar area of the REST client.
class AvatarApi {
public:
    virtual ~AvatarApi() = default;
};

} // namespace ch
