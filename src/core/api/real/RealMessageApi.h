#pragma once

#include "core/api/MessageApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealMessageApi final : public MessageApi {
public:
    RealMessageApi(GuardedHttpClient cs);

private:
    GuardedHttpClient cs_;
};

} // namespace ch
