#pragma once

#include "core/media/MediaEngine.h"

#include <memory>

namespace ch::media {

// The process's media engine as the client holds it from start-up: it opens the media module (and
// makes the real engine) on the first request, so that holding it costs nothing. Without the
// module every request fails the way a missing native engine does: rooms fail to connect, device
// lists are empty.
class DeferredMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    DeferredMediaEngine();
    ~DeferredMediaEngine() override;

    std::unique_ptr<MediaRoomClient> createRoom(RoomOptions options) override;
    QCoro::Task<QList<MediaDevice>> audioInputs() override;
    QCoro::Task<QList<MediaDevice>> audioOutputs() override;
    QCoro::Task<QList<MediaDevice>> videoInputs() override;
    QCoro::Task<std::shared_ptr<LocalMediaTrack>> createLocalAudioTrack(AudioCaptureOptions capture) override;
    QCoro::Task<bool> setDeepFilterEnabled(bool enabled) override;
    bool desktopCaptureAvailable() const override;
    QCoro::Task<QStringList> videoSenderCodecs() override;

private:
    MediaEngine* engine() const;
    mutable std::unique_ptr<MediaEngine> engine_;
    mutable bool tried_ = false;
};

} // namespace ch::media
