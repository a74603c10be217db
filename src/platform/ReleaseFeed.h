#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace ch::platform {

// A version "major.minor.patch" with an optional "+build"; ordered by its four numbers.
struct ReleaseVersion {
    std::array<quint64, 4> parts{};
    static std::optional<ReleaseVersion> parse(const QString& text);
    auto operator<=>(const ReleaseVersion&) const = default;
};

// The one release a feed offers:
//   {"version": "1.0.700+700", "url": "<package address, may be relative to the feed>",
//    "sha256": "<64 hex digits>", "size": <bytes>, "signature": "<base64 Ed25519 signature>"}
// The signature covers signedMessage(): the version, the digest and the size together, so that a
// feed can neither pass an old package off as a new version nor swap the package.
struct ReleaseEntry {
    QString version;
    QUrl packageUrl;
    QByteArray sha256;  // 32 bytes
    qint64 size = 0;
    QByteArray signature;  // 64 bytes

    QByteArray signedMessage() const;
    static QByteArray signedMessage(const QString& version, const QByteArray& sha256, qint64 size);
};

// Largest feed document and package accepted.
inline constexpr qint64 kMaxFeedBytes = 65536;
inline constexpr qint64 kMaxPackageBytes = 512LL * 1024 * 1024;

// Reads a feed document; throws std::runtime_error naming what is wrong. A relative package
// address is resolved against `feedUrl`.
ReleaseEntry parseReleaseFeed(const QByteArray& document, const QUrl& feedUrl);

// Only https, or plain http to this machine (the local service), may carry an update.
bool isAllowedUpdateUrl(const QUrl& url);

} // namespace ch::platform
