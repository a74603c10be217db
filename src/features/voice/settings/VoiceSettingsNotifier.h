#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"
#include "core/storage/PreferenceStore.h"
#include "core/voice/VoiceSettings.h"

#include <memory>
#include <optional>

namespace ch {

// The voice settings of this installation. Starts with the defaults, reads "voice_settings" in a
// microtask and writes the whole record after every change (the state changes first). A stored
// record that cannot be read leaves the defaults for this run, silently.
class VoiceSettingsNotifier : public Notifier<VoiceSettings> {
    Q_OBJECT
public:
    static inline const QString kPreferenceKey = QStringLiteral("voice_settings");

    explicit VoiceSettingsNotifier(Ref& ref);

    void setInputDevice(std::optional<QString> deviceId);
    void setOutputDevice(std::optional<QString> deviceId);
    void setInputMode(VoiceInputMode mode);
    // Clamped to 0..1.
    void setSensitivity(double sensitivity);
    void setNoiseFilter(NoiseFilter filter);
    void setEchoCancellation(bool on);
    void setAutoGainControl(bool on);
    void setPttKey(std::optional<HotkeyBinding> key);
    void setMuteMicKey(std::optional<HotkeyBinding> key);
    void setMuteHeadsetKey(std::optional<HotkeyBinding> key);
    // Slots 1..5; another slot changes nothing (the record is still written).
    void setWhisperPttKey(int slot, std::optional<HotkeyBinding> key);
    // None, 0 or a negative value clears the limit.
    void setVoiceBitrateKbps(std::optional<int> kbps);
    void setJoinLeaveSounds(bool on);
    void setSelfActionSounds(bool on);
    void setScreenshareCodec(const QString& codec);
    void setScreenshareMode(const QString& mode);
    void setScreenshareCaptureAudio(bool on);
    void setGameOverlayEnabled(bool on);

private:
    template <class F>
    void change(F&& f);
    void loadOnce();

    std::shared_ptr<PreferenceStore> store_;
    bool loaded_ = false;
};

// Lives for the process.
inline const NotifierProvider<VoiceSettingsNotifier> voiceSettingsProvider{
    "voiceSettingsProvider", [](Ref& ref) { return std::make_unique<VoiceSettingsNotifier>(ref); }};

// Constant platform flags: this desktop client is neither a web build nor a touch device.
inline const Provider<bool> platformIsWebProvider{"platformIsWebProvider", [](Ref&) { return false; }};
inline const Provider<bool> isTouchProvider{"isTouchProvider", [](Ref&) { return false; }};

} // namespace ch
