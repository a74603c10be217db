#include "core/api/real/RealAdminApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealAdminApi::RealAdminApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

} // namespace ch
