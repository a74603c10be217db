#pragma once

#include "core/media/LiveKitVoiceRoom.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"
#include "features/calls/DmCallState.h"
#include "core/voice/VoiceSettings.h"
#include "models/ConversationRecords.h"

#include <memory>

namespace ch {

class ApiClient;

// The one direct-message call of the client: places, answers and hangs up calls, follows the
// call events of the global gateway, and drives its own media room (not the one of server
// voice), connected and disconnected call by call. One call at a time: server voice is left
// before a call starts, and a call ends when server voice connects (endForServerVoice).
//
// Operations may overlap (a hang-up while the room still connects, a second call while one
// rings). Each start, join, hang-up and tear-down takes a new generation; an older operation
// that resumes after a newer one began leaves the state alone and only lets go of a room that
// nobody uses any more.
class DmCallNotifier final : public Notifier<DmCallState> {
    Q_OBJECT
public:
    explicit DmCallNotifier(Ref& ref);
    ~DmCallNotifier() override;

    LiveKitVoiceRoom& room() { return *room_; }

    QCoro::Task<DmCallStartOutcome> startInDm(QString dmChannelId, bool isGroup);
    // Answers a ringing call or joins a running one; false on any failure.
    QCoro::Task<bool> joinCall(QString dmChannelId, bool isGroup);
    QCoro::Task<void> leave();
    QCoro::Task<void> endForServerVoice();

    QCoro::Task<void> toggleMute();
    QCoro::Task<void> toggleDeafen();
    QCoro::Task<void> toggleCamera();
    QCoro::Task<void> toggleScreenShare(std::optional<media::ScreenShareRequest> quality = std::nullopt);
    QCoro::Task<QList<media::MediaDevice>> availableCameras() { return room_->availableCameras(); }
    QCoro::Task<void> switchCamera(QString deviceId);
    QCoro::Task<void> cycleCamera();

    void handleEvent(const GatewayEvent& event);

    // 24 kbit/s, mono, DTX on, RED off, for every call.
    static ChannelVoiceConfig voiceConfig() { return ChannelVoiceConfig::defaults(); }

private:
    QCoro::Task<void> prepare(QString dmChannelId);
    QCoro::Task<void> connectRoom(const CallCredentials& credentials);
    QCoro::Task<void> applyVoiceSettings();
    QCoro::Task<void> disconnectQuietly();
    void abandon(quint64 op);
    void follow();
    void bindRoom();
    void unbindRoom();
    void recompute();
    void tearDown();
    bool current(quint64 op, const AliveToken& alive) const { return alive && op == op_; }

    Ref& ref_;
    std::shared_ptr<media::MediaEngine> engine_;
    std::unique_ptr<LiveKitVoiceRoom> room_;
    Subscription gateway_;
    Subscription rosterSub_;
    Subscription speakersSub_;
    Subscription micsSub_;
    DmCallRoomSets sets_;
    quint64 op_ = 0;
    // CALL_ANSWERED for the call being placed came before its room was up.
    bool answeredWhilePlacing_ = false;
};

namespace detail {
std::unique_ptr<DmCallNotifier> buildDmCallNotifier(Ref& ref);
}

// Lives as long as the container.
inline const NotifierProvider<DmCallNotifier> dmCallNotifierProvider{"dmCallNotifierProvider", &detail::buildDmCallNotifier};

} // namespace ch
