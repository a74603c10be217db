/*
 * Builds a signed token that admits one user to one room. Header and claims become compact JSON,
 * then base64url text, and the HMAC over both joined by a dot is added as the third part. The key
 * is drawn once per process and kept in memory, so a token from an earlier run no longer verifies.
 */
#include "devservice/routes/MediaToken.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace ch::devservice {

namespace {

QByteArray base64Url(const QByteArray& bytes)
{
    // JWT parts use the URL alphabet without "=" padding; the 32 bytes of a signature become 43
    // characters, not 44.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

}  // namespace

QString mediaToken(const QString& userId, const QString& room, const QJsonArray& demoPeers)
{
    static const QByteArray key = [] {
        QByteArray k(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(k.begin(), k.end());
        return k;
    }();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray header = base64Url(QJsonDocument(QJsonObject{{QStringLiteral("alg"), QStringLiteral("HS256")},
                                                                  {QStringLiteral("typ"), QStringLiteral("JWT")}})
                                            .toJson(QJsonDocument::Compact));
    QJsonObject claimSet{{QStringLiteral("sub"), userId},
                         {QStringLiteral("iat"), now},
                         {QStringLiteral("exp"), now + 600},
                         {QStringLiteral("video"), QJsonObject{{QStringLiteral("room"), room}, {QStringLiteral("roomJoin"), true}}}};
    if (!demoPeers.isEmpty())
        claimSet.insert(QStringLiteral("demo_peers"), demoPeers);
    const QByteArray claims = base64Url(QJsonDocument(claimSet).toJson(QJsonDocument::Compact));
    // The signature covers the encoded text, so exactly these two parts, with the dot, must go
    // into the token below.
    const QByteArray signature =
        base64Url(QMessageAuthenticationCode::hash(header + '.' + claims, key, QCryptographicHash::Sha256));
    return QString::fromLatin1(header + '.' + claims + '.' + signature);
}

}  // namespace ch::devservice
