#include "core/api/real/RealAuthApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealAuthApi::RealAuthApi(std::shared_ptr<HttpClient> global, std::shared_ptr<HttpClient> bareGlobal)
    : global_(std::move(global)), bareGlobal_(std::move(bareGlobal))
{
}

} // namespace ch
