#pragma once

#include <QCoroTask>

namespace ch {

// The attachment area of the REST client.
class AttachmentApi {
public:
    virtual ~AttachmentApi() = default;
};

} // namespace ch
