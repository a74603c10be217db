#include "core/api/real/RealDmApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealDmApi::RealDmApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

} // namespace ch
