#pragma once

#include "core/state/AliveToken.h"
#include "core/state/Clock.h"
#include "core/websocket/GatewayEvent.h"
#include "features/voice/VoiceStateMachine.h"
#include "features/voice/whisper/WhisperRoom.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace ch {

// Whispering inside server voice, both ways. Sending: while a whisper key is held the voice
// room's microphone is off and the whisper room of the group speaks instead; the first press of
// a group asks the server for a session (cold), and its room is then kept connected with the
// microphone muted (warm) so the next press speaks at once. Receiving: an invite joins the
// session's room and shows who whispers while the sender's microphone is on.
//
// Whatever order keys, releases and answers come in, the voice microphone ends as it was before
// the press and only one press at a time transmits.
class WhisperTransmission final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kShowFallback{60};

    using SessionFetcher = std::function<QCoro::Task<WhisperSessionState>(QString serverId, QString groupId, bool warm)>;

    WhisperTransmission(std::shared_ptr<media::MediaEngine> engine, VoiceStateMachine& machine, LiveKitVoiceRoom& voiceRoom,
                        Clock& clock, QObject* parent = nullptr);
    ~WhisperTransmission() override;

    // Unset: no whisper can be sent.
    SessionFetcher fetchWhisperSession;

    QCoro::Task<void> startWhisperPtt(QString groupId, QString serverId);
    QCoro::Task<void> stopWhisperPtt(QString serverId);
    QCoro::Task<void> refreshWarmWhisper(QString groupId, QString serverId);
    QCoro::Task<void> ensureWarmWhisper(QString groupId, QString serverId);
    QCoro::Task<void> onWhisperInvite(WhisperInviteEvent event);
    void onWhisperEnd(const WhisperEndEvent& event) { endReceiverSession(event.sessionId); }

    // Every voice state: leaving voice ends the whisper and leaves every whisper room.
    void onVoiceState(const VoiceChannelState& state);
    // Disconnects every room; later calls do nothing.
    void dispose();

    // What tests and the benchmark read.
    bool pttHeld() const { return pttHeld_; }
    std::optional<QString> transmittingGroupId() const { return transmittingGroupId_; }
    QStringList warmGroupIds() const { return warmRooms_.keys(); }
    WhisperRoom* warmRoom(const QString& groupId) const;
    QStringList receiverSessionIds() const { return receiverRooms_.keys(); }
    std::optional<QString> shownSessionId() const { return shownSessionId_; }
    bool isWarming(const QString& groupId) const { return warming_.contains(groupId); }

signals:
    // A transmission began (the whisper microphone is live) or ended.
    void transmittingChanged();

private:
    struct Warm {
        std::shared_ptr<WhisperRoom> room;
        WhisperSessionState session;
    };
    struct Invite {
        std::optional<QString> channelName;
        QString ownerId;
        QString ownerName;
    };

    bool held(quint64 press) const { return pttHeld_ && press == press_; }
    bool connected() const { return machine_.state().connected; }
    QCoro::Task<void> warmPath(QString groupId, quint64 press);
    QCoro::Task<void> coldPath(QString groupId, QString serverId, quint64 press);
    QCoro::Task<void> restoreVoiceMic(bool wasMuted);
    void begin(const QString& groupId, const WhisperSessionState& session, bool wasMuted);
    void keepWarm(const QString& groupId, std::shared_ptr<WhisperRoom> room, const WhisperSessionState& session);
    std::shared_ptr<WhisperRoom> newRoom(WhisperRoom::Kind kind);
    void show(const QString& sessionId);
    void hide(const QString& sessionId);
    void armFallback(const QString& sessionId);
    void endReceiverSession(const QString& sessionId);
    void leaveAll();
    // Disconnects without waiting; the room (and the engine it came from) live until it is done.
    void release(std::shared_ptr<WhisperRoom> room);
    void sound(VoiceSound s);

    std::shared_ptr<media::MediaEngine> engine_;
    VoiceStateMachine& machine_;
    LiveKitVoiceRoom& voiceRoom_;
    Clock& clock_;

    QHash<QString, Warm> warmRooms_;
    QSet<QString> warming_;
    QSet<QString> pendingRefresh_;
    std::optional<QString> transmittingGroupId_;
    bool mutedBeforeWhisper_ = false;
    bool pttHeld_ = false;
    // Counts presses: a path only acts for the press that started it while that press is held.
    quint64 press_ = 0;
    QHash<QString, std::shared_ptr<WhisperRoom>> receiverRooms_;
    QHash<QString, Invite> invites_;
    std::optional<QString> shownSessionId_;
    QPointer<ClockTimer> fallback_;
    bool lastConnected_ = false;
    bool disposed_ = false;
    AliveFlag alive_;
};

} // namespace ch
