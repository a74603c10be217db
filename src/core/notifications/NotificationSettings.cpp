/*
 * Looks up the label and asset of the app's own sounds and converts a sound choice to and from
 * JSON. The lookups index one table by enum value, while stored choices carry the enum's name.
 * Reading goes from text to object to choice, and a failure at either step yields none, leaving
 * the fallback to the caller.
 */
#include "core/notifications/NotificationSettings.h"

#include <QJsonDocument>

#include <array>

namespace ch {
namespace {

struct SoundInfo {
    const char* label;
    const char* asset;
};
// Indexed by the numeric value of MessageSound, so the rows must keep the enum's order: ringCalm
// is 5 and finds "Calm" with ring_calm.mp3.
constexpr std::array<SoundInfo, 7> kSounds{{
    {"Ping", "assets/sounds/ping.wav"},
    {"Pop", "assets/sounds/pop.wav"},
    {"Chime", "assets/sounds/chime.wav"},
    {"Swoosh", "assets/sounds/swoosh.wav"},
    {"Bell", "assets/sounds/bell.wav"},
    {"Calm", "assets/sounds/ring_calm.mp3"},
    {"Pep", "assets/sounds/ring_pep.mp3"},
}};

// A key that holds a value must hold a string; absent and null read as none.
bool readText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

QString messageSoundLabel(MessageSound sound)
{
    return QString::fromLatin1(kSounds[size_t(sound)].label);
}

QString messageSoundAsset(MessageSound sound)
{
    return QString::fromLatin1(kSounds[size_t(sound)].asset);
}

bool isNotificationSound(MessageSound sound)
{
    // Relies on declaration order: ping to bell (0 to 4) lie below ringCalm (5). A message sound
    // added after ringCalm would count as a ringtone.
    return sound < MessageSound::ringCalm;
}

bool isRingtone(MessageSound sound)
{
    return !isNotificationSound(sound);
}

NotificationSoundChoice::NotificationSoundChoice(SoundKind kind, std::optional<QString> bundledId,
                                                 std::optional<QString> deviceUri, std::optional<QString> label)
    : m_kind(kind), m_bundledId(std::move(bundledId)), m_deviceUri(std::move(deviceUri)), m_label(std::move(label))
{
}

NotificationSoundChoice NotificationSoundChoice::bundledSound(MessageSound sound)
{
    // The id is the enum name, not the label: ringCalm gives the id "ringCalm" and the label
    // "Calm", the same values as defaultRingtone().
    return NotificationSoundChoice(SoundKind::bundled, QString::fromLatin1(enumName(sound).data(), qsizetype(enumName(sound).size())),
                                   std::nullopt, messageSoundLabel(sound));
}

QJsonObject NotificationSoundChoice::toJson() const
{
    QJsonObject out{{QStringLiteral("kind"), QString::fromLatin1(enumName(m_kind).data(), qsizetype(enumName(m_kind).size()))}};
    if (m_bundledId)
        out.insert(QStringLiteral("bundledId"), *m_bundledId);
    if (m_deviceUri)
        out.insert(QStringLiteral("deviceUri"), *m_deviceUri);
    if (m_label)
        out.insert(QStringLiteral("label"), *m_label);
    return out;
}

std::optional<NotificationSoundChoice> NotificationSoundChoice::fromJson(const QJsonObject& object)
{
    NotificationSoundChoice choice;
    const QJsonValue kind = object.value(QLatin1String("kind"));
    // An unusable kind does not discard the rest: an unknown name with bundledId "ping" reads as
    // systemDefault and still carries "ping".
    choice.m_kind = kind.isString() ? enumFromName<SoundKind>(kind.toString()).value_or(SoundKind::systemDefault)
                                    : SoundKind::systemDefault;
    if (!readText(object, "bundledId", choice.m_bundledId) || !readText(object, "deviceUri", choice.m_deviceUri)
        || !readText(object, "label", choice.m_label))
        return std::nullopt;
    return choice;
}

std::optional<NotificationSoundChoice> NotificationSoundChoice::fromJsonText(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON is not enough: an array such as [1] parses but is refused here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

QString NotificationSoundChoice::toJsonText() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

} // namespace ch
