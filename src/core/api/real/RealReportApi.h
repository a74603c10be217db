#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/api/ReportApi.h"

namespace ch {

class RealReportApi final : public ReportApi {
public:
    explicit RealReportApi(GuardedHttpClient global);

    QCoro::Task<QString> submitReport(ReportSubmission report) override;

private:
    GuardedHttpClient global_;
};

} // namespace ch
