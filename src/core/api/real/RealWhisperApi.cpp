#include "core/api/real/RealWhisperApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealWhisperApi::RealWhisperApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

} // namespace ch
