/*
 * Ties the media room, the voice state machine and the whisper transmission together behind one
 * notifier, and works out which sounds a roster change calls for. Each new state of the machine
 * arrives through a callback that ends in publish(), which stores it and then passes it to the
 * whisper part. Camera calls bypass the machine: they go straight to the room, and one local flag
 * remembers the switch.
 */
#include "features/voice/VoiceNotifier.h"

#include "features/voice/VoiceLog.h"

namespace ch {

namespace {

// The engine may take seconds to leave the room, and the notifier is deleted right after its
// disposal: the room and its engine are held here until the disconnect has finished.
QCoro::Task<void> disconnectAtDisposal(std::shared_ptr<media::MediaEngine> engine, std::shared_ptr<LiveKitVoiceRoom> room)
{
    try {
        co_await room->disconnect();
    } catch (const std::exception& e) {
        qCDebug(lcVoiceSession) << "[voice] disconnect at disposal failed:" << e.what();
    }
    room.reset(); // before the engine it was made from
    engine.reset();
}

} // namespace

VoiceNotifier::VoiceNotifier(std::shared_ptr<media::MediaEngine> engine, Clock* clock)
    : Notifier(VoiceChannelState::initial()),
      engine_(std::move(engine)),
      room_(std::make_shared<LiveKitVoiceRoom>(*engine_)),
      machine_(new VoiceStateMachine(*room_, clock, this)),
      whisper_(new WhisperTransmission(engine_, *machine_, *room_, clock ? *clock : Clock::instance(), this))
{
    // The default route for states; the wiring later replaces this callback with its own, which
    // must therefore call publish() itself.
    machine_->onStateChange = [this](const VoiceChannelState& s) { publish(s); };
    machine_->onTrigger = [this](SoundboardTrigger trigger, std::optional<QString> joiningUserId) {
        const VoiceChannelState& s = state();
        if (s.serverId && s.channelId && onSoundboardTrigger)
            onSoundboardTrigger(*s.serverId, *s.channelId, trigger, std::move(joiningUserId));
    };
    QObject::connect(this, &NotifierBase::disposed, this, [this] {
        machine_->dispose();
        whisper_->dispose();
        // Its owner (the wiring) goes with this notifier; the room may outlive both.
        room_->onStaleInputDevice = nullptr;
        // These copies move into the coroutine's frame, which keeps both objects alive after the
        // notifier's own members are gone.
        std::shared_ptr<media::MediaEngine> engine = engine_;
        std::shared_ptr<LiveKitVoiceRoom> room = room_;
        disconnectAtDisposal(std::move(engine), std::move(room));
    });
}

VoiceNotifier::~VoiceNotifier()
{
    // Also runs after a disposal has already done the same, so dispose() of both must bear a
    // second call.
    machine_->dispose();
    whisper_->dispose();
}

QCoro::Task<void> VoiceNotifier::leave(std::optional<QString> reason)
{
    cameraOn_ = false;
    co_await machine_->leave(std::move(reason));
}

QCoro::Task<void> VoiceNotifier::toggleCamera()
{
    if (!state().connected)
        co_return;
    const bool on = !cameraOn_;
    co_await room_->setCameraEnabled(on);
    // Set only after the room has succeeded: an exception from the await skips this line and keeps
    // the old value.
    cameraOn_ = on;
}

QCoro::Task<void> VoiceNotifier::cycleCamera()
{
    if (state().connected && cameraOn_)
        co_await room_->cycleCamera();
}

QCoro::Task<void> VoiceNotifier::switchCamera(QString deviceId)
{
    if (state().connected && cameraOn_)
        co_await room_->switchCamera(std::move(deviceId));
}

void VoiceNotifier::dismissError()
{
    machine_->dismissError();
}

QList<VoiceSound> VoiceJoinLeaveDetector::onRoster(const std::optional<QString>& channelId, bool connected,
                                                   const std::optional<QString>& selfId, const QSet<QString>& ids)
{
    if (!connected || !channelId) {
        // Forgetting the roster makes the next one count as a first roster, so rejoining the same
        // channel is silent too.
        channelId_.reset();
        ids_.reset();
        return {};
    }
    if (channelId_ == channelId && ids_) {
        // Stored {a, b} and new {b, c, d} give joined {c, d} and left {a}: one join sound and one
        // leave sound, however many people changed.
        QSet<QString> joined = ids - *ids_;
        QSet<QString> left = *ids_ - ids;
        if (selfId) {
            joined.remove(*selfId);
            left.remove(*selfId);
        }
        ids_ = ids;
        QList<VoiceSound> out;
        if (!joined.isEmpty())
            out.append(VoiceSound::join);
        if (!left.isEmpty())
            out.append(VoiceSound::leave);
        return out;
    }
    channelId_ = channelId;
    ids_ = ids;
    return {};
}

} // namespace ch
