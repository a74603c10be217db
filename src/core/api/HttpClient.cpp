#include "core/api/HttpClient.h"

#include "core/api/ApiLog.h"
#include "core/diagnostics/StackTrace.h"
#include "core/utils/BuildInfo.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QElapsedTimer>
#include <QTimer>

#include <cstring>

namespace ch {

QCoro::Task<RequestStep> Interceptor::onRequest(HttpRequest request) { co_return std::move(request); }
QCoro::Task<ResponseStep> Interceptor::onResponse(HttpResponse response) { co_return std::move(response); }
QCoro::Task<FailureStep> Interceptor::onError(TransportFailure failure) { co_return std::move(failure); }

namespace {

// The phases of one exchange, for the three time-outs.
enum class Phase { Connect, Send, Receive };

struct Watch {
    Phase phase = Phase::Connect;
    Milliseconds limit{0};
    QElapsedTimer sinceActivity;
    std::optional<Phase> timedOut;
    bool tooLarge = false;
    bool overTime = false;
};

QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 bytes").arg(bytes);
}

FailureKind timeoutKind(Phase phase)
{
    switch (phase) {
    case Phase::Connect: return FailureKind::ConnectionTimeout;
    case Phase::Send: return FailureKind::SendTimeout;
    case Phase::Receive: break;
    }
    return FailureKind::ReceiveTimeout;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

QString timeoutMessage(Phase phase, Milliseconds limit)
{
    const char* what = phase == Phase::Connect ? "Connection" : phase == Phase::Send ? "Send" : "Receive";
    return QStringLiteral("%1 timed out after %2 ms").arg(QLatin1String(what)).arg(limit.count());
}

bool isJsonType(const QByteArray& contentType)
{
    const QByteArray type = contentType.toLower();
    return type.contains("application/json") || type.contains("+json");
}

// Any JSON text, scalars included (QJsonDocument alone reads only objects and arrays).
std::optional<QJsonValue> parseJson(const QByteArray& body)
{
    QJsonParseError error{};
    const QByteArray trimmed = body.trimmed();
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) {
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

// Network-layer errors (no usable answer arrived) as opposed to errors Qt derives from a status.
// A body the network stack can read once only. Qt sends a request again on its own when the
// connection closes before the answer, which for a POST whose first copy the server already
// carried out (a message stored, then the connection lost) does it twice; a body it cannot
// rewind makes that a failure the caller sees and can check, instead of a silent second post.
class OnceOnlyBody final : public QIODevice {
public:
    explicit OnceOnlyBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return bytes_.size() - offset_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(bytes_.size()) - offset_);
        if (n <= 0)
            return -1;
        std::memcpy(data, bytes_.constData() + offset_, size_t(n));
        offset_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 offset_ = 0;
};

bool isNetworkLayerError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code > 0 && code < 200) || error == QNetworkReply::UnknownNetworkError
        || error == QNetworkReply::UnknownProxyError;
}

} // namespace

StatusFilter RequestOptions::acceptOnly(QList<int> statuses)
{
    return [statuses = std::move(statuses)](int status) { return statuses.contains(status); };
}

HttpClient::HttpClient(HttpOptions options, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), options_(std::move(options)), network_(network)
{
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
        ownsNetwork_ = true;
    }
}

HttpClient::~HttpClient()
{
    // An own manager would go with this client and delete its unfinished replies, and a reply
    // deleted unfinished never resumes the request awaiting it. Those requests end as cancelled
    // instead, from the event loop once this client is gone: after sending, a request's coroutine
    // touches nothing of the client, but its caller may still be tearing down what owns it.
    if (!ownsNetwork_ || !network_)
        return;
    if (network_->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly).isEmpty())
        return;
    QNetworkAccessManager* network = network_;
    network->setParent(nullptr);
    QMetaObject::invokeMethod(network, [network] {
        for (QNetworkReply* reply : network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
            reply->abort();
        network->deleteLater();
    }, Qt::QueuedConnection);
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    interceptors_.push_back(std::move(interceptor));
}

HttpRequest HttpClient::prepare(QByteArray method, QString path, HttpBody body, QueryParams query,
                                const RequestOptions& options) const
{
    HttpRequest request;
    request.method = std::move(method);
    request.baseUrl = options_.baseUrl;
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    request.headers = options.headers;
    request.extra = options_.extra;
    for (auto it = options.extra.cbegin(); it != options.extra.cend(); ++it)
        request.extra.insert(it.key(), it.value());
    request.sendTimeout = options.sendTimeout;
    request.receiveTimeout = options.receiveTimeout;
    request.answerKind = options.answerKind;
    request.maxAnswerBytes = options.maxAnswerBytes;
    request.totalTimeout = options.totalTimeout;
    request.acceptStatus = options.acceptStatus;
    request.onSendProgress = options.onSendProgress;
    request.onAnswerPart = options.onAnswerPart;
    return request;
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, QueryParams query, RequestOptions options)
{
    co_return co_await fetch(prepare("GET", std::move(path), {}, std::move(query), options));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, HttpBody body, QueryParams query, RequestOptions options)
{
    co_return co_await fetch(prepare("POST", std::move(path), std::move(body), std::move(query), options));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, HttpBody body, QueryParams query, RequestOptions options)
{
    co_return co_await fetch(prepare("PUT", std::move(path), std::move(body), std::move(query), options));
}

QCoro::Task<HttpResponse> HttpClient::patch(QString path, HttpBody body, RequestOptions options)
{
    co_return co_await fetch(prepare("PATCH", std::move(path), std::move(body), {}, options));
}

QCoro::Task<HttpResponse> HttpClient::del(QString path, HttpBody body, RequestOptions options)
{
    co_return co_await fetch(prepare("DELETE", std::move(path), std::move(body), {}, options));
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request)
{
    // A copy: an interceptor added while this request runs does not join it half-way.
    const std::vector<std::shared_ptr<Interceptor>> chain = interceptors_;
    std::optional<TransportFailure> failure;
    std::optional<HttpResponse> answer;

    for (const auto& interceptor : chain) {
        RequestStep step = co_await interceptor->onRequest(std::move(request));
        if (auto* next = std::get_if<HttpRequest>(&step)) {
            request = std::move(*next);
            continue;
        }
        if (auto* resolved = std::get_if<HttpResponse>(&step))
            answer = std::move(*resolved);
        else
            failure = std::move(std::get<TransportFailure>(step));
        break;
    }

    if (!answer && !failure) {
        try {
            answer = co_await perform(request);
        } catch (const TransportFailure& sent) {
            failure = sent;
        }
    }

    if (answer) {
        for (const auto& interceptor : chain) {
            ResponseStep step = co_await interceptor->onResponse(std::move(*answer));
            if (auto* next = std::get_if<HttpResponse>(&step)) {
                answer = std::move(*next);
                continue;
            }
            failure = std::move(std::get<TransportFailure>(step));
            answer.reset();
            break;
        }
        if (answer)
            co_return std::move(*answer);
    }

    for (const auto& interceptor : chain) {
        FailureStep step = co_await interceptor->onError(std::move(*failure));
        if (auto* next = std::get_if<TransportFailure>(&step)) {
            failure = std::move(*next);
            continue;
        }
        co_return std::move(std::get<HttpResponse>(step));
    }
    throw std::move(*failure);
}

QCoro::Task<HttpResponse> HttpClient::perform(HttpRequest request)
{
    const QUrl url = request.url();
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        throw TransportFailure(request, std::nullopt, QStringLiteral("Invalid request address"),
                               FailureKind::Unknown, captureStackTrace());
    }
    // The service names a signed-in session after the client and system it came from (the
    // sessions list shows it); without this the network stack sends a bare "Mozilla/5.0".
    static const QByteArray userAgent = (QStringLiteral("CorvidHall/") + BuildInfo::version() + QStringLiteral(" (")
                                         + QSysInfo::prettyProductName() + u')')
                                            .toUtf8();
    QNetworkRequest qrequest(url);
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    qrequest.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    for (const auto& [name, value] : request.headers)
        qrequest.setRawHeader(name, value);
    if ((request.body.kind == HttpBody::Kind::Bytes || request.body.kind == HttpBody::Kind::File)
        && !request.body.contentType.isEmpty() && !request.hasHeader("Content-Type")) {
        qrequest.setHeader(QNetworkRequest::ContentTypeHeader, request.body.contentType);
    }

    QNetworkReply* reply = nullptr;
    if (request.body.kind == HttpBody::Kind::Multipart) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const MultipartField& field : request.body.parts) {
            QHttpPart part;
            QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(field.name);
            if (!field.fileName.isEmpty())
                disposition += QStringLiteral("; filename=\"%1\"").arg(field.fileName);
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            if (!field.contentType.isEmpty())
                part.setHeader(QNetworkRequest::ContentTypeHeader, field.contentType);
            part.setBody(field.data);
            multipart->append(part);
        }
        reply = network_->sendCustomRequest(qrequest, request.method, multipart);
        multipart->setParent(reply);
    } else if (request.body.kind == HttpBody::Kind::File) {
        // Read in pieces as the network takes them, so a large file is never held whole.
        auto file = std::make_unique<QFile>(request.body.filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            throw TransportFailure(request, std::nullopt, QStringLiteral("The file cannot be read"),
                                   FailureKind::Unknown, captureStackTrace());
        }
        reply = network_->sendCustomRequest(qrequest, request.method, file.get());
        file.release()->setParent(reply);
    } else if (request.body.bytes.isEmpty() && request.method == "GET") {
        reply = network_->get(qrequest);  // the plain path: Qt queues and reuses these best
    } else if (request.body.bytes.isEmpty() && request.method == "DELETE") {
        reply = network_->deleteResource(qrequest);
    } else if (request.method == "POST") {
        // Streamed as it is, with its length, so that the stack holds no copy it could send again.
        qrequest.setHeader(QNetworkRequest::ContentLengthHeader, request.body.bytes.size());
        qrequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto body = std::make_unique<OnceOnlyBody>(request.body.bytes);
        reply = network_->post(qrequest, body.get());
        body.release()->setParent(reply);
    } else if (request.method == "PUT") {
        reply = network_->put(qrequest, request.body.bytes);
    } else {
        reply = network_->sendCustomRequest(qrequest, request.method, request.body.bytes);
    }

    const Milliseconds connectLimit = request.connectTimeout.value_or(options_.connectTimeout);
    const Milliseconds sendLimit = request.sendTimeout.value_or(options_.sendTimeout);
    const Milliseconds receiveLimit = request.receiveTimeout.value_or(options_.receiveTimeout);
    auto watch = std::make_shared<Watch>();
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // Activity inside a phase only moves its time stamp; the timer, armed once per phase, checks
    // on firing whether the phase really was idle for its whole limit.
    connect(timer, &QTimer::timeout, reply, [watch, reply, timer] {
        const qint64 idle = watch->sinceActivity.elapsed();
        if (idle < watch->limit.count()) {
            timer->start(Milliseconds(watch->limit.count() - idle));
            return;
        }
        watch->timedOut = watch->phase;
        reply->abort();
    });
    // The answer's own limits: its size, and its total time from the moment the request is out.
    const AnswerLimit answerLimit = request.answerLimit();
    auto* totalTimer = new QTimer(reply);
    totalTimer->setSingleShot(true);
    connect(totalTimer, &QTimer::timeout, reply, [watch, reply] {
        watch->overTime = true;
        reply->abort();
    });
    const auto tooLarge = [watch, reply] {
        if (watch->tooLarge)
            return;
        watch->tooLarge = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, answerLimit, tooLarge] {
        bool known = false;
        const qint64 length = reply->rawHeader("Content-Length").toLongLong(&known);
        if (known && answerLimit.maxBytes > 0 && length > answerLimit.maxBytes)
            tooLarge();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [answerLimit, tooLarge](qint64 received, qint64) {
        if (answerLimit.maxBytes > 0 && received > answerLimit.maxBytes)
            tooLarge();
    });
    const auto startPhase = [watch, timer, totalTimer, total = answerLimit.total](Phase phase, Milliseconds limit) {
        if (phase == Phase::Receive && total.count() > 0 && !totalTimer->isActive())
            totalTimer->start(total);
        watch->phase = phase;
        watch->limit = limit;
        watch->sinceActivity.start();
        if (limit.count() > 0)
            timer->start(limit);
        else
            timer->stop();
    };
    // Qt 6.4 reports neither "connected" nor, over HTTP/1, requestSent(); the upload steps tell
    // the phases apart instead: with a body, the connect time-out runs until the first bytes go
    // out, the send time-out between upload steps, the receive time-out once all is out. Without
    // a body nothing marks the moment the request is out, so the wait for the answer (connecting
    // included) is bounded by the receive time-out alone.
    if (request.body.isEmpty() || (request.body.kind == HttpBody::Kind::Bytes && request.body.bytes.isEmpty()))
        startPhase(Phase::Receive, receiveLimit);
    else
        startPhase(Phase::Connect, connectLimit);
    connect(reply, &QNetworkReply::uploadProgress, reply,
            [watch, startPhase, sendLimit, receiveLimit, progress = request.onSendProgress](qint64 sent, qint64 total) {
                if (watch->phase != Phase::Receive) {
                    if (sent >= total)
                        startPhase(Phase::Receive, receiveLimit);
                    else if (sent > 0 && watch->phase == Phase::Send)
                        watch->sinceActivity.start();
                    else if (sent > 0)
                        startPhase(Phase::Send, sendLimit);
                }
                if (progress && total > 0)
                    progress(sent, total);
            });
    const auto receiving = [watch, startPhase, receiveLimit] {
        if (watch->phase == Phase::Receive)
            watch->sinceActivity.start();
        else
            startPhase(Phase::Receive, receiveLimit);
    };
    connect(reply, &QNetworkReply::requestSent, reply, receiving);
    connect(reply, &QNetworkReply::metaDataChanged, reply, receiving);
    connect(reply, &QNetworkReply::downloadProgress, reply, receiving);
    // A streamed answer is held to the same size: its consumer never gets more. The request
    // outlives its reply's signals, which all come before the reply has finished.
    if (request.onAnswerPart) {
        auto streamed = std::make_shared<qint64>(0);
        connect(reply, &QIODevice::readyRead, reply, [reply, r = &request, watch, answerLimit, tooLarge, streamed] {
            if (watch->tooLarge || !isSuccess(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()))
                return;
            const QByteArray part = reply->readAll();
            *streamed += part.size();
            if (answerLimit.maxBytes > 0 && *streamed > answerLimit.maxBytes)
                tooLarge();
            else
                r->onAnswerPart(part);
        });
    }

    co_await reply;
    timer->stop();
    totalTimer->stop();
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });

    if (watch->tooLarge) {
        throw TransportFailure(request, std::nullopt,
                               QStringLiteral("The answer is larger than the %1 allowed for it").arg(sizeText(answerLimit.maxBytes)),
                               FailureKind::AnswerTooLarge, captureStackTrace());
    }
    if (watch->overTime) {
        throw TransportFailure(request, std::nullopt,
                               QStringLiteral("The answer took longer than the %1 s allowed for it")
                                   .arg(answerLimit.total.count() / 1000.0),
                               FailureKind::TotalTimeout, captureStackTrace());
    }

    if (watch->timedOut) {
        throw TransportFailure(request, std::nullopt, timeoutMessage(*watch->timedOut,
                               *watch->timedOut == Phase::Connect ? connectLimit
                               : *watch->timedOut == Phase::Send  ? sendLimit
                                                                  : receiveLimit),
                               timeoutKind(*watch->timedOut), captureStackTrace());
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!statusAttribute.isValid() || isNetworkLayerError(error)) {
        const FailureKind kind =
            error == QNetworkReply::OperationCanceledError ? FailureKind::Cancelled : FailureKind::ConnectionError;
        throw TransportFailure(request, std::nullopt, reply->errorString(), kind, captureStackTrace());
    }

    HttpResponse response;
    response.statusCode = statusAttribute.toInt();
    response.url = url;
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append(pair);
    response.rawBody = reply->readAll();
    const bool accepted = request.accepts(response.statusCode);
    if (request.onAnswerPart && isSuccess(response.statusCode)) {
        if (!response.rawBody.isEmpty())
            request.onAnswerPart(response.rawBody);
        response.rawBody.clear();
    }
    if (!response.rawBody.isEmpty() && request.answerKind == AnswerKind::Json) {
        if (isJsonType(response.header("Content-Type"))) {
            if (const auto parsed = parseJson(response.rawBody)) {
                response.data = *parsed;
            } else if (accepted) {
                throw TransportFailure(request, std::nullopt, QStringLiteral("The answer is not valid JSON"),
                                       FailureKind::BadResponse, captureStackTrace());
            } else {
                response.data = QString::fromUtf8(response.rawBody);
            }
        } else {
            response.data = QString::fromUtf8(response.rawBody);
        }
    }
    if (!accepted) {
        const int status = response.statusCode;
        throw TransportFailure(request, std::move(response),
                               QStringLiteral("The request failed with status %1").arg(status),
                               FailureKind::BadResponse, captureStackTrace());
    }
    co_return response;
}

} // namespace ch
