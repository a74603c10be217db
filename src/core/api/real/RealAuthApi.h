#pragma once

#include "core/api/AuthApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealAuthApi final : public AuthApi {
public:
    RealAuthApi(std::shared_ptr<HttpClient> global, std::shared_ptr<HttpClient> bareGlobal);

private:
    std::shared_ptr<HttpClient> global_;
    std::shared_ptr<HttpClient> bareGlobal_;
};

} // namespace ch
