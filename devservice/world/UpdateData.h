#pragma once

#include <QByteArray>
#include <QString>

namespace ch::devservice {

class World;

// The release the update feed offers, signed with the local service's development key (never a
// key of a real release), and the faults tests put into it.
class UpdateData {
public:
    explicit UpdateData(World&);

    QString version = QStringLiteral("1.0.660+660");
    QByteArray package = QByteArrayLiteral("#!/bin/sh\necho CorvidHall 1.0.660\n");

    // Faults: the feed names another version than the one signed; the package served differs
    // from the signed one; the body ends after this many bytes and the connection closes; the
    // feed is not JSON; the signature is made with another key.
    QString feedVersionOverride;
    bool tamperPackage = false;
    qint64 cutAfterBytes = -1;
    bool malformedFeed = false;
    bool foreignSignature = false;

    // The feed document, with the package address relative to the feed.
    QByteArray feedDocument() const;
    // The package bytes as served, faults applied.
    QByteArray servedPackage() const;

    // The public half of the development key (32 bytes), for the tests and the client's default.
    static QByteArray devPublicKey();
    // An Ed25519 signature of `message` by the development key (or by a foreign key).
    static QByteArray sign(const QByteArray& message, bool foreign = false);
    // What a release signature covers.
    static QByteArray signedMessage(const QString& version, const QByteArray& sha256, qint64 size);
};

}  // namespace ch::devservice
