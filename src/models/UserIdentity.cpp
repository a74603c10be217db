/*
 * Converts the different sources of a person's data into one identity value, and back into a User.
 * Each factory fills what its source knows and leaves the rest at the member defaults. The avatar
 * cache key is derived from the finished identity.
 */
#include "models/UserIdentity.h"

#include <QCryptographicHash>

namespace ch {

UserIdentity UserIdentity::fromUser(const User& user)
{
    UserIdentity id;
    id.userId = user.userId();
    id.displayName = user.displayName();
    id.globalHandle = user.globalHandle();
    id.status = user.status();
    id.avatarHash = user.avatarHash();
    id.avatarUrl = user.avatarThumbUrl();
    return id;
}

User UserIdentity::toUser() const
{
    // A missing handle turns into an empty text, so going through toUser and fromUser yields an
    // empty handle instead of none.
    return User(userId, globalHandle.value_or(QString()), displayName)
        .copyWith({.avatarThumbUrl = avatarUrl, .avatarHash = avatarHash, .status = status});
}

UserIdentity UserIdentity::fromMember(const Member& member)
{
    UserIdentity id;
    id.userId = member.userId();
    id.displayName = member.effectiveName();
    id.globalHandle = member.globalHandle();
    id.status = member.status();
    // Presence decides, not content: a server hash that is set but empty still wins over the
    // global one.
    id.avatarHash = member.serverAvatarHash() ? member.serverAvatarHash() : member.avatarHash();
    id.avatarUrl = member.avatarUrl();
    return id;
}

UserIdentity UserIdentity::fromDmMember(const DmChannelMember& member)
{
    return fromUser(member.toUser());
}

UserIdentity UserIdentity::fromId(const QString& userId, const std::optional<QString>& name)
{
    UserIdentity id;
    id.userId = userId;
    id.displayName = name ? *name : fallbackName(userId);
    return id;
}

QString UserIdentity::fallbackName(const QString& userId)
{
    return QStringLiteral("User ") + userId.left(6);
}

QString UserIdentity::avatarCacheKey() const
{
    if (!avatarUrl || avatarUrl->isEmpty())
        return {};
    // With a hash the key ignores the address: id "42" and hash "ab" give "42_ab" whatever the URL
    // is.
    if (avatarHash && !avatarHash->isEmpty())
        return userId + QLatin1Char('_') + *avatarHash;
    // SHA-1 gives 40 hex digits, of which 16 are kept. It is the same in every run, unlike a
    // seeded qHash, so keys stay comparable across restarts.
    const QByteArray digest = QCryptographicHash::hash(avatarUrl->toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return userId + QLatin1Char('_') + QString::fromLatin1(digest);
}

} // namespace ch
