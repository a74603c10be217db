#pragma once

#include "core/api/FriendApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealFriendApi final : public FriendApi {
public:
    RealFriendApi(GuardedHttpClient global);

private:
    GuardedHttpClient global_;
};

} // namespace ch
