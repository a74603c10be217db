#include "core/api/real/RealServerApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealServerApi::RealServerApi(GuardedHttpClient global, GuardedHttpClient cs, BaseUrlResolver resolver)
    : global_(std::move(global)), cs_(std::move(cs)), resolver_(std::move(resolver))
{
}

} // namespace ch
