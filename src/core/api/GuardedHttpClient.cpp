/*
 * Builds each request with the client's prepare, sends it through fetch and so through the
 * interceptors, and rethrows a TransportFailure as an ApiError.
 */
#include "core/api/GuardedHttpClient.h"

namespace ch {

QCoro::Task<HttpResponse> GuardedHttpClient::guarded(HttpRequest request)
{
    // Filled only by the handler: a successful fetch returns from inside the try, so the throw
    // below always finds a value here.
    std::optional<TransportFailure> failure;
    try {
        co_return co_await client_->fetch(std::move(request));
    } catch (const TransportFailure& f) {
        failure = f;
    }
    throw ApiError::fromTransportException(*failure);
}

QCoro::Task<HttpResponse> GuardedHttpClient::get(QString path, QueryParams query, RequestOptions options)
{
    return guarded(client_->prepare("GET", std::move(path), {}, std::move(query), options));
}

QCoro::Task<HttpResponse> GuardedHttpClient::post(QString path, HttpBody body, QueryParams query,
                                                  RequestOptions options, ProgressCallback onSendProgress)
{
    // A callback passed as its own argument replaces the one in the options; an empty one leaves
    // that in place.
    if (onSendProgress)
        options.onSendProgress = std::move(onSendProgress);
    return guarded(client_->prepare("POST", std::move(path), std::move(body), std::move(query), options));
}

QCoro::Task<HttpResponse> GuardedHttpClient::put(QString path, HttpBody body, QueryParams query, RequestOptions options)
{
    return guarded(client_->prepare("PUT", std::move(path), std::move(body), std::move(query), options));
}

QCoro::Task<HttpResponse> GuardedHttpClient::patch(QString path, HttpBody body)
{
    return guarded(client_->prepare("PATCH", std::move(path), std::move(body)));
}

QCoro::Task<HttpResponse> GuardedHttpClient::del(QString path, HttpBody body, RequestOptions options)
{
    // The empty braces stand for the query, which prepare takes before the options.
    return guarded(client_->prepare("DELETE", std::move(path), std::move(body), {}, options));
}

} // namespace ch
