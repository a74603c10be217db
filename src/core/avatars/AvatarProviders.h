#pragma once

#include "core/avatars/AvatarCache.h"
#include "core/state/FutureProvider.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

// The image bytes of one avatar or icon, or nothing (no picture, or the fetch failed).
using AvatarBytes = std::optional<QByteArray>;

// (image URL, cache key); either may be absent, which gives nothing.
struct AvatarRequest {
    std::optional<QString> url;
    std::optional<QString> key;
    bool operator==(const AvatarRequest&) const = default;
};
inline size_t qHash(const AvatarRequest& r, size_t seed = 0)
{
    return qHashMulti(seed, r.url.value_or(QString()), r.key.value_or(QString()), bool(r.url), bool(r.key));
}

struct MemberAvatarRequest {
    QString serverId;
    QString userId;
    QString hash;
    bool operator==(const MemberAvatarRequest&) const = default;
};
inline size_t qHash(const MemberAvatarRequest& r, size_t seed = 0)
{
    return qHashMulti(seed, r.serverId, r.userId, r.hash);
}

// The process-wide cache (tests give one on a directory of their own).
inline const Provider<std::shared_ptr<AvatarCache>> avatarCacheProvider{
    "avatarCacheProvider", [](Ref&) { return std::make_shared<AvatarCache>(AvatarCache::defaultDirectory()); }};

// The global service's base URL, from which relative media URLs ("/…") hang.
QString defaultMediaBaseUrl();
inline const Provider<QString> mediaBaseUrlProvider{"mediaBaseUrlProvider", [](Ref&) { return defaultMediaBaseUrl(); }};

namespace detail {
QCoro::Task<AvatarBytes> loadAvatarBytes(Ref& ref, const AvatarRequest& request);
QCoro::Task<AvatarBytes> loadMemberAvatarBytes(Ref& ref, const MemberAvatarRequest& request);
} // namespace detail

// The one way a view gets avatar or icon bytes: memory, then the cache directory, then the
// network (with "v=<hash>" added). The key is user id + "_" + avatar hash for a user and "srv_"
// + server id + "_" + icon hash for a server icon.
inline const FutureFamily<AvatarBytes, AvatarRequest> avatarBytesProvider{"avatarBytesProvider",
                                                                         &detail::loadAvatarBytes};

// A member's own avatar on one server: memory and disk under "srvmember_…", else the server's
// avatar URLs (none when it answers 404), then the thumbnail as given. Other failures of the
// URL request are the provider's error.
inline const FutureFamily<AvatarBytes, MemberAvatarRequest> memberAvatarBytesProvider{
    "memberAvatarBytesProvider", &detail::loadMemberAvatarBytes};

// After an upload or reset: the memory entries of that user, server icon or member avatar go
// (the disk keeps its files; the new image comes with a new hash and so a new key).
void invalidateAvatarCache(ProviderContainer& container, const QString& userId);
void invalidateServerIconCache(ProviderContainer& container, const QString& serverId);
void invalidateMemberAvatarCache(ProviderContainer& container, const QString& serverId, const QString& userId);

} // namespace ch
