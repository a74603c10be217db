#pragma once

// The values that travel through the HTTP layer: a prepared request, an answer and the transport
// failure that the HTTP client yields when a request fails.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace ch {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
using QueryParams = QList<QPair<QString, QString>>;

// The extra values that the frame itself reads.
namespace extra {
inline const QString withCredentials = QStringLiteral("withCredentials");
inline const QString csBaseUrlOverride = QStringLiteral("csBaseUrlOverride");
inline const QString retrying = QStringLiteral("_retrying");
// The community-server base URL resolved at the first send; a retry goes to the same server.
inline const QString resolvedBaseUrl = QStringLiteral("_resolvedBaseUrl");
} // namespace extra

// One part of a multipart/form-data body.
struct MultipartField {
    QString name;
    QByteArray data;
    QString fileName;         // empty: a plain form field
    QByteArray contentType;   // empty: none written
};

struct HttpBody {
    enum class Kind { None, Bytes, Multipart, File };
    Kind kind = Kind::None;
    QByteArray bytes;
    QByteArray contentType;
    QList<MultipartField> parts;
    QString filePath;  // Kind::File: streamed from disk as it is sent

    static HttpBody none() { return {}; }
    // Compact JSON of an object, array or scalar.
    static HttpBody json(const QJsonValue& value);
    // Already serialised JSON (for bodies whose key order matters).
    static HttpBody rawJson(QByteArray json);
    static HttpBody bytesOf(QByteArray bytes, QByteArray contentType);
    static HttpBody multipart(QList<MultipartField> parts);
    static HttpBody fileAt(QString filePath, QByteArray contentType);
    bool isEmpty() const { return kind == Kind::None; }
};

using Milliseconds = std::chrono::milliseconds;

// What an answer holds, for the limits it is held to: its size and the total time it may take
// once the request is out (so that neither a huge body nor a trickle can hold on to the client).
enum class AnswerKind { Json, Image, File };
struct AnswerLimit {
    qint64 maxBytes = 0;
    Milliseconds total{0};
};
// JSON pages 16 MiB in 3 min, images 32 MiB in 2 min, files 512 MiB in 30 min.
AnswerLimit defaultAnswerLimit(AnswerKind kind);

using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;
using AnswerPartCallback = std::function<void(const QByteArray& part)>;
using StatusFilter = std::function<bool(int status)>;

// A request as the interceptors see it. `path` is relative to `baseUrl` (or a full address).
struct HttpRequest {
    QByteArray method = "GET";
    QString baseUrl;
    QString path;
    QueryParams query;
    HttpHeaders headers;
    QVariantMap extra;
    HttpBody body;
    std::optional<Milliseconds> connectTimeout;
    std::optional<Milliseconds> sendTimeout;
    std::optional<Milliseconds> receiveTimeout;
    AnswerKind answerKind = AnswerKind::Json;
    std::optional<qint64> maxAnswerBytes;       // none: the kind's limit
    std::optional<Milliseconds> totalTimeout;   // none: the kind's limit
    StatusFilter acceptStatus;  // empty: 200 to 299
    ProgressCallback onSendProgress;
    // When set, the body of a 2xx answer goes to it part by part as it arrives and is not kept in
    // the response: a download too large to hold in memory.
    AnswerPartCallback onAnswerPart;

    // The limits this request's answer is held to.
    AnswerLimit answerLimit() const;

    // Case-insensitive; setHeader replaces any earlier value.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    bool extraFlag(const QString& key) const { return extra.value(key).toBool(); }

    bool accepts(int status) const;
    // The path part that the bypass rules compare: the path of the address when `path` parses as
    // one with a non-empty path, else `path` itself.
    QString pathPart() const;
    // Base URL + path + encoded query.
    QUrl url() const;
    // The same without the query, for log lines (a query may carry a credential).
    QString urlForLog() const;
};

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray rawBody;
    // The decoded body of an answer of the JSON kind: a JSON value for a JSON answer, a string
    // for any other non-empty answer, undefined when the body is empty. Images and files are
    // read from `rawBody` alone.
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
    QUrl url;

    QByteArray header(const QByteArray& name) const;
    bool hasBody() const { return !data.isUndefined(); }
};

enum class FailureKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadResponse,   // an answer with a status the request does not accept, or an unreadable answer
    AnswerTooLarge,  // the answer went past the size allowed for its kind
    TotalTimeout,    // the answer took longer in total than allowed for its kind
    Cancelled,     // never sent, or aborted on purpose
    ConnectionError,
    Unknown,
};

QString failureKindName(FailureKind kind);

// What the HTTP client throws when a request fails. `message` is null when there is none.
class TransportFailure : public std::exception {
public:
    TransportFailure(HttpRequest request, std::optional<HttpResponse> response, QString message,
                     FailureKind kind, QString stackTrace = {});

    HttpRequest request;
    std::optional<HttpResponse> response;
    QString message;
    FailureKind kind;
    QString stackTrace;

    bool hasStatus() const { return response && response->statusCode > 0; }
    int status() const { return response ? response->statusCode : 0; }
    // "TransportFailure(<kind>): <message>" with the status when an answer came.
    QString toString() const;
    const char* what() const noexcept override { return text_.constData(); }

private:
    QByteArray text_;
};

} // namespace ch
