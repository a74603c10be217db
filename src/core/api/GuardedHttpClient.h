#pragma once

#include "core/api/ApiError.h"
#include "core/api/HttpClient.h"

#include <memory>

namespace ch {

// Forwards every call to one HTTP client and turns its transport failures into ApiError kinds;
// other failures and accepted answers pass unchanged.
class GuardedHttpClient {
public:
    explicit GuardedHttpClient(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<HttpResponse> get(QString path, QueryParams query = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, HttpBody body = {}, QueryParams query = {},
                                   RequestOptions options = {}, ProgressCallback onSendProgress = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body = {}, QueryParams query = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, HttpBody body = {});
    QCoro::Task<HttpResponse> del(QString path, HttpBody body = {}, RequestOptions options = {});

    const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
    QCoro::Task<HttpResponse> guarded(HttpRequest request);

    std::shared_ptr<HttpClient> client_;
};

} // namespace ch
