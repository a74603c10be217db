#pragma once

#include "core/api/DmApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealDmApi final : public DmApi {
public:
    RealDmApi(GuardedHttpClient global);

private:
    GuardedHttpClient global_;
};

} // namespace ch
