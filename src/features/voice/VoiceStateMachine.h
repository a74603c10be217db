#pragma once

#include "core/api/ChannelApi.h"
#include "core/media/LiveKitVoiceRoom.h"
#include "core/notifications/SoundService.h"
#include "core/state/Clock.h"
#include "features/common/SoundboardTrigger.h"
#include "features/voice/VoiceChannelState.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

namespace ch {

// The media server's address and access token for one voice channel.
using VoiceToken = VoiceCredentials;

// Sequences the server voice session on its one room: join (switching away from the previous
// channel), leave, what the room reports (speakers with a 700 ms hold, live microphones, quality,
// loss of the room, end of a screen share), the roster merge, mute, deafen, the microphone test
// and the screen-share toggle. It knows no REST, gateway, sound or setting: those come in through
// the hooks below, which the voice notifier and its wiring set.
//
// Only one connect or disconnect runs on the room at a time: a join or leave that comes while one
// is in flight waits for it, and a join or leave overtaken by a later one stops at its next step
// (a join disconnects the room it reached), so the room never ends up in another channel than the
// state names. "leave" is announced only for the channel last announced as joined, so the server
// never hears a stale leave after the next join.
class VoiceStateMachine final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSpeakingHold{700};

    using TokenFetcher = std::function<QCoro::Task<VoiceToken>(QString serverId, QString channelId)>;
    // (channel id, "join" | "leave" | "update", muted, deafened)
    using Announce = std::function<void(const QString&, const QString&, bool, bool)>;

    explicit VoiceStateMachine(LiveKitVoiceRoom& room, Clock* clock = nullptr, QObject* parent = nullptr);
    ~VoiceStateMachine() override;

    const VoiceChannelState& state() const { return state_; }
    LiveKitVoiceRoom& room() { return room_; }

    // Until set, every join fails with "token fetcher not yet initialised".
    TokenFetcher fetchVoiceToken;
    Announce onAnnounce;
    std::function<void(VoiceSound)> onVoiceSound;
    std::function<void(const VoiceChannelState&)> onStateChange;
    std::function<void(SoundboardTrigger, std::optional<QString>)> onTrigger;
    // Whether an unmuted microphone may open now; false in push-to-talk mode, where only the key
    // opens it. Unset: always.
    std::function<bool()> micMayOpen;

    QCoro::Task<void> join(QString serverId, QString channelId);
    // With a reason, the idle state after it carries that text as its error.
    QCoro::Task<void> leave(std::optional<QString> reason = std::nullopt);

    // {"channel_id": text, "participants": [participant objects]}; applied only to the channel
    // being joined or connected. A participant that cannot be read fails the whole update (the
    // previous roster stays) and throws.
    void applyRoster(const QJsonObject& roster);
    void applySpeakers(const QSet<QString>& active);
    void applyLiveMics(const QSet<QString>& live);
    void applyQuality(const QString& quality);

    QCoro::Task<void> toggleMute();
    QCoro::Task<void> toggleDeafen();
    QCoro::Task<void> beginMicTest();
    QCoro::Task<void> endMicTest(bool micEnabled);
    QCoro::Task<void> toggleScreenShare(std::optional<ScreenshareQuality> quality = std::nullopt);
    QCoro::Task<void> restartScreenShare(ScreenshareQuality quality);

    void beginWhisper(const WhisperSessionState& session);
    void endWhisper(bool wasMuted);
    void applyWhisperInvite(std::optional<QString> channelName, const QString& senderId, const QString& senderName);
    void clearIncomingWhisper();
    // Drops the error text of a failed join or a lost room.
    void dismissError();

    // Cancels every subscription and hold timer; later room events change nothing.
    void dispose();

    // The error text after the room was lost without a leave.
    static QString connectionLostText();
    static QString connectFailedText();

signals:
    void roomSettled();

private:
    void setState(VoiceChannelState next);
    void announce(const QString& channelId, const QString& action, bool muted, bool deafened);
    void sound(VoiceSound s);
    void trigger(SoundboardTrigger t);
    bool mayOpen() const { return !micMayOpen || micMayOpen(); }
    void subscribeRoom();
    void cancelRoomSubscriptions();
    void cancelHolds();
    void showSpeakers();
    void onRoomLost();
    QCoro::Task<void> onScreenShareEnded();
    QCoro::Task<void> roomIdle();
    // Waits for the room, then disconnects it; false when the operation of `generation` was
    // overtaken meanwhile (the disconnect itself still ran if it had started).
    QCoro::Task<bool> disconnectRoom(quint64 generation);
    void announceJoin(const QString& channelId);
    void announceLeave(const QString& channelId);
    QCoro::Task<void> fail(quint64 generation, QString channelId, std::exception_ptr error);

    LiveKitVoiceRoom& room_;
    Clock& clock_;
    VoiceChannelState state_;
    quint64 generation_ = 0;
    bool roomBusy_ = false;
    std::optional<QString> announcedIn_;
    bool disposed_ = false;
    Subscription speakersSub_, liveMicsSub_, qualitySub_, lostSub_, shareEndedSub_;
    QHash<QString, QPointer<ClockTimer>> holds_;
    QSet<QString> shownSpeaking_;
    AliveFlag alive_;
};

} // namespace ch
