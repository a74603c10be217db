#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace ch::devservice {

class World;

struct SoundRecord {
    QString soundId;
    QString ownerType;  // "server" or "user"
    QString ownerId;    // the server's or the user's id
    QString uploaderId;
    QString name;
    QString emoji;
    QString contentHash;  // lower-case hex SHA-256 of the clip
    qint64 durationMs = 0;
    QList<double> peaks;
    qint64 playCount = 0;
    QString status = QStringLiteral("ready");  // "processing", "ready" or "failed"
    QString errorReason;                        // why processing failed
    double volume = 1.0;
    std::optional<QJsonObject> animation;  // {"animation_type", "config"}
    QString mediaKind = QStringLiteral("audio");
    QByteArray bytes;
    QDateTime createdAt;
    QDateTime updatedAt;
};

struct SoundboardLimits {
    bool enabled = true;
    int maxPlaysPer10s = 5;
    bool entranceSoundsEnabled = true;
    bool superAnimationsEnabled = true;
    int maxSounds = 50;
    qint64 maxSoundDurationMs = 10'000;
    qint64 maxSoundFileBytes = 2 * 1024 * 1024;
};

struct EntranceChoice {
    std::optional<QString> soundId;
    bool enabled = false;
    bool global = false;
};

// An upload slot: the file goes to the slot's address, then finalising turns it into a sound.
struct StagedClip {
    QString ownerType;
    QString ownerId;
    QString userId;
    std::optional<QByteArray> bytes;  // none until the file arrived
};

struct FavoriteData {
    QString soundId;
    int position = 0;
};

// Server sounds, users' own sounds, soundboard settings, entrance sounds and favourites.
class SoundboardData {
public:
    explicit SoundboardData(World& world);

    QList<SoundRecord>& sounds() { return m_sounds; }
    SoundRecord* sound(const QString& soundId);
    SoundboardLimits& limits(const QString& serverId) { return m_limits[serverId]; }
    // Keyed by user id and server id, "" for the user-wide choice.
    EntranceChoice& entrance(const QString& userId, const QString& serverId) { return m_entrances[userId + u'|' + serverId]; }
    QList<FavoriteData>& favorites(const QString& userId, const QString& serverId) { return m_favorites[userId + u'|' + serverId]; }
    QHash<QString, StagedClip>& staged() { return m_staged; }
    // Plays of the last 10 s on one server; true when one more is allowed (and counts it).
    bool allowPlay(const QString& serverId, int maxPer10s, const QDateTime& now);

    // How processing of a new sound ends: after this many status reads that answer "processing"
    // (negative: it never ends), as "ready", or as "failed" with `processingFailure` when set.
    int processingReads = 2;
    std::optional<QString> processingFailure;
    // The join sound of a user arriving in a voice channel of the server: the server's own choice
    // while it is on, else the user-wide one while that is on; none when the server turned
    // entrance sounds off or the chosen sound is not ready.
    const SoundRecord* entranceSound(const QString& serverId, const QString& userId);
    // Where a ready sound's clip is served on a listener.
    static QString mediaUrl(const QString& baseUrl, const QString& soundId);
    // SOUNDBOARD_ENTRANCE_PLAY of that sound for the channel, as played by the arriving user.
    static QJsonObject entranceEvent(const SoundRecord& sound, const QString& channelId, const QString& userId,
                                     const QString& baseUrl);

    // A status read of a sound: moves a processing sound on as above.
    void readStatus(SoundRecord& sound);
    void startProcessing(const QString& soundId) { m_processing.insert(soundId, processingReads); }

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_sounds, m_limits, m_entrances, m_favorites, m_staged);
    }

private:
    QList<SoundRecord> m_sounds;
    QHash<QString, SoundboardLimits> m_limits;
    QHash<QString, EntranceChoice> m_entrances;
    QHash<QString, QList<FavoriteData>> m_favorites;
    QHash<QString, StagedClip> m_staged;
    QHash<QString, std::deque<QDateTime>> m_plays;
    QHash<QString, int> m_processing;  // sound id → status reads still answered "processing"
};

}  // namespace ch::devservice
