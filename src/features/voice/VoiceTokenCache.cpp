/*
 * Serves voice credentials from a map while they are young enough and asks the API otherwise. Ages
 * are in microseconds on a time the caller passes in, so store and lookup need the same clock.
 */
#include "features/voice/VoiceTokenCache.h"

namespace ch {

VoiceTokenCache& VoiceTokenCache::instance()
{
    static VoiceTokenCache cache;
    return cache;
}

QString VoiceTokenCache::keyOf(const QString& userId, const QString& serverId, const QString& channelId)
{
    return userId + QLatin1Char('/') + serverId + QLatin1Char(':') + channelId;
}

std::optional<VoiceCredentials> VoiceTokenCache::lookup(const QString& key, qint64 nowUs)
{
    const auto it = entries_.constFind(key);
    if (it == entries_.constEnd())
        return std::nullopt;
    // The bound is inclusive: an entry stored at 1,000,000 is served at 16,000,000 and dropped at
    // 16,000,001.
    if (nowUs - it->fetchedAtUs <= kMaxAgeUs)
        return it->token;
    entries_.erase(it);
    return std::nullopt;
}

void VoiceTokenCache::store(const QString& key, qint64 nowUs, VoiceCredentials token)
{
    entries_.insert(key, Entry{nowUs, std::move(token)});
}

QCoro::Task<VoiceCredentials> fetchVoiceTokenCached(std::shared_ptr<ChannelApi> api, VoiceTokenCache& cache, Clock& clock, QString userId,
                                                    QString serverId, QString channelId)
{
    const QString key = VoiceTokenCache::keyOf(userId, serverId, channelId);
    if (auto cached = cache.lookup(key, clock.nowMs() * 1000))
        co_return *cached;
    VoiceCredentials fresh = co_await api->voiceToken(serverId, channelId);
    // The clock is read again after the wait, so the age counts from the reply, not from the
    // request.
    cache.store(key, clock.nowMs() * 1000, fresh);
    co_return fresh;
}

} // namespace ch
