#pragma once

#include <QByteArray>

namespace ch::platform {

// The public key (32 bytes) that release signatures are checked against, built into the client.
QByteArray builtInUpdatePublicKey();

// Whether `signature` is a valid Ed25519 signature of `message` by `publicKey` (32 bytes).
bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace ch::platform
