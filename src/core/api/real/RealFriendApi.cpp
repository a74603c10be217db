#include "core/api/real/RealFriendApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealFriendApi::RealFriendApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

} // namespace ch
