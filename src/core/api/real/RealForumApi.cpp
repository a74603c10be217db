#include "core/api/real/RealForumApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealForumApi::RealForumApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

} // namespace ch
