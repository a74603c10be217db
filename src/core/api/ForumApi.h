#pragma once

#include <QCoroTask>

namespace ch {

// The forum area of the REST client.
class ForumApi {
public:
    virtual ~ForumApi() = default;
};

} // namespace ch
