#pragma once

#include "core/media/LiveKitVoiceRoom.h"
#include "core/state/Notifier.h"
#include "features/voice/VoiceStateMachine.h"
#include "features/voice/whisper/WhisperTransmission.h"

#include <QSet>

#include <memory>
#include <optional>

namespace ch {

// The one object the rest of the client talks to about server voice: it owns the room and the
// state machine, publishes the machine's states as its own, keeps the camera switch and forwards
// the session's operations. The wiring (VoiceSessionWiring) connects it to REST, the gateway,
// sounds, settings and hotkeys.
class VoiceNotifier final : public Notifier<VoiceChannelState> {
    Q_OBJECT
public:
    explicit VoiceNotifier(std::shared_ptr<media::MediaEngine> engine, Clock* clock = nullptr);
    ~VoiceNotifier() override;

    LiveKitVoiceRoom& room() { return *room_; }
    VoiceStateMachine& machine() { return *machine_; }
    bool cameraOn() const { return cameraOn_; }

    QCoro::Task<void> join(QString serverId, QString channelId) { return machine_->join(std::move(serverId), std::move(channelId)); }
    QCoro::Task<void> leave(std::optional<QString> reason = std::nullopt);
    QCoro::Task<void> toggleMute() { return machine_->toggleMute(); }
    QCoro::Task<void> toggleDeafen() { return machine_->toggleDeafen(); }
    // The room's microphone directly; the state does not change.
    QCoro::Task<void> setPushToTalk(bool pressed) { return room_->setMicrophoneEnabled(pressed); }
    QCoro::Task<void> beginMicTest() { return machine_->beginMicTest(); }
    QCoro::Task<void> endMicTest(bool micEnabled) { return machine_->endMicTest(micEnabled); }
    QCoro::Task<void> toggleScreenShare(std::optional<ScreenshareQuality> quality = std::nullopt)
    {
        return machine_->toggleScreenShare(std::move(quality));
    }
    QCoro::Task<void> restartScreenShare(ScreenshareQuality quality) { return machine_->restartScreenShare(std::move(quality)); }
    QCoro::Task<bool> updateScreenshareEncoding(qint64 maxBitrate, int fps, int height, int width)
    {
        return room_->updateScreenshareEncoding(maxBitrate, fps, height, width);
    }
    QCoro::Task<void> setParticipantVolume(QString userId, double volume) { return room_->setParticipantVolume(std::move(userId), volume); }
    QCoro::Task<void> setScreenShareVolume(QString userId, double volume) { return room_->setScreenShareVolume(std::move(userId), volume); }
    void applyRoster(const QJsonObject& roster) { machine_->applyRoster(roster); }
    // Only while connected. A failure of the room leaves the switch as it was and reaches the caller.
    QCoro::Task<void> toggleCamera();
    QCoro::Task<void> cycleCamera();
    QCoro::Task<void> switchCamera(QString deviceId);
    QCoro::Task<QList<media::MediaDevice>> availableCameras() { return room_->availableCameras(); }
    QStringList supportedPublishCodecs() const { return room_->supportedPublishCodecs(); }
    // Drops the error text of a failed join or a lost room.
    void dismissError();

    // Replaces the state (the wiring's state listener publishes through this).
    void publish(const VoiceChannelState& state)
    {
        setState(state);
        whisper_->onVoiceState(state);
    }

    // ---- whisper (sending to a group while its key is held, and receiving invites) ----
    WhisperTransmission& whisper() { return *whisper_; }
    QCoro::Task<void> startWhisperPtt(QString groupId, QString serverId)
    {
        return whisper_->startWhisperPtt(std::move(groupId), std::move(serverId));
    }
    QCoro::Task<void> stopWhisperPtt(QString serverId) { return whisper_->stopWhisperPtt(std::move(serverId)); }
    QCoro::Task<void> refreshWarmWhisper(QString groupId, QString serverId)
    {
        return whisper_->refreshWarmWhisper(std::move(groupId), std::move(serverId));
    }
    QCoro::Task<void> ensureWarmWhisper(QString groupId, QString serverId)
    {
        return whisper_->ensureWarmWhisper(std::move(groupId), std::move(serverId));
    }
    // Warm rooms follow group changes through refreshWarmWhisper alone; this has no effect.
    QCoro::Task<void> requestWarmWhisperSync() { co_return; }
    QCoro::Task<void> onWhisperInvite(WhisperInviteEvent event) { return whisper_->onWhisperInvite(std::move(event)); }
    void onWhisperEnd(const WhisperEndEvent& event) { whisper_->onWhisperEnd(event); }

    // Raised by the machine after a mute toggle and a screen-share toggle; the soundboard's trigger
    // lookup hangs here. Unset: nothing plays.
    std::function<void(const QString& serverId, const QString& channelId, SoundboardTrigger, std::optional<QString>)>
        onSoundboardTrigger;

private:
    std::shared_ptr<media::MediaEngine> engine_;
    // Shared so that a disconnect still running at disposal keeps the room (and the engine under
    // it) until it has finished.
    std::shared_ptr<LiveKitVoiceRoom> room_;
    VoiceStateMachine* machine_;
    WhisperTransmission* whisper_;
    bool cameraOn_ = false;
};

// Decides the join and leave sounds of other people from each new voice state: one join sound
// when someone new is in the roster, one leave sound when someone is gone; the user's own arrival
// and the first roster of a channel never sound.
class VoiceJoinLeaveDetector {
public:
    QList<VoiceSound> onRoster(const std::optional<QString>& channelId, bool connected, const std::optional<QString>& selfId,
                               const QSet<QString>& participantIds);

private:
    std::optional<QString> channelId_;
    std::optional<QSet<QString>> ids_;
};

} // namespace ch
