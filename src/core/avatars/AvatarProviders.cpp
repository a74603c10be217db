/*
 * Loads image bytes by way of memory, disk and then network, and drops memory entries when a
 * picture has changed. Both loaders ask the cache for a key first; a successful download is
 * remembered and passed to the disk under that key, so later requests can end at the cache. A
 * failed download stores nothing, which leaves the next request free to try again.
 */
#include "core/avatars/AvatarProviders.h"

#include "core/api/real/RealApiClient.h"
#include "core/avatars/AvatarKeys.h"
#include "core/servers/ServerState.h"
#include "core/utils/GlobalServiceUrl.h"

namespace ch {

QString defaultMediaBaseUrl()
{
    return globalServiceUrl().toString();
}

namespace detail {

namespace {

// Memory, then disk (a disk hit is kept in memory).
std::optional<QByteArray> cached(AvatarCache& cache, const QString& key)
{
    if (auto bytes = cache.fromMemory(key))
        return bytes;
    if (auto bytes = cache.readFromDisk(key)) {
        cache.remember(key, *bytes);
        return bytes;
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<AvatarBytes> loadAvatarBytes(Ref& ref, const AvatarRequest& request)
{
    if (!request.url || !request.key || request.url->isEmpty() || request.key->isEmpty())
        co_return std::nullopt;
    const QString key = *request.key;
    // The shared pointer is held by the coroutine, so the cache outlives the suspension during the
    // download.
    const std::shared_ptr<AvatarCache> cache = ref.read(avatarCacheProvider);
    if (auto bytes = cached(*cache, key))
        co_return bytes;
    // The version is added before the URL is resolved: "/a.png" with the key "u1_ff" becomes
    // "/a.png?v=ff", then the base URL goes in front.
    const QString url = resolveMediaUrl(withAvatarVersion(*request.url, avatarKeyVersion(key)),
                                        ref.read(mediaBaseUrlProvider));
    const AvatarBytes bytes = co_await cache->download(key, url);
    if (!bytes)
        co_return std::nullopt;
    cache->remember(key, *bytes);
    cache->saveToDisk(key, *bytes, true);
    co_return bytes;
}

QCoro::Task<AvatarBytes> loadMemberAvatarBytes(Ref& ref, const MemberAvatarRequest& request)
{
    const QString key = memberAvatarKey(request.serverId, request.userId, request.hash);
    const std::shared_ptr<AvatarCache> cache = ref.read(avatarCacheProvider);
    if (auto bytes = cached(*cache, key))
        co_return bytes;
    const std::shared_ptr<ApiClient> api = ref.read(apiClientProvider);
    const std::optional<MemberAvatarUrls> urls = co_await api->servers()->getMemberAvatarUrls(request.serverId,
                                                                                              request.userId);
    if (!urls)
        co_return std::nullopt;
    // The thumbnail URL comes from the community server, so a relative one is on that server.
    QString base = ref.read(mediaBaseUrlProvider);
    // A server without a community server URL leaves the global base in place.
    for (const Server& server : ref.read(serverProvider).servers) {
        if (server.serverId() == request.serverId && !server.csUrl().isEmpty())
            base = server.csUrl();
    }
    // Unlike in loadAvatarBytes no version is added here; the thumbnail URL is only resolved
    // against the base.
    const AvatarBytes bytes = co_await cache->download(key, resolveMediaUrl(urls->thumbUrl, base));
    if (!bytes)
        co_return std::nullopt;
    cache->remember(key, *bytes);
    cache->saveToDisk(key, *bytes, false);
    co_return bytes;
}

} // namespace detail

namespace {

void forget(ProviderContainer& container, const QString& prefix)
{
    container.read(avatarCacheProvider)->forgetPrefix(prefix);
}

} // namespace

void invalidateAvatarCache(ProviderContainer& container, const QString& userId)
{
    // The closing "_" ends the id, so forgetting "u1" does not touch the keys of "u12".
    forget(container, userId + QLatin1Char('_'));
}

void invalidateServerIconCache(ProviderContainer& container, const QString& serverId)
{
    forget(container, QStringLiteral("srv_") + serverId + QLatin1Char('_'));
}

void invalidateMemberAvatarCache(ProviderContainer& container, const QString& serverId, const QString& userId)
{
    // The hash is left out of the prefix, so entries for each earlier avatar of this member match
    // too.
    forget(container, QStringLiteral("srvmember_") + serverId + QLatin1Char('_') + userId + QLatin1Char('_'));
}

} // namespace ch
