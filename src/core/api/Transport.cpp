/*
 * Shapes the values of an HTTP exchange without touching the network. A request's base, path and
 * query are joined into one address, bodies are built through factories that set the kind together
 * with the fields it uses, and size and time limits come from the answer kind unless the request
 * overrides them. Header lookups on requests and answers share one helper that ignores case. A
 * failed exchange is turned into text when its exception is constructed.
 */
#include "core/api/Transport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ch {
namespace {

QByteArray headerIn(const HttpHeaders& headers, const QByteArray& name)
{
    // The first match wins. An absent header and one with an empty value both come back empty;
    // hasHeader tells them apart.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray encodeQuery(const QueryParams& query)
{
    QByteArray out;
    // Order and repeated keys are kept. Encoding both sides keeps separators inside values apart
    // from real ones: key "a b" with value "c&d" gives a%20b=c%26d.
    for (const auto& [key, value] : query) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QString joinBase(const QString& baseUrl, const QString& path)
{
    // Only a path with both scheme and host replaces the base; one starting with "//" has no
    // scheme and is still appended.
    const QUrl asUrl(path, QUrl::StrictMode);
    if (asUrl.isValid() && !asUrl.scheme().isEmpty() && !asUrl.host().isEmpty())
        return path;
    QString base = baseUrl;
    // Leaves exactly one slash at the joint: base "b//" with path "x" or "/x" gives "b/x".
    while (base.endsWith(u'/'))
        base.chop(1);
    if (path.isEmpty())
        return base;
    return path.startsWith(u'/') ? base + path : base + u'/' + path;
}

} // namespace

HttpBody HttpBody::json(const QJsonValue& value)
{
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument writes only objects and arrays: wrap the scalar and cut the brackets.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // For example, 5 is written as [5] and cut back to 5.
        text = text.mid(1, text.size() - 2);
    }
    return rawJson(std::move(text));
}

HttpBody HttpBody::rawJson(QByteArray json)
{
    return bytesOf(std::move(json), QByteArrayLiteral("application/json"));
}

HttpBody HttpBody::fileAt(QString filePath, QByteArray contentType)
{
    // Stores only the path; the file is not opened here, so it must still exist when the body is
    // sent.
    HttpBody body;
    body.kind = Kind::File;
    body.filePath = std::move(filePath);
    body.contentType = std::move(contentType);
    return body;
}

HttpBody HttpBody::bytesOf(QByteArray bytes, QByteArray contentType)
{
    HttpBody body;
    body.kind = Kind::Bytes;
    body.bytes = std::move(bytes);
    body.contentType = std::move(contentType);
    return body;
}

HttpBody HttpBody::multipart(QList<MultipartField> parts)
{
    HttpBody body;
    body.kind = Kind::Multipart;
    body.parts = std::move(parts);
    return body;
}

QByteArray HttpRequest::header(const QByteArray& name) const { return headerIn(headers, name); }

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Removing first prevents two entries whose names differ only in case; the new one goes to the
    // end.
    removeHeader(name);
    headers.append({name, value});
}

void HttpRequest::removeHeader(const QByteArray& name)
{
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

bool HttpRequest::accepts(int status) const
{
    // A filter replaces the default range entirely, so it must also accept 2xx codes if those are
    // wanted.
    if (acceptStatus)
        return acceptStatus(status);
    return status >= 200 && status < 300;
}

QString HttpRequest::pathPart() const
{
    const QUrl asUrl(path);
    if (asUrl.isValid() && !asUrl.path().isEmpty())
        return asUrl.path(QUrl::FullyEncoded);
    return path;
}

QUrl HttpRequest::url() const
{
    QString address = joinBase(baseUrl, path);
    const QByteArray encoded = encodeQuery(query);
    // A path may already carry a query: "x?a=1" with b=2 becomes "x?a=1&b=2".
    if (!encoded.isEmpty())
        address += (address.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(encoded);
    return QUrl(address, QUrl::TolerantMode);
}

QString HttpRequest::urlForLog() const
{
    QString address = joinBase(baseUrl, path);
    // The query list is never added here, but the path can hold a query of its own, which is cut
    // too.
    const qsizetype cut = address.indexOf(u'?');
    if (cut >= 0)
        address.truncate(cut);
    return address;
}

QByteArray HttpResponse::header(const QByteArray& name) const { return headerIn(headers, name); }

AnswerLimit defaultAnswerLimit(AnswerKind kind)
{
    using namespace std::chrono_literals;
    constexpr qint64 mib = 1024 * 1024;
    switch (kind) {
    case AnswerKind::Json: return {16 * mib, 180s};
    case AnswerKind::Image: return {32 * mib, 120s};
    case AnswerKind::File: break;
    }
    return {512 * mib, 30min};
}

AnswerLimit HttpRequest::answerLimit() const
{
    AnswerLimit limit = defaultAnswerLimit(answerKind);
    // Each override stands alone: setting only the size keeps the kind's time limit.
    if (maxAnswerBytes)
        limit.maxBytes = *maxAnswerBytes;
    if (totalTimeout)
        limit.total = *totalTimeout;
    return limit;
}

QString failureKindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::ConnectionTimeout: return QStringLiteral("connectionTimeout");
    case FailureKind::SendTimeout: return QStringLiteral("sendTimeout");
    case FailureKind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case FailureKind::BadResponse: return QStringLiteral("badResponse");
    case FailureKind::AnswerTooLarge: return QStringLiteral("answerTooLarge");
    case FailureKind::TotalTimeout: return QStringLiteral("totalTimeout");
    case FailureKind::Cancelled: return QStringLiteral("cancelled");
    case FailureKind::ConnectionError: return QStringLiteral("connectionError");
    case FailureKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

TransportFailure::TransportFailure(HttpRequest request_, std::optional<HttpResponse> response_, QString message_,
                                   FailureKind kind_, QString stackTrace_)
    : request(std::move(request_)), response(std::move(response_)), message(std::move(message_)), kind(kind_),
      stackTrace(std::move(stackTrace_))
{
    // what() returns a pointer into this text, so it is stored in the exception rather than built
    // on each call. Later changes to the public fields don't reach it.
    text_ = toString().toUtf8();
}

QString TransportFailure::toString() const
{
    QString out = QStringLiteral("TransportFailure(%1)").arg(failureKindName(kind));
    if (hasStatus())
        out += QStringLiteral(" status=%1").arg(status());
    // Null, not empty, means no message. A 404 with message "x" reads
    // "TransportFailure(badResponse) status=404: x".
    if (!message.isNull())
        out += QStringLiteral(": ") + message;
    return out;
}

} // namespace ch
