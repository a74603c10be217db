#include "platform/PackageVerifier.h"

#include "core/utils/LibrarySymbol.h"

#include <QLibrary>

#include <openssl/evp.h>

#include <memory>

namespace ch::platform {

namespace {

// The few OpenSSL functions a signature check needs, resolved from libcrypto when a package is
// first checked: a start that installs no update does not map the library (about 1.4 MiB).
struct Crypto {
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
};

// Null when libcrypto cannot be loaded: then no signature is valid.
const Crypto* crypto()
{
    static const std::unique_ptr<Crypto> loaded = [] {
        QLibrary library(QStringLiteral("crypto"), 3);
        auto c = std::make_unique<Crypto>();
        const bool complete = resolveSymbol(library, c->newRawPublicKey, "EVP_PKEY_new_raw_public_key")
            && resolveSymbol(library, c->freeKey, "EVP_PKEY_free") && resolveSymbol(library, c->newContext, "EVP_MD_CTX_new")
            && resolveSymbol(library, c->freeContext, "EVP_MD_CTX_free")
            && resolveSymbol(library, c->verifyInit, "EVP_DigestVerifyInit") && resolveSymbol(library, c->verify, "EVP_DigestVerify");
        return complete ? std::move(c) : nullptr;
    }();
    return loaded.get();
}

} // namespace

QByteArray builtInUpdatePublicKey()
{
    return QByteArray::fromHex(CH_UPDATE_PUBLIC_KEY);
}

bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    const Crypto* c = crypto();
    if (!c)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(c->freeKey)> key(
        c->newRawPublicKey(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()), 32),
        c->freeKey);
    std::unique_ptr<EVP_MD_CTX, decltype(c->freeContext)> context(c->newContext(), c->freeContext);
    if (!key || !context || c->verifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return c->verify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                     reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
        == 1;
}

} // namespace ch::platform
