#pragma once

#include "core/api/SoundboardApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealSoundboardApi final : public SoundboardApi {
public:
    RealSoundboardApi(GuardedHttpClient cs, GuardedHttpClient global);

private:
    GuardedHttpClient cs_;
    GuardedHttpClient global_;
};

} // namespace ch
