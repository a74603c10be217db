#include "core/services/DiagnosticsService.h"

#include "core/api/HttpClient.h"
#include "core/api/real/AnswerReading.h"

namespace ch {

DiagnosticsService::DiagnosticsService(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

QCoro::Task<diagnostics::SelfTestResponse> DiagnosticsService::runSelfTest()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/self-test"));
    co_return answers::record<diagnostics::SelfTestResponse>(response, QStringLiteral("SelfTestResponse"));
}

QCoro::Task<diagnostics::HealthDetailedResponse> DiagnosticsService::getHealthDetailed()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/health"));
    co_return answers::record<diagnostics::HealthDetailedResponse>(response, QStringLiteral("HealthDetailedResponse"));
}

QCoro::Task<diagnostics::ConfigResponse> DiagnosticsService::getConfig()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/config"));
    co_return answers::record<diagnostics::ConfigResponse>(response, QStringLiteral("ConfigResponse"));
}

} // namespace ch
