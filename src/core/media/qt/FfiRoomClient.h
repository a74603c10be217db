#pragma once

#include "core/media/MediaRoomClient.h"

#include <chrono>
#include <memory>
#include <unordered_map>

namespace livekit::proto {
class FfiEvent;
class RoomEvent;
class OwnedTrackPublication;
}

namespace ch::media {

class FfiParticipant;
class FfiLocalParticipant;
class FfiPublication;
class RemoteAudioPlayback;

// A microphone track of the real engine, outside any room until published.
std::shared_ptr<LocalMediaTrack> makeLocalAudioTrack(const AudioCaptureOptions& options);

// A room of the real engine. Events of the engine are mapped to the room signals on the UI
// thread; participants and publications are kept as the engine reports them.
class FfiRoomClient final : public MediaRoomClient {
    Q_OBJECT
public:
    FfiRoomClient(RoomOptions options, std::chrono::milliseconds connectTimeout);
    ~FfiRoomClient() override;

    QCoro::Task<void> connect(QString url, QString token) override;
    QCoro::Task<void> disconnect() override;
    std::shared_ptr<LocalParticipant> localParticipant() const override;
    QList<ParticipantPtr> remoteParticipants() const override;
    QStringList enabledPublishCodecs() const override { return {}; }
    QCoro::Task<void> setAudioOutputDevice(QString deviceId) override;
    QCoro::Task<QList<StatsEntry>> publisherStatsReport() override;

    uint64_t roomHandle() const { return roomHandle_; }
    // A local camera or screen capture ended by itself: its track is unpublished.
    void videoCaptureEnded(const PublicationPtr& publication, TrackSource source, const QString& why);

signals:
    // The screen capture of a share ended (the engine's desktop-capture error).
    void screenCaptureEnded(const QString& why);

private:
    void onStreamEvent(const std::shared_ptr<const livekit::proto::FfiEvent>& event);
    void onRoomEvent(const livekit::proto::RoomEvent& event);
    std::shared_ptr<FfiParticipant> remote(const std::string& identity) const;
    ParticipantPtr anyParticipant(const std::string& identity) const;
    std::shared_ptr<FfiPublication> publicationOf(const ParticipantPtr& p, const std::string& sid) const;
    void clear();

    RoomOptions options_;
    std::chrono::milliseconds connectTimeout_;
    uint64_t roomHandle_ = 0;
    std::shared_ptr<FfiLocalParticipant> local_;
    QList<std::shared_ptr<FfiParticipant>> remotes_;
    std::unordered_map<uint64_t, std::unique_ptr<RemoteAudioPlayback>> playbacks_; // by stream handle
    QMetaObject::Connection events_;
};

} // namespace ch::media
