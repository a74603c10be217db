#pragma once

#include "core/api/ChannelApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealChannelApi final : public ChannelApi {
public:
    RealChannelApi(GuardedHttpClient cs);

private:
    GuardedHttpClient cs_;
};

} // namespace ch
