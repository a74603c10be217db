#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace ch {

// Gateway address of a community server: trailing white space removed, a leading "http" turned
// into "ws" once (https -> wss), trailing slashes removed, "/api/v1/gateway" appended.
QString wsUrl(const QString& csUrl);

// Gateway address of the global service; its base has no trailing slash.
QString globalGatewayUrl(const QUrl& globalBase);

// A community-server URL gets a gateway client only when it names a host and no explicit port 0.
bool isConnectableCsUrl(const QString& csUrl);

// Byte frames are strict UTF-8; none when the bytes do not decode, so the caller can log and
// drop the frame instead of treating remote data as an error of the application.
std::optional<QString> decodeGatewayBytes(const QByteArray& bytes);

} // namespace ch
