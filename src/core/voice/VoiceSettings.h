#pragma once

#include "core/voice/HotkeyBinding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace ch {

class Channel;

enum class VoiceInputMode { voiceActivity, pushToTalk };
// off: no noise suppression; standard: the engine's own; deepfilternet: the DeepFilterNet filter
// of the engine instead of its own.
enum class NoiseFilter { off, standard, deepfilternet };

QString voiceInputModeName(VoiceInputMode mode);
QString noiseFilterName(NoiseFilter filter);

// The user's voice preferences, stored whole as one JSON text under "voice_settings" (not tied
// to the signed-in user).
struct VoiceSettings {
    static constexpr int kWhisperSlots = 5;

    std::optional<QString> inputDeviceId;
    std::optional<QString> outputDeviceId;
    VoiceInputMode inputMode = VoiceInputMode::voiceActivity;
    double sensitivity = 0.5;
    NoiseFilter noiseFilter = NoiseFilter::standard;
    bool echoCancellation = true;
    bool autoGainControl = true;
    std::optional<HotkeyBinding> pttKey;
    std::optional<HotkeyBinding> muteMicKey;
    std::optional<HotkeyBinding> muteHeadsetKey;
    std::array<std::optional<HotkeyBinding>, kWhisperSlots> whisperPttKeys;
    std::optional<int> voiceBitrateKbps;
    bool joinLeaveSounds = true;
    bool selfActionSounds = true;
    QString screenshareCodec = QStringLiteral("h264");
    QString screenshareMode = QStringLiteral("1080p30");
    int screenshareFps = 30;
    int screenshareBitrateKbps = 0;
    bool screenshareCaptureAudio = false;
    bool gameOverlayEnabled = false;

    bool operator==(const VoiceSettings&) const = default;

    // The key of whisper slot 1..5; none outside that range.
    std::optional<HotkeyBinding> whisperPttKey(int slot) const;

    // All 24 keys in their fixed order, absent values as null.
    QByteArray toJsonText() const;
    // Nullopt when a field has the wrong JSON type (the whole record is then unreadable); a
    // missing key or null gives the default.
    static std::optional<VoiceSettings> fromJson(const QJsonObject& json);
    // The text must be a JSON object.
    static std::optional<VoiceSettings> fromJsonText(const QByteArray& text);
};

// The voice parameters of a voice channel.
struct ChannelVoiceConfig {
    int voiceBitrateKbps = 24;
    bool voiceStereo = false;
    bool voiceDtx = true;
    bool voiceRed = false;
    bool operator==(const ChannelVoiceConfig&) const = default;
    // 24 kbit/s, stereo off, DTX on, RED off: for direct-message calls and unknown channels.
    static ChannelVoiceConfig defaults() { return {}; }
    static ChannelVoiceConfig fromChannel(const Channel& channel);
};

struct VoicePublish {
    int kbps = 0;
    bool dtx = true;
    bool red = false;
    bool operator==(const VoicePublish&) const = default;
};

// The channel's bitrate, capped (never raised) by the user's own limit; DTX and RED of the
// channel.
VoicePublish resolveVoicePublish(const ChannelVoiceConfig& config, const VoiceSettings& settings);

} // namespace ch
