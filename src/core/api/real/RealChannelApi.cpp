#include "core/api/real/RealChannelApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealChannelApi::RealChannelApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

} // namespace ch
