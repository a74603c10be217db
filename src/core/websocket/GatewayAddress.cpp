#include "core/websocket/GatewayAddress.h"

#include <QStringDecoder>

namespace ch {

namespace {

QString httpToWs(QString url) {
    if (url.startsWith(QLatin1String("http")))
        url.replace(0, 4, QStringLiteral("ws"));
    return url;
}

} // namespace

QString wsUrl(const QString& csUrl) {
    QString url = csUrl;
    qsizetype end = url.size();
    while (end > 0 && url.at(end - 1).isSpace())
        --end;
    url.truncate(end);
    url = httpToWs(url);
    end = url.size();
    while (end > 0 && url.at(end - 1) == QLatin1Char('/'))
        --end;
    url.truncate(end);
    return url + QStringLiteral("/api/v1/gateway");
}

QString globalGatewayUrl(const QUrl& globalBase) {
    return httpToWs(globalBase.toString()) + QStringLiteral("/api/v1/gateway");
}

bool isConnectableCsUrl(const QString& csUrl) {
    const QUrl url(csUrl.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.port() != 0;
}

std::optional<QString> decodeGatewayBytes(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace ch
