#include "core/api/real/RealSoundboardApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealSoundboardApi::RealSoundboardApi(GuardedHttpClient cs, GuardedHttpClient global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

} // namespace ch
