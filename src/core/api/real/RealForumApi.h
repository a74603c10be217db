#pragma once

#include "core/api/ForumApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealForumApi final : public ForumApi {
public:
    RealForumApi(GuardedHttpClient cs);

private:
    GuardedHttpClient cs_;
};

} // namespace ch
