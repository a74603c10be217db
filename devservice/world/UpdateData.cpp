/*
 * Builds the update feed and the package bytes of the local service, signed with a development
 * key, with faults that can be switched on. feedDocument hashes the package, has signedMessage lay
 * out version, digest and size as text, and puts the result of sign into the JSON. Feed and
 * package are computed from the public fields on each call, so a changed field shows in the next
 * answer.
 */
#include "devservice/world/UpdateData.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

#include <memory>

namespace ch::devservice {
namespace {

// The development signing key of the local service's packages. It signs test releases only; the
// client holds nothing but its public half, and release builds pin their own key instead.
const char* const kDevSigningSeed = "aed6c5ca24ea5e849217851660497511c8a5da00a9fe1da77f6b84362924e385";
// Has to stay the public half of kDevSigningSeed: if one is changed alone, signatures from sign no
// longer verify against devPublicKey.
const char* const kDevPublicKey = "33195c14d456c624c43d0660497a8e32f62239b64f960dfc41d3e7bd1ddb3b86";
// Another key, for the "signed by someone else" fault.
const char* const kForeignSeed = "0101010101010101010101010101010101010101010101010101010101010101";

}  // namespace

UpdateData::UpdateData(World&) {}

QByteArray UpdateData::devPublicKey()
{
    return QByteArray::fromHex(kDevPublicKey);
}

// A verifier has to rebuild this text byte for byte, the last newline included. The digest comes
// in as raw bytes and is written as lower-case hex.
QByteArray UpdateData::signedMessage(const QString& version, const QByteArray& sha256, qint64 size)
{
    return "corvidhall-update\nversion=" + version.toUtf8() + "\nsha256=" + sha256.toHex() + "\nsize="
        + QByteArray::number(size) + '\n';
}

QByteArray UpdateData::sign(const QByteArray& message, bool foreign)
{
    const QByteArray seed = QByteArray::fromHex(foreign ? kForeignSeed : kDevSigningSeed);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.constData()),
                                     size_t(seed.size())),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    // Ed25519 does its own hashing, so no digest is named and the message is signed in a single
    // call. A failure gives an empty array instead of 64 bytes.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                          reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
            != 1)
        return {};
    return signature;
}

QByteArray UpdateData::feedDocument() const
{
    if (malformedFeed)
        return QByteArrayLiteral("{\"version\": \"1.0.");
    // Taken from package and not from servedPackage, so a tampered download does not match this
    // digest.
    const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256);
    // feedVersionOverride changes only the version field. The address and the signed message keep
    // the real version, so the signature does not fit what the feed claims.
    const QJsonObject feed{
        {QStringLiteral("version"), feedVersionOverride.isEmpty() ? version : feedVersionOverride},
        {QStringLiteral("url"), QStringLiteral("packages/") + version},
        {QStringLiteral("sha256"), QString::fromLatin1(digest.toHex())},
        {QStringLiteral("size"), double(package.size())},
        {QStringLiteral("signature"),
         QString::fromLatin1(sign(signedMessage(version, digest, package.size()), foreignSignature).toBase64())},
    };
    return QJsonDocument(feed).toJson(QJsonDocument::Compact);
}

QByteArray UpdateData::servedPackage() const
{
    // Works on a copy, so the feed goes on describing the untouched package.
    QByteArray bytes = package;
    // Flips one bit and keeps the length, so a size check alone does not notice: the default
    // package ends in "0" and a newline, and that 0x30 becomes 0x10.
    if (tamperPackage && !bytes.isEmpty())
        bytes[bytes.size() - 2] = bytes.at(bytes.size() - 2) ^ 0x20;
    return bytes;
}

}  // namespace ch::devservice
