#include "core/api/real/RealReportApi.h"

#include "core/api/real/AnswerReading.h"

namespace ch {

RealReportApi::RealReportApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

QCoro::Task<QString> RealReportApi::submitReport(ReportSubmission report)
{
    OrderedJson body = OrderedJson::object();
    body["entity_type"] = answers::utf8(report.entityType);
    body["entity_id"] = answers::utf8(report.entityId);
    body["category"] = answers::utf8(report.category);
    if (report.entityServerId)
        body["entity_server_id"] = answers::utf8(*report.entityServerId);
    if (report.entityChannelId)
        body["entity_channel_id"] = answers::utf8(*report.entityChannelId);
    if (report.detail && !report.detail->isEmpty())
        body["detail"] = answers::utf8(*report.detail);
    const HttpResponse response = co_await global_.post(QStringLiteral("/api/v1/reports"), answers::body(body));
    co_return response.data.toObject().value(QStringLiteral("report_id")).toString();
}

} // namespace ch
