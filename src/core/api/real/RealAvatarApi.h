#pragma once

#include "core/api/AvatarApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealAvatarApi final : public AvatarApi {
public:
    RealAvatarApi(GuardedHttpClient global);

private:
    GuardedHttpClient global_;
};

} // namespace ch
