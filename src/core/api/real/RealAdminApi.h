#pragma once

#include "core/api/AdminApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealAdminApi final : public AdminApi {
public:
    RealAdminApi(GuardedHttpClient global);

private:
    GuardedHttpClient global_;
};

} // namespace ch
