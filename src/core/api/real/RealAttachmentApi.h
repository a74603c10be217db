#pragma once

#include "core/api/AttachmentApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealAttachmentApi final : public AttachmentApi {
public:
    RealAttachmentApi(std::shared_ptr<HttpClient> cs, std::shared_ptr<HttpClient> global);

private:
    std::shared_ptr<HttpClient> cs_;
    std::shared_ptr<HttpClient> global_;
};

} // namespace ch
