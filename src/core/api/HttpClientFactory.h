#pragma once

#include "core/api/AuthInterceptor.h"
#include "core/api/HttpClient.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/GlobalServiceUrl.h"

#include <functional>
#include <memory>

namespace ch {

using BaseUrlResolver = std::function<QString()>;

// The request step of the community-server client: the request's "csBaseUrlOverride", else the
// resolver's URL, becomes its base URL; with neither it fails, cancelled, before anything is sent.
// The URL chosen at the first send is kept in the request, so that a retry goes to the same
// server even when the selection changed meanwhile.
class BaseUrlInterceptor final : public Interceptor {
public:
    explicit BaseUrlInterceptor(BaseUrlResolver resolver) : resolver_(std::move(resolver)) {}
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override;

    static QString noServerMessage();

private:
    BaseUrlResolver resolver_;
};

// Registers the frame's process-wide hooks once: errorTextFor learns transport failures, and the
// error reporter learns the token values the token store reads and writes. Every client made by
// the factory calls it.
void installRestFrameHooks();

class HttpClientFactory {
public:
    // Base options (time-outs 15 s connect, 15 s send, 30 s receive; "withCredentials": true);
    // the base-URL step first when a resolver is given; then the bearer interceptor when asked.
    static std::shared_ptr<HttpClient> create(const QString& baseUrl, ProviderContainer& container,
                                              bool authInterceptor = true, BaseUrlResolver resolver = {});
};

// A fourth client for the global service, with the bearer interceptor.
inline const Provider<std::shared_ptr<HttpClient>> httpClientProvider{
    "httpClientProvider", [](Ref& ref) {
        return HttpClientFactory::create(globalServiceUrl().toString(), ref.container());
    }};

} // namespace ch
