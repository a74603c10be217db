#pragma once

#include "core/api/Interceptor.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace ch {

// The base options of one client. The time-outs are the three Qt does not tell apart by itself:
// connect (until the body starts going out), send (between two upload steps, until the whole
// request is out) and receive (until the answer starts and between two received parts of it). A
// request without a body has no visible send step: its receive time-out runs from the start.
struct HttpOptions {
    QString baseUrl;
    Milliseconds connectTimeout{15000};
    Milliseconds sendTimeout{15000};
    Milliseconds receiveTimeout{30000};
    QVariantMap extra;
};

// Per-request options (they replace the base options for that request alone).
struct RequestOptions {
    HttpHeaders headers;
    QVariantMap extra;
    std::optional<Milliseconds> sendTimeout;
    std::optional<Milliseconds> receiveTimeout;
    AnswerKind answerKind = AnswerKind::Json;
    std::optional<qint64> maxAnswerBytes;
    std::optional<Milliseconds> totalTimeout;
    StatusFilter acceptStatus;
    ProgressCallback onSendProgress;
    AnswerPartCallback onAnswerPart;

    static StatusFilter acceptOnly(QList<int> statuses);
};

// An HTTP client on QNetworkAccessManager with an interceptor chain. Requests run concurrently;
// each operation either gives the answer or throws TransportFailure. Every answer is held to the
// limits of its kind (HttpRequest::answerLimit): past its size or its total time the transfer
// stops and the request fails with AnswerTooLarge or TotalTimeout. Runs on the thread that
// owns it (the UI thread).
class HttpClient : public QObject {
    Q_OBJECT

public:
    // `network` null: the client makes and owns its own manager.
    explicit HttpClient(HttpOptions options, QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~HttpClient() override;

    const HttpOptions& options() const { return options_; }
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return interceptors_; }

    // A request with this client's base options filled in where the request leaves them open.
    HttpRequest prepare(QByteArray method, QString path, HttpBody body = {}, QueryParams query = {},
                        const RequestOptions& options = {}) const;

    // Runs a prepared request through the chain (also for a request re-sent from a failure step).
    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    QCoro::Task<HttpResponse> get(QString path, QueryParams query = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, HttpBody body = {}, QueryParams query = {},
                                   RequestOptions options = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body = {}, QueryParams query = {},
                                  RequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, HttpBody body = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> del(QString path, HttpBody body = {}, RequestOptions options = {});

private:
    QCoro::Task<HttpResponse> perform(HttpRequest request);

    HttpOptions options_;
    QPointer<QNetworkAccessManager> network_;
    bool ownsNetwork_ = false;
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
};

} // namespace ch
