/*
 * Builds the REST clients and gives them the server address they send to. The factory's create
 * registers the process-wide hooks, sets the base options and adds interceptors in a fixed order:
 * the base URL step first, then the bearer step. For each request the base URL step picks an
 * address and stores it in the request's extras, where a re-sent copy finds it again.
 */
#include "core/api/HttpClientFactory.h"

#include "core/api/ApiError.h"
#include "core/api/SelectedCsUrl.h"
#include "core/diagnostics/ClientErrorReporter.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/diagnostics/StackTrace.h"

#include <mutex>

namespace ch {

void installRestFrameHooks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerTransportFailureConversion();
        // Error reports blank the token values the client holds, whatever shape they have.
        ResilientSecureStorage::setValueObserver(
            [](const QString& key, const QString& value) { setKnownSecret(key, value); });
    });
}

QString activeCsBaseUrl(Ref& ref) { return activeCsBaseUrl(ref.container()); }

QString activeCsBaseUrl(ProviderContainer& container)
{
    const std::optional<QString>& selected = container.read(selectedCsUrlProvider);
    // No selection becomes an empty string, which the base URL step treats as no server.
    return selected ? *selected : QString();
}

QString BaseUrlInterceptor::noServerMessage()
{
    return QStringLiteral("No community server selected — CS base URL is unset");
}

QCoro::Task<RequestStep> BaseUrlInterceptor::onRequest(HttpRequest request)
{
    // The first non-empty value wins: the address kept from an earlier send, then the request's
    // override, then the resolver. The resolver is asked last, so a changed selection cannot
    // redirect a retry.
    QString baseUrl = request.extra.value(extra::resolvedBaseUrl).toString();
    if (baseUrl.isEmpty())
        baseUrl = request.extra.value(extra::csBaseUrlOverride).toString();
    if (baseUrl.isEmpty() && resolver_)
        baseUrl = resolver_();
    if (baseUrl.isEmpty()) {
        co_return TransportFailure(std::move(request), std::nullopt, noServerMessage(), FailureKind::Cancelled,
                                   captureStackTrace());
    }
    request.baseUrl = baseUrl;
    request.extra.insert(extra::resolvedBaseUrl, baseUrl);
    co_return std::move(request);
}

std::shared_ptr<HttpClient> HttpClientFactory::create(const QString& baseUrl, ProviderContainer& container,
                                                      bool authInterceptor, BaseUrlResolver resolver)
{
    installRestFrameHooks();
    HttpOptions options;
    options.baseUrl = baseUrl;
    options.extra.insert(extra::withCredentials, true);
    auto client = std::make_shared<HttpClient>(std::move(options));
    // Read before the resolver is moved from below; the bearer step's issuerClient setting depends
    // on it.
    const bool communityServer = bool(resolver);
    if (resolver)
        client->addInterceptor(std::make_shared<BaseUrlInterceptor>(std::move(resolver)));
    if (authInterceptor) {
        ProviderContainer* owner = &container;
        // The interceptor gets a raw client pointer because the client owns it; a shared pointer
        // here would be a cycle that keeps both alive.
        client->addInterceptor(std::make_shared<AuthInterceptor>(
            // The client can outlive the container (a request still in flight): no session then.
            [owner, alive = container.aliveToken()]() -> std::shared_ptr<AuthSession> {
                return alive ? owner->read(authSessionProvider) : nullptr;
            },
            client.get(),
            AuthInterceptor::Config{.issuerClient = !communityServer}));
    }
    return client;
}

} // namespace ch
