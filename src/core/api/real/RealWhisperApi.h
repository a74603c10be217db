#pragma once

#include "core/api/WhisperApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealWhisperApi final : public WhisperApi {
public:
    RealWhisperApi(GuardedHttpClient cs);

private:
    GuardedHttpClient cs_;
};

} // namespace ch
