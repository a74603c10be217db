#include "core/api/real/RealSessionApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealSessionApi::RealSessionApi(std::shared_ptr<HttpClient> client)
    : client_(std::move(client))
{
}

} // namespace ch
