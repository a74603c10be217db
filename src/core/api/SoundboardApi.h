#pragma once

#include <QCoroTask>

namespace ch {

// The soundboard area of the REST client.
class SoundboardApi {
public:
    virtual ~SoundboardApi() = default;
};

} // namespace ch
