#pragma once

#include "core/api/ChannelApi.h"
#include "core/api/WhisperApi.h"
#include "core/input/Hotkeys.h"
#include "core/notifications/SoundService.h"
#include "core/state/Ref.h"
#include "core/voice/VoiceSettings.h"
#include "core/websocket/CsGatewayClient.h"
#include "features/voice/VoiceNotifier.h"
#include "features/voice/settings/VoiceActivityGate.h"

#include <QObject>

#include <memory>
#include <optional>

namespace ch {

// Connects the voice notifier to the rest of the client, for the notifier's life: the cached
// voice token, announcements over the voice gateway client, that client's voice states (rosters
// and moves), the app sounds with their settings and the hold after connecting, the voice
// settings, the channel's voice configuration and the participant volumes applied to the room,
// the in-app hotkeys (with the whisper keys), the whisper session requests and invites, the
// voice-activity driver and the end of a direct-message call.
class VoiceSessionWiring final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSoundHoldMs = 1500;

    VoiceSessionWiring(Ref& ref, VoiceNotifier& voice);
    ~VoiceSessionWiring() override;

    // One hotkey event turned into a session action.
    void routeHotkey(const HotkeyEvent& event);

    static QString channelGoneText();

private:
    VoiceSettings settings() const;
    ChannelVoiceConfig config() const;
    bool pushToTalk() const { return settings().inputMode == VoiceInputMode::pushToTalk; }
    void onState(const VoiceChannelState& s);
    void playGated(VoiceSound sound);
    void announce(const QString& channelId, const QString& action, bool muted, bool deafened);
    void attach(std::shared_ptr<CsGatewayClient> client);
    void onClientReplaced(std::shared_ptr<CsGatewayClient> client);
    void onVoiceStateEvent(const VoiceStateUpdateEvent& event);
    void announceJoinAgain();
    void checkChannelStillThere();
    void routeWhisperKey(const HotkeyEvent& event);
    void pushBindings();
    void applySettingsNow(const VoiceSettings& settings, const ChannelVoiceConfig& config);
    void applyVolumes(const QMap<QString, double>& volumes);
    void run(QCoro::Task<void> task, const char* what);

    Ref& ref_;
    VoiceNotifier& voice_;
    Clock& clock_;
    std::shared_ptr<ChannelApi> channels_;
    std::shared_ptr<WhisperApi> whisperApi_;
    std::shared_ptr<SoundService> sounds_;
    std::shared_ptr<HotkeyService> hotkeys_;
    VoiceActivityDriver driver_;
    VoiceJoinLeaveDetector detector_;
    std::optional<qint64> connectedAtMs_;
    bool lastConnected_ = false;
    bool lastSelfMuted_ = false;
    std::shared_ptr<CsGatewayClient> client_;
    Subscription voiceStatesSub_;
    Subscription sessionEventsSub_;
    Subscription levelSub_;
    Subscription hotkeySub_;
    AliveFlag alive_;
};

} // namespace ch
