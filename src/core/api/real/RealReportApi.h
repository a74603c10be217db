#pragma once

#include "core/api/ReportApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealReportApi final : public ReportApi {
public:
    RealReportApi(GuardedHttpClient global);

private:
    GuardedHttpClient global_;
};

} // namespace ch
