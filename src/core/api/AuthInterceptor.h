#pragma once

#include "core/api/AuthSession.h"
#include "core/api/Interceptor.h"

#include <functional>
#include <memory>

namespace ch {

class HttpClient;

// The last interceptor of the clients that carry the bearer token. Its request step sets
// "Authorization: Bearer <token>"; its failure step answers a 401 with one refresh and one retry
// (marked "_retrying"), signs out when the refresh is refused, and hands every other failure to
// the error reporter. Failures are handled one at a time in arrival order, except the retry's own
// failure and the sign-out request's, which the step in progress is waiting for.
class AuthInterceptor final : public Interceptor {
public:
    using SessionFn = std::function<std::shared_ptr<AuthSession>()>;

    struct Config {
        // Whether a 401 on this client may end the session (only the token's issuer, the global
        // service, may sign the user out; a community server's 401 stays that server's failure).
        bool issuerClient = true;
    };

    AuthInterceptor(SessionFn session, HttpClient* client, Config config);

    QCoro::Task<RequestStep> onRequest(HttpRequest request) override;
    QCoro::Task<FailureStep> onError(TransportFailure failure) override;

    static bool isAuthBypassPath(const QString& path);

private:
    QCoro::Task<FailureStep> handle401(TransportFailure failure, std::shared_ptr<AuthSession> session);
    void reportFailure(const TransportFailure& failure) const;

    SessionFn session_;
    HttpClient* client_;
    Config config_;
    SerialTurns turns_;
};

} // namespace ch
