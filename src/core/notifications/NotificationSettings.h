#pragma once

#include "models/Enum.h"
#include "models/Record.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// Where a chosen sound comes from: the app's own sounds, a sound file of the device, or the
// platform's default notification sound.
CH_ENUM(SoundKind, bundled, device, systemDefault);

// preview: notifications show names and message text; minimal: only generic titles, no text.
CH_ENUM(NotificationContent, preview, minimal);

// The app's own sounds for messages (the first five) and ringing (the last two).
CH_ENUM(MessageSound, ping, pop, chime, swoosh, bell, ringCalm, ringPep);

// "Ping", "Pop", … "Calm", "Pep".
QString messageSoundLabel(MessageSound sound);
// "assets/sounds/ping.wav", …
QString messageSoundAsset(MessageSound sound);
bool isNotificationSound(MessageSound sound);
bool isRingtone(MessageSound sound);

#define CH_NOTIFICATION_SOUND_CHOICE_FIELDS(F)                                                    \
    F(SoundKind, kind, "kind", orValue(SoundKind::systemDefault))                                \
    F(std::optional<QString>, bundledId, "bundledId", nullable)                                   \
    F(std::optional<QString>, deviceUri, "deviceUri", nullable)                                   \
    F(std::optional<QString>, label, "label", nullable)

// The sound chosen for operating-system notifications or for ringing.
class NotificationSoundChoice {
public:
    CH_VALUE_RECORD(NotificationSoundChoice, CH_NOTIFICATION_SOUND_CHOICE_FIELDS)

    NotificationSoundChoice() = default;
    NotificationSoundChoice(SoundKind kind, std::optional<QString> bundledId = std::nullopt,
                            std::optional<QString> deviceUri = std::nullopt,
                            std::optional<QString> label = std::nullopt);
    static NotificationSoundChoice bundledSound(MessageSound sound);

    // "kind" always, the other keys only when present.
    QJsonObject toJson() const;
    // A missing or unknown kind reads as systemDefault; another key holding anything but a string
    // fails the whole read (none).
    static std::optional<NotificationSoundChoice> fromJson(const QJsonObject& object);
    // The stored JSON text; none when it is not JSON, not an object or not a choice.
    static std::optional<NotificationSoundChoice> fromJsonText(const QString& text);
    QString toJsonText() const;

    // A device sound with the empty address: silence.
    bool isSilent() const { return m_kind == SoundKind::device && m_deviceUri && m_deviceUri->isEmpty(); }
};

#define CH_NOTIFICATION_SETTINGS_FIELDS(F)                                                        \
    F(bool, soundEnabled, "notif_sound_enabled", orValue(true))                                   \
    F(MessageSound, selectedSound, "notif_selected_sound", orValue(MessageSound::ping))           \
    F(bool, rarityRevealSoundEnabled, "notif_rarity_reveal_sound", orValue(true))                 \
    F(NotificationSoundChoice, soundChoice, "notif_sound_choice",                                 \
      orValue(NotificationSoundChoice(SoundKind::systemDefault)))                                 \
    F(int, channelVersion, "notif_channel_version", orValue(1))                                   \
    F(NotificationSoundChoice, ringtoneChoice, "notif_ringtone_choice",                           \
      orValue(NotificationSettings::defaultRingtone()))                                           \
    F(bool, backgroundServiceEnabled, "notif_background_service", orValue(true))                  \
    F(NotificationContent, notificationContent, "notif_content", orValue(NotificationContent::preview)) \
    F(bool, categoryMentions, "notif_cat_mentions", orValue(true))                                \
    F(bool, categoryDms, "notif_cat_dms", orValue(true))                                          \
    F(bool, categoryFriends, "notif_cat_friends", orValue(true))

// What the user wants to be told about and how. The JSON keys of the field list are the
// preference keys, which are shared by every user of the installation.
class NotificationSettings {
public:
    static NotificationSoundChoice defaultRingtone()
    {
        return NotificationSoundChoice(SoundKind::bundled, QStringLiteral("ringCalm"), std::nullopt, QStringLiteral("Calm"));
    }

    CH_VALUE_RECORD(NotificationSettings, CH_NOTIFICATION_SETTINGS_FIELDS)
    CH_RECORD_COPY(NotificationSettings, CH_NOTIFICATION_SETTINGS_FIELDS)
};

// Preference keys.
namespace NotificationKeys {
inline const QString soundEnabled = QStringLiteral("notif_sound_enabled");
inline const QString selectedSound = QStringLiteral("notif_selected_sound");
inline const QString rarityRevealSound = QStringLiteral("notif_rarity_reveal_sound");
inline const QString soundChoice = QStringLiteral("notif_sound_choice");
inline const QString channelVersion = QStringLiteral("notif_channel_version");
inline const QString ringtoneChoice = QStringLiteral("notif_ringtone_choice");
inline const QString backgroundService = QStringLiteral("notif_background_service");
inline const QString content = QStringLiteral("notif_content");
inline const QString categoryMentions = QStringLiteral("notif_cat_mentions");
inline const QString categoryDms = QStringLiteral("notif_cat_dms");
inline const QString categoryFriends = QStringLiteral("notif_cat_friends");
} // namespace NotificationKeys

} // namespace ch
