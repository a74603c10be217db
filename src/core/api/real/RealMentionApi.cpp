#include "core/api/real/RealMentionApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealMentionApi::RealMentionApi(GuardedHttpClient cs, GuardedHttpClient global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

} // namespace ch
