#pragma once

// The data objects of the five soundboard gateway operations. Read only: the gateway hands them
// to the soundboard store, which drops one that fails to read.

#include "models/DateTime.h"
#include "models/Soundboard.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// "SOUNDBOARD_PLAY" and "SOUNDBOARD_ENTRANCE_PLAY".
struct SoundboardPlayEvent {
    QString channelId;
    QString triggeredBy;  // the sender's user id
    QString soundId;
    QString name;
    QString emoji;
    QString contentHash;
    QString url;
    DateTime urlExpiresAt;
    double volume = 1.0;
    std::optional<SoundboardAnimation> animation;
    QString mediaKind = QStringLiteral("audio");
    std::optional<qint64> width;
    std::optional<qint64> height;

    bool operator==(const SoundboardPlayEvent&) const = default;
    static SoundboardPlayEvent fromJson(const QJsonObject& o);
};

// One step inside a combo play; it starts `delayMs` after the operation arrived.
struct SoundboardComboStepEvent {
    QString soundId;
    QString contentHash;
    QString url;
    DateTime urlExpiresAt;
    QString emoji;
    qint64 delayMs = 0;
    double volume = 1.0;
    std::optional<SoundboardAnimation> animation;

    bool operator==(const SoundboardComboStepEvent&) const = default;
    static SoundboardComboStepEvent fromJson(const QJsonObject& o);
};

// "SOUNDBOARD_COMBO_PLAY".
struct SoundboardComboPlayEvent {
    QString channelId;
    QString triggeredBy;
    QString comboId;
    QString name;
    QString emoji;
    QList<SoundboardComboStepEvent> steps;

    bool operator==(const SoundboardComboPlayEvent&) const = default;
    static SoundboardComboPlayEvent fromJson(const QJsonObject& o);
};

// "SOUNDBOARD_SOUND_READY".
struct SoundboardSoundReadyEvent {
    QString soundId;
    QString status;  // "ready" when processing succeeded
    std::optional<QString> error;

    bool operator==(const SoundboardSoundReadyEvent&) const = default;
    static SoundboardSoundReadyEvent fromJson(const QJsonObject& o);
};

// "SOUNDBOARD_LIBRARY_UPDATE"; the action is read but nothing depends on it.
struct SoundboardLibraryUpdateEvent {
    QString serverId;
    QString action;
    QString soundId;

    bool operator==(const SoundboardLibraryUpdateEvent&) const = default;
    static SoundboardLibraryUpdateEvent fromJson(const QJsonObject& o);
};

} // namespace ch
