#pragma once

#include "core/api/ServerApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealServerApi final : public ServerApi {
public:
    RealServerApi(GuardedHttpClient global, GuardedHttpClient cs, BaseUrlResolver resolver);

private:
    GuardedHttpClient global_;
    GuardedHttpClient cs_;
    BaseUrlResolver resolver_;
};

} // namespace ch
