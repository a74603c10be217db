#include "core/api/real/RealReportApi.h"

#include "core/api/ApiPath.h"

namespace ch {

RealReportApi::RealReportApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

} // namespace ch
