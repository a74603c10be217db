#pragma once

#include "core/media/MediaRoomClient.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace ch::media {

// The engine behind every media room of the process: rooms, device lists and the few engine-wide
// switches. The real one (FfiMediaEngine) loads the native engine on first use; tests use a fake
// that plays a media server in process.
class MediaEngine : public QObject {
    Q_OBJECT
public:
    virtual std::unique_ptr<MediaRoomClient> createRoom(RoomOptions options) = 0;

    virtual QCoro::Task<QList<MediaDevice>> audioInputs() = 0;
    virtual QCoro::Task<QList<MediaDevice>> audioOutputs() = 0;
    virtual QCoro::Task<QList<MediaDevice>> videoInputs() = 0;
    // A capture track outside any room (the device warm-up opens and stops one).
    virtual QCoro::Task<std::shared_ptr<LocalMediaTrack>> createLocalAudioTrack(AudioCaptureOptions capture) = 0;

    // The DeepFilterNet noise filter; false when the engine has none (as on this platform).
    virtual QCoro::Task<bool> setDeepFilterEnabled(bool enabled) = 0;
    // The MIME types of the video codecs the engine can send ("video/VP8", ...), in its order.
    virtual QCoro::Task<QStringList> videoSenderCodecs() = 0;
    virtual bool desktopCaptureAvailable() const = 0;

signals:
    void devicesChanged();
    // The desktop capture of a running screen share failed (the share has ended).
    void desktopCaptureError(const QString& message);
};

} // namespace ch::media
