#pragma once

#include "core/api/MentionApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealMentionApi final : public MentionApi {
public:
    RealMentionApi(GuardedHttpClient cs, GuardedHttpClient global);

private:
    GuardedHttpClient cs_;
    GuardedHttpClient global_;
};

} // namespace ch
