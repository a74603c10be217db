/*
 * Holds the voice settings record in memory and writes it to the preference store after each
 * change. The setters all pass a small edit to change(), which makes sure the stored record is
 * loaded, edits a copy, publishes it and saves it. The microtask from the constructor and the
 * first setter may both ask for the load; loaded_ lets only the first one read.
 */
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include "core/state/Microtask.h"

#include <algorithm>

namespace ch {

VoiceSettingsNotifier::VoiceSettingsNotifier(Ref& ref)
    : Notifier(VoiceSettings{}), store_(ref.read(preferenceStoreProvider))
{
    // The token covers a notifier destroyed before the microtask runs; loadOnce() would then use a
    // dead object.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            loadOnce();
    });
}

void VoiceSettingsNotifier::loadOnce()
{
    if (loaded_)
        return;
    // Set whatever the outcome: a missing or unreadable record is not read a second time.
    loaded_ = true;
    const std::optional<QString> text = store_->getString(kPreferenceKey);
    if (!text)
        return;
    if (auto settings = VoiceSettings::fromJsonText(text->toUtf8()))
        setState(*settings);
}

// Runs the edit before it returns, which is why the setters can hand it lambdas that capture their
// parameters by reference. Being a private template used only by the setters here, it can be
// defined outside the header.
template <class F>
void VoiceSettingsNotifier::change(F&& f)
{
    // A change made before the stored record was read applies on top of it: neither the change
    // nor the stored settings are lost.
    loadOnce();
    // The edit works on a copy, so the new record is published in one step and then saved whole,
    // including the fields the edit did not touch.
    VoiceSettings next = state();
    f(next);
    setState(next);
    store_->setString(kPreferenceKey, QString::fromUtf8(next.toJsonText()));
}

void VoiceSettingsNotifier::setInputDevice(std::optional<QString> id) { change([&](VoiceSettings& s) { s.inputDeviceId = id; }); }
void VoiceSettingsNotifier::setOutputDevice(std::optional<QString> id) { change([&](VoiceSettings& s) { s.outputDeviceId = id; }); }
void VoiceSettingsNotifier::setInputMode(VoiceInputMode mode) { change([&](VoiceSettings& s) { s.inputMode = mode; }); }
// 1.3 becomes 1.0 and -0.2 becomes 0.
void VoiceSettingsNotifier::setSensitivity(double v) { change([&](VoiceSettings& s) { s.sensitivity = std::clamp(v, 0.0, 1.0); }); }
void VoiceSettingsNotifier::setNoiseFilter(NoiseFilter filter) { change([&](VoiceSettings& s) { s.noiseFilter = filter; }); }
void VoiceSettingsNotifier::setEchoCancellation(bool on) { change([&](VoiceSettings& s) { s.echoCancellation = on; }); }
void VoiceSettingsNotifier::setAutoGainControl(bool on) { change([&](VoiceSettings& s) { s.autoGainControl = on; }); }
void VoiceSettingsNotifier::setPttKey(std::optional<HotkeyBinding> key) { change([&](VoiceSettings& s) { s.pttKey = key; }); }
void VoiceSettingsNotifier::setMuteMicKey(std::optional<HotkeyBinding> key) { change([&](VoiceSettings& s) { s.muteMicKey = key; }); }
void VoiceSettingsNotifier::setMuteHeadsetKey(std::optional<HotkeyBinding> key)
{
    change([&](VoiceSettings& s) { s.muteHeadsetKey = key; });
}
void VoiceSettingsNotifier::setWhisperPttKey(int slot, std::optional<HotkeyBinding> key)
{
    change([&](VoiceSettings& s) {
        // Slots count from 1 and the array from 0: slot 1 is index 0 and slot 5 is index 4. The
        // check has to come before the subtraction, because slot 0 would turn into a huge index in
        // the cast.
        if (slot >= 1 && slot <= VoiceSettings::kWhisperSlots)
            s.whisperPttKeys[size_t(slot - 1)] = key;
    });
}
void VoiceSettingsNotifier::setVoiceBitrateKbps(std::optional<int> kbps)
{
    // 64 is kept, while 0 and -8 become empty, so a stored limit is positive when it comes from
    // this setter. The test for a value comes before it is read.
    change([&](VoiceSettings& s) { s.voiceBitrateKbps = kbps && *kbps > 0 ? kbps : std::nullopt; });
}
void VoiceSettingsNotifier::setJoinLeaveSounds(bool on) { change([&](VoiceSettings& s) { s.joinLeaveSounds = on; }); }
void VoiceSettingsNotifier::setSelfActionSounds(bool on) { change([&](VoiceSettings& s) { s.selfActionSounds = on; }); }
void VoiceSettingsNotifier::setScreenshareCodec(const QString& codec) { change([&](VoiceSettings& s) { s.screenshareCodec = codec; }); }
void VoiceSettingsNotifier::setScreenshareMode(const QString& mode) { change([&](VoiceSettings& s) { s.screenshareMode = mode; }); }
void VoiceSettingsNotifier::setScreenshareCaptureAudio(bool on) { change([&](VoiceSettings& s) { s.screenshareCaptureAudio = on; }); }
void VoiceSettingsNotifier::setGameOverlayEnabled(bool on) { change([&](VoiceSettings& s) { s.gameOverlayEnabled = on; }); }

} // namespace ch
