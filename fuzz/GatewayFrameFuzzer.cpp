// Feeds arbitrary bytes to the gateway frame reader the way a socket would: as a text frame and as
// a frame of bytes (strict UTF-8 first). The reader must never crash or throw; every input ends as
// an event or a failure with a reason.
#include "core/websocket/GatewayAddress.h"
#include "core/websocket/GatewayEvent.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const ch::GatewayParseResult asText = ch::parseGatewayFrame(bytes);
    if (!asText.ok() && asText.failure.reason.isEmpty())
        std::abort();  // a failure must say why
    if (asText.ok())
        (void)ch::gatewayEventSeq(*asText.event);

    if (const std::optional<QString> decoded = ch::decodeGatewayBytes(bytes)) {
        const ch::GatewayParseResult asBytes = ch::parseGatewayFrame(*decoded);
        // Decoding valid UTF-8 and parsing the text must agree with parsing the bytes.
        if (asBytes.ok() != asText.ok())
            std::abort();
    }
    return 0;
}
