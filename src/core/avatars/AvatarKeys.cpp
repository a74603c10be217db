/*
 * Builds and splits the cache keys of avatars and icons and prepares media URLs for fetching. The
 * builders join their parts with "_" and the two readers cut at the last "_", so a hash comes back
 * whole only if it has no "_" itself.
 */
#include "core/avatars/AvatarKeys.h"

#include <QRegularExpression>
#include <QUrl>

namespace ch {

QString userAvatarKey(const QString& userId, const QString& avatarHash)
{
    return userId + QLatin1Char('_') + avatarHash;
}

QString serverIconKey(const QString& serverId, const QString& iconHash)
{
    return QStringLiteral("srv_") + serverId + QLatin1Char('_') + iconHash;
}

QString memberAvatarKey(const QString& serverId, const QString& userId, const QString& avatarHash)
{
    return QStringLiteral("srvmember_") + serverId + QLatin1Char('_') + userId + QLatin1Char('_') + avatarHash;
}

QString avatarKeyId(const QString& key)
{
    // Cutting at the last "_" keeps ids that contain one: "srv_12_ab" gives the id "srv_12", and
    // avatarKeyVersion gives "ab".
    const qsizetype cut = key.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? key : key.left(cut);
}

QString avatarKeyVersion(const QString& key)
{
    const qsizetype cut = key.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? key : key.mid(cut + 1);
}

QString withAvatarVersion(const QString& url, const QString& version)
{
    const QChar glue = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    // Percent-encoding keeps a "&" or "#" in the version from ending the parameter early.
    return url + glue + QStringLiteral("v=") + QString::fromLatin1(QUrl::toPercentEncoding(version));
}

QString resolveMediaUrl(const QString& url, const QString& baseUrl)
{
    if (url.startsWith(QLatin1Char('/'))) {
        QString base = baseUrl;
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        return base + url;
    }
    // Text without a scheme, such as "img/a.png", fails the test below and gives "".
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty())
        return url;
    return {};
}

bool isSafeAvatarFileName(const QString& key)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,200}$"));
    return safe.match(key).hasMatch();
}

} // namespace ch
