#pragma once

// The soundboard's records: the sounds, combos and favourites of a library, a server's soundboard
// settings, the entrance-sound choice, the small answers of the upload steps and the bodies the
// client sends to the soundboard endpoints.

#include "models/Record.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

#define CH_SOUNDBOARD_ANIMATION_FIELDS(F)                                                       \
    F(QString, animationType, "animation_type", required)                                       \
    F(QJsonObject, config, "config", orEmpty)

// The full-screen animation attached to a sound, a play or a combo step.
class SoundboardAnimation {
    CH_RECORD(SoundboardAnimation, CH_SOUNDBOARD_ANIMATION_FIELDS)
    CH_RECORD_COPY(SoundboardAnimation, CH_SOUNDBOARD_ANIMATION_FIELDS)
};

// One sound of a server's library, or one of the user's own sounds. Holds real numbers (volume,
// waveform peaks), so it is read and written by hand; required keys, integer truncation and
// defaults follow the other records.
struct SoundboardSound {
    QString soundId;
    QString ownerType;  // "server" or "user"
    QString ownerId;
    std::optional<QString> serverId;
    std::optional<QString> serverName;
    QString name;
    QString emoji;
    QString contentHash;
    qint64 durationMs = 0;
    QList<double> waveformPeaks;
    qint64 playCount = 0;
    QString status;  // "ready", "failed", anything else: not yet processed
    std::optional<QString> errorReason;
    double volume = 1.0;
    std::optional<SoundboardAnimation> animation;
    std::optional<QString> url;
    std::optional<DateTime> urlExpiresAt;
    DateTime createdAt;
    DateTime updatedAt;
    QString mediaKind = QStringLiteral("audio");
    std::optional<QString> thumbnailUrl;
    std::optional<DateTime> thumbnailUrlExpiresAt;
    std::optional<qint64> width;
    std::optional<qint64> height;

    bool operator==(const SoundboardSound&) const = default;
    static SoundboardSound fromJson(const QJsonObject& o);
    OrderedJson toJson() const;
};

#define CH_SOUNDBOARD_FAVORITE_ENTRY_FIELDS(F)                                                  \
    F(QString, soundId, "sound_id", required)                                                   \
    F(qint64, position, "position", required)

// One favourite of the user; a JSON array of these is the body of the favourites endpoint.
class SoundboardFavoriteEntry {
    CH_RECORD(SoundboardFavoriteEntry, CH_SOUNDBOARD_FAVORITE_ENTRY_FIELDS)
    CH_RECORD_COPY(SoundboardFavoriteEntry, CH_SOUNDBOARD_FAVORITE_ENTRY_FIELDS)
};

#define CH_SOUNDBOARD_COMBO_STEP_FIELDS(F)                                                      \
    F(qint64, stepIndex, "step_index", required)                                                \
    F(QString, soundId, "sound_id", required)                                                   \
    F(qint64, delayMs, "delay_ms", required)

class SoundboardComboStep {
    CH_RECORD(SoundboardComboStep, CH_SOUNDBOARD_COMBO_STEP_FIELDS)
};

#define CH_SOUNDBOARD_COMBO_FIELDS(F)                                                           \
    F(QString, comboId, "combo_id", required)                                                   \
    F(QString, ownerType, "owner_type", required)                                               \
    F(QString, ownerId, "owner_id", required)                                                   \
    F(std::optional<QString>, serverId, "server_id", nullable)                                  \
    F(QString, name, "name", required)                                                          \
    F(QString, emoji, "emoji", required)                                                        \
    F(QList<SoundboardComboStep>, steps, "steps", orEmpty)

// A named sequence of timed sounds.
class SoundboardCombo {
    CH_RECORD(SoundboardCombo, CH_SOUNDBOARD_COMBO_FIELDS)
};

// What a server's soundboard offers the user. One bad element fails the whole library.
struct SoundboardLibrary {
    QList<SoundboardSound> serverSounds;
    QList<SoundboardSound> mySounds;
    QList<SoundboardCombo> combos;
    QList<SoundboardFavoriteEntry> favorites;

    bool operator==(const SoundboardLibrary&) const = default;
    static SoundboardLibrary fromJson(const QJsonObject& o);
};

#define CH_SOUNDBOARD_SERVER_SETTINGS_FIELDS(F)                                                 \
    F(QString, serverId, "server_id", required)                                                 \
    F(bool, enabled, "enabled", required)                                                       \
    F(qint64, maxPlaysPer10s, "max_plays_per_10s", required)                                    \
    F(bool, entranceSoundsEnabled, "entrance_sounds_enabled", required)                         \
    F(bool, superAnimationsEnabled, "super_animations_enabled", required)                       \
    F(qint64, maxSounds, "max_sounds", required)                                                \
    F(qint64, maxSoundDurationMs, "max_sound_duration_ms", required)                            \
    F(qint64, maxSoundFileBytes, "max_sound_file_bytes", required)

// A server's soundboard switches and limits.
class SoundboardServerSettings {
    CH_RECORD(SoundboardServerSettings, CH_SOUNDBOARD_SERVER_SETTINGS_FIELDS)
    CH_RECORD_COPY(SoundboardServerSettings, CH_SOUNDBOARD_SERVER_SETTINGS_FIELDS)
};

#define CH_SOUNDBOARD_ENTRANCE_SETTINGS_FIELDS(F)                                               \
    F(std::optional<QString>, soundId, "sound_id", nullable)                                    \
    F(bool, enabled, "enabled", required)

// The sound played when the user joins a voice channel; no soundId: none chosen.
class SoundboardEntranceSettings {
    CH_RECORD(SoundboardEntranceSettings, CH_SOUNDBOARD_ENTRANCE_SETTINGS_FIELDS)
};

#define CH_SOUNDBOARD_UPLOAD_TOKEN_FIELDS(F)                                                    \
    F(QString, stagingKey, "staging_key", required)                                             \
    F(QString, uploadUrl, "upload_url", required)

// An upload slot: the key to finalise with and the presigned address the file goes to. The
// address is a credential: keep it out of log lines.
class SoundboardUploadToken {
    CH_RECORD(SoundboardUploadToken, CH_SOUNDBOARD_UPLOAD_TOKEN_FIELDS)
};

// The answer of a finalised upload. "status" must be present as a text but is not kept.
struct SoundboardSoundCreated {
    QString soundId;

    bool operator==(const SoundboardSoundCreated&) const = default;
    static SoundboardSoundCreated fromJson(const QJsonObject& o);
};

// The analysis of an uploaded clip: its length and the peaks of its waveform.
struct SoundboardAnalyzeResponse {
    qint64 durationMs = 0;
    QList<double> waveformPeaks;

    bool operator==(const SoundboardAnalyzeResponse&) const = default;
    static SoundboardAnalyzeResponse fromJson(const QJsonObject& o);
};

// ---- request bodies (written only; keys in the order given, null values left out) -----------

struct SoundboardAnimationRequest {
    QString animationType;
    std::optional<QJsonObject> config;

    static SoundboardAnimationRequest from(const SoundboardAnimation& animation)
    {
        return {animation.animationType(), animation.config()};
    }
    OrderedJson toJson() const;
};

struct SoundboardPlayRequest {
    std::optional<QString> soundId;
    std::optional<QString> comboId;
    std::optional<QString> externalUrl;
    std::optional<QString> name;
    std::optional<QString> emoji;
    std::optional<QString> contentHash;
    std::optional<double> volume;
    std::optional<SoundboardAnimationRequest> animation;

    OrderedJson toJson() const;
};

struct SoundboardFinalizeRequest {
    QString stagingKey;
    QString name;
    QString emoji;
    qint64 trimStartMs = 0;
    qint64 trimEndMs = 0;
    double loudnessOffsetDb = 0;
    QString ownerType;  // "server" or "user"
    std::optional<SoundboardAnimationRequest> animation;
    std::optional<QString> mediaKind;  // "video" for a video clip, left out for audio

    OrderedJson toJson() const;
};

struct SoundboardSettingsPatch {
    std::optional<bool> enabled;
    std::optional<qint64> maxPlaysPer10s;
    std::optional<bool> entranceSoundsEnabled;
    std::optional<bool> superAnimationsEnabled;
    std::optional<qint64> maxSoundFileBytes;

    OrderedJson toJson() const;
};

struct SoundboardEntranceRequest {
    std::optional<QString> soundId;
    bool enabled = false;
    // True when a per-server entrance uses one of the user's own sounds; always false user-wide.
    bool global = false;

    OrderedJson toJson() const;
};

struct SoundboardPatchSoundRequest {
    std::optional<QString> name;
    std::optional<QString> emoji;
    std::optional<double> volume;
    std::optional<SoundboardAnimationRequest> animation;

    OrderedJson toJson() const;
};

} // namespace ch
