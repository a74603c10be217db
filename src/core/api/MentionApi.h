#pragma once

#include <QCoroTask>

namespace ch {

// The mention area of the REST client.
class MentionApi {
public:
    virtual ~MentionApi() = default;
};

} // namespace ch
