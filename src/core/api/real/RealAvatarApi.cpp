#include "core/api/real/RealAvatarApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealAvatarApi::RealAvatarApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

} // namespace ch
