#pragma once

#include <QCoroTask>

namespace ch {

// The whisper area of the REST client.
class WhisperApi {
public:
    virtual ~WhisperApi() = default;
};

} // namespace ch
