#include "platform/ReleaseFeed.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

namespace ch::platform {
namespace {

[[noreturn]] void malformed(const char* what)
{
    throw std::runtime_error(std::string("malformed release feed: ") + what);
}

} // namespace

std::optional<ReleaseVersion> ReleaseVersion::parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})(?:\\+(\\d{1,9}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    ReleaseVersion v;
    for (int i = 0; i < 4; ++i)
        v.parts[size_t(i)] = m.captured(i + 1).toULongLong();
    return v;
}

QByteArray ReleaseEntry::signedMessage(const QString& version, const QByteArray& sha256, qint64 size)
{
    return "corvidhall-update\nversion=" + version.toUtf8() + "\nsha256=" + sha256.toHex() + "\nsize="
        + QByteArray::number(size) + '\n';
}

QByteArray ReleaseEntry::signedMessage() const
{
    return signedMessage(version, sha256, size);
}

bool isAllowedUpdateUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

ReleaseEntry parseReleaseFeed(const QByteArray& document, const QUrl& feedUrl)
{
    if (document.size() > kMaxFeedBytes)
        malformed("too large");
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        malformed("not a JSON object");
    const QJsonObject o = json.object();
    ReleaseEntry entry;
    entry.version = o.value(QStringLiteral("version")).toString();
    if (!ReleaseVersion::parse(entry.version))
        malformed("no valid version");
    const QString url = o.value(QStringLiteral("url")).toString();
    entry.packageUrl = feedUrl.resolved(QUrl(url));
    if (url.isEmpty() || !isAllowedUpdateUrl(entry.packageUrl))
        malformed("no acceptable package address");
    const QString digest = o.value(QStringLiteral("sha256")).toString();
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex64.match(digest).hasMatch())
        malformed("no SHA-256 digest");
    entry.sha256 = QByteArray::fromHex(digest.toLatin1());
    const QJsonValue size = o.value(QStringLiteral("size"));
    if (!size.isDouble() || size.toDouble() < 1 || size.toDouble() > double(kMaxPackageBytes)
        || size.toDouble() != double(qint64(size.toDouble())))
        malformed("no valid size");
    entry.size = qint64(size.toDouble());
    const auto signature = QByteArray::fromBase64Encoding(o.value(QStringLiteral("signature")).toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != 64)
        malformed("no valid signature");
    entry.signature = signature.decoded;
    return entry;
}

} // namespace ch::platform
