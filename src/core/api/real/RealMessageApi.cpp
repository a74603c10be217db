#include "core/api/real/RealMessageApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealMessageApi::RealMessageApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

} // namespace ch
