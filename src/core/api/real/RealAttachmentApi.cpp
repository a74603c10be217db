#include "core/api/real/RealAttachmentApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealAttachmentApi::RealAttachmentApi(std::shared_ptr<HttpClient> cs, std::shared_ptr<HttpClient> global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

} // namespace ch
