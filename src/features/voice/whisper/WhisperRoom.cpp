/*
 * Wraps one media room and its microphone. For a sending room, connect also publishes the
 * microphone already muted, so that setMicrophone later only has to switch it; the client's
 * disconnected signal is passed on as lost. The coroutines wait on the client, so the local
 * participant can change under them.
 */
#include "features/voice/whisper/WhisperRoom.h"

#include "core/media/LiveKitVoiceRoom.h"

namespace ch {

using namespace media;

WhisperRoom::WhisperRoom(MediaEngine& engine, Kind kind)
    : kind_(kind), client_(engine.createRoom(kind == Kind::sending ? LiveKitVoiceRoom::roomOptions() : RoomOptions{}))
{
    QObject::connect(client_.get(), &MediaRoomClient::disconnected, this, &WhisperRoom::lost);
}

WhisperRoom::~WhisperRoom() = default;

QCoro::Task<void> WhisperRoom::connect(QString url, QString token)
{
    co_await client_->connect(url, token);
    auto local = client_->localParticipant();
    if (kind_ != Kind::sending || !local)
        co_return;
    // Published muted, so that nothing leaves before the key decides.
    const RoomOptions options = LiveKitVoiceRoom::roomOptions();
    auto track = co_await local->createMicrophoneTrack(options.microphone);
    co_await track->mute();
    // While the track was being created and muted, the room may have been left or joined anew.
    // Publishing through the old participant would then serve nothing, and the track is stopped so
    // that it does not go on capturing.
    if (client_->localParticipant() != local) {
        track->stop();
        co_return;
    }
    co_await local->publishAudio(track, TrackSource::Microphone, options.audioPublish);
}

QCoro::Task<void> WhisperRoom::disconnect()
{
    co_await client_->disconnect();
}

QCoro::Task<void> WhisperRoom::setMicrophone(bool on)
{
    auto local = client_->localParticipant();
    if (!local)
        co_return;
    // Mutes or unmutes the published microphone (capture keeps running); publishes one when unmuting
    // a room that has none.
    const RoomOptions options = LiveKitVoiceRoom::roomOptions();
    co_await local->setMicrophoneEnabled(on, options.microphone, options.audioPublish);
}

bool WhisperRoom::hasLiveAudio(const QString& identity) const
{
    for (const auto& p : client_->remoteParticipants()) {
        if (p->identity() != identity)
            continue;
        for (const auto& pub : p->publications())
            if (pub->kind() == TrackKind::Audio && !pub->isMuted())
                return true;
    }
    return false;
}

} // namespace ch
