#pragma once

#include "core/api/HttpClientFactory.h"
#include "core/state/Providers.h"
#include "models/Diagnostics.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>

namespace ch {

class HttpClient;

// The detailed health with the names of its components in the order the answer gave them (the
// record's map keeps them sorted).
struct OrderedHealth {
    diagnostics::HealthDetailedResponse health;
    QStringList componentOrder;
};

// The global service's three read-only diagnostics calls, for the admin console. Each answer
// must be a JSON object; transport failures reach the caller as the HTTP client raises them.
class DiagnosticsService {
public:
    explicit DiagnosticsService(std::shared_ptr<HttpClient> client);

    QCoro::Task<diagnostics::SelfTestResponse> runSelfTest();
    QCoro::Task<diagnostics::HealthDetailedResponse> getHealthDetailed();
    QCoro::Task<OrderedHealth> getHealthDetailedInOrder();
    QCoro::Task<diagnostics::ConfigResponse> getConfig();

private:
    std::shared_ptr<HttpClient> client_;
};

// Over the fourth global client, the one with the bearer interceptor.
inline const Provider<std::shared_ptr<DiagnosticsService>> diagnosticsServiceProvider{
    "diagnosticsServiceProvider",
    [](Ref& ref) { return std::make_shared<DiagnosticsService>(ref.watch(httpClientProvider)); }};

} // namespace ch
