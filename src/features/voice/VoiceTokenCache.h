#pragma once

#include "core/api/ChannelApi.h"
#include "core/state/Clock.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

// The media-room credentials fetched in the last 15 s, one map for the process (it outlives the
// voice notifier). Keyed by the signed-in user as well as the server and channel: a token names
// the user it was issued to, so another user signing in never gets it.
class VoiceTokenCache {
public:
    static constexpr qint64 kMaxAgeUs = 15'000'000;

    static VoiceTokenCache& instance();
    static QString keyOf(const QString& userId, const QString& serverId, const QString& channelId);

    // An entry at most 15 s old; an older one is removed.
    std::optional<VoiceCredentials> lookup(const QString& key, qint64 nowUs);
    void store(const QString& key, qint64 nowUs, VoiceCredentials token);
    void clear() { entries_.clear(); }
    qsizetype size() const { return entries_.size(); }

private:
    struct Entry {
        qint64 fetchedAtUs = 0;
        VoiceCredentials token;
    };
    QHash<QString, Entry> entries_;
};

// From the cache when fresh, else from the voice-token request (stored on success; a failure
// stores nothing and reaches the caller).
QCoro::Task<VoiceCredentials> fetchVoiceTokenCached(std::shared_ptr<ChannelApi> api, VoiceTokenCache& cache, Clock& clock, QString userId,
                                                    QString serverId, QString channelId);

} // namespace ch
