/*
 * Declares the SessionApi implementation over a shared HTTP client and the provider that hands it
 * out as the interface, so that screens need not know the concrete class.
 */
#pragma once

#include "core/api/SessionApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealSessionApi final : public SessionApi {
public:
    explicit RealSessionApi(std::shared_ptr<HttpClient> client);

    QCoro::Task<QList<ActiveSession>> getSessions() override;
    QCoro::Task<void> revokeSession(QString sessionId) override;
    QCoro::Task<void> revokeAllSessions() override;

private:
    // Shared with whoever else holds the client; the guard is added per call, not stored here.
    std::shared_ptr<HttpClient> client_;
};

// The sessions screen's area, over the fourth global client.
inline const Provider<std::shared_ptr<SessionApi>> sessionApiProvider{
    "sessionApiProvider", [](Ref& ref) -> std::shared_ptr<SessionApi> {
        // The client comes from watching its provider, so the API object is tied to that
        // provider's value and must not be built from a client kept elsewhere.
        return std::make_shared<RealSessionApi>(ref.watch(httpClientProvider));
    }};

} // namespace ch
