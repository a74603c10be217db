// Outside text through the path and address helpers and the secret scrubber: a variable segment
// stays one segment, the gateway address and the global URL rules never crash, and scrubbing is
// stable (twice gives the same text) and leaves no bearer token behind.
#include "core/api/ApiPath.h"
#include "core/diagnostics/Scrub.h"
#include "core/utils/GlobalServiceUrl.h"
#include "core/websocket/GatewayAddress.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    try {
        const QString path = ch::apiPath(QStringLiteral("/api/v1/servers"), text, QStringLiteral("members"));
        // The segment can neither add a segment nor start a query or fragment.
        if (path.count(QLatin1Char('/')) != 5 || path.contains(QLatin1Char('?')) || path.contains(QLatin1Char('#')))
            std::abort();
        if (QUrl::fromPercentEncoding(ch::ApiPath::encodeSegment(text).toUtf8()) != text)
            std::abort();
    } catch (const ch::InvalidPathSegment&) {
        if (!text.isEmpty() && text != QLatin1String(".") && text != QLatin1String(".."))
            std::abort();
    }

    (void)ch::wsUrl(text);
    (void)ch::isConnectableCsUrl(text);
    (void)ch::globalGatewayUrl(QUrl(text));
    (void)ch::resolveGlobalServiceUrl(QStringLiteral("https://api.corvidhall.app"), text);

    const QString once = ch::scrubSecrets(text);
    if (ch::scrubSecrets(once) != once)
        std::abort();
    QString token = QStringLiteral("abc");
    for (const QChar c : text.left(32))
        if (c.unicode() < 128 && c.isLetterOrNumber())
            token += c;
    const QString bearer = ch::scrubSecrets(QStringLiteral("Authorization: Bearer ") + token);
    if (!bearer.contains(QLatin1String("[redacted]")))
        std::abort();
    return 0;
}
