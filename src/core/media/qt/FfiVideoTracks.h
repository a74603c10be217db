#pragma once

#include "core/media/MediaObjects.h"
#include "core/media/qt/VideoCapturer.h"
#include "platform/media_engine/EngineObjects.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace ch::media {

// The pictures of one engine video track, for the views: the engine's video stream in RGBA,
// each frame wrapped without a copy. When the view is slower than the stream, frames that
// arrive before the view took the last one replace it unseen (and are released at once), so a
// slow view costs no memory and shows the newest picture.
class VideoStreamReader final : public QObject {
    Q_OBJECT
public:
    // Throws MediaEngineError when the engine makes no stream for the track.
    explicit VideoStreamReader(uint64_t trackHandle, QObject* parent = nullptr);
    ~VideoStreamReader() override;

    QImage frame() const { return frame_; }
    uint64_t handle() const { return stream_.handle(); }
    bool hasEnded() const { return ended_; }
    int framesReceived() const { return received_; }
    int framesShown() const { return shown_; }
    int framesDropped() const { return dropped_; }

signals:
    void frameReady();
    // The track ended (its stream closed); the last picture stays.
    void ended();

private:
    void onEvent(const std::shared_ptr<const livekit::proto::FfiEvent>& event);
    void deliver();

    engine::VideoStream stream_;
    std::optional<engine::VideoBuffer> pending_;
    bool scheduled_ = false;
    bool ended_ = false;
    QImage frame_;
    int received_ = 0;
    int shown_ = 0;
    int dropped_ = 0;
    QMetaObject::Connection events_;
};

// Opens the reader of a track while someone views it: the first viewer opens it, the last one
// leaving closes it (the engine then converts nothing for this track).
class VideoViewers {
public:
    VideoViewers(QObject* owner, std::function<void()> frameChanged) : owner_(owner), changed_(std::move(frameChanged)) {}
    // `onFirst`/`onLast` run when viewing starts and ends (a remote track asks the server to
    // send or to pause).
    void add(uint64_t trackHandle, const std::function<void()>& onFirst = {});
    void remove(const std::function<void()>& onLast = {});
    QImage frame() const { return reader_ ? reader_->frame() : last_; }
    int count() const { return count_; }
    VideoStreamReader* reader() const { return reader_.get(); }

private:
    QObject* owner_;
    std::function<void()> changed_;
    std::unique_ptr<VideoStreamReader> reader_;
    QImage last_;
    int count_ = 0;
};

// A camera or screen track of the real engine: the capturer's pictures go into the engine's
// video source; the own preview is read back from the track like a remote one (what is shown
// is what is sent). Mute keeps capturing.
class FfiLocalVideoTrack final : public LocalMediaTrack {
    Q_OBJECT
public:
    // Throws MediaEngineError when the engine makes no source or track.
    FfiLocalVideoTrack(TrackSource source, std::unique_ptr<VideoCapturer> capturer, const VideoCaptureOptions& options);
    ~FfiLocalVideoTrack() override;

    QString id() const override { return track_.sid; }
    TrackKind kind() const override { return TrackKind::Video; }
    QImage videoFrame() const override { return viewers_.frame(); }
    void addVideoViewer() override { viewers_.add(track_.handle.id()); }
    void removeVideoViewer() override { viewers_.remove(); }
    bool isMuted() const override { return muted_; }
    QCoro::Task<void> mute() override;
    QCoro::Task<void> unmute() override;
    void stop() override;
    QCoro::Task<void> switchDevice(QString deviceId) override;
    // Applied when the track is published (the engine takes it with the publish options).
    QCoro::Task<void> setDegradationPreference(DegradationPreference preference) override;
    // The engine's interface has no sender parameters: nothing to read, nothing applied.
    QCoro::Task<QList<SenderEncoding>> senderParameters() override { co_return {}; }
    QCoro::Task<bool> setSenderParameters(QList<SenderEncoding>) override { co_return false; }
    std::unique_ptr<AudioLevelMeter> createLevelMeter(int) override { return nullptr; }

    uint64_t handle() const { return track_.handle.id(); }
    TrackSource source() const { return source_; }
    std::optional<DegradationPreference> degradationPreference() const { return degradation_; }
    VideoCapturer* capturer() const { return capturer_.get(); }
    // Sender statistics are read once a second while published and someone listens.
    void setPublished(bool published);
    int framesCaptured() const { return captured_; }
    // The encoding the track was captured for, published when the publish options name none.
    qint64 maxBitrate = 0;
    int fps = 30;
    int framesRefused() const { return refused_; }
    VideoStreamReader* videoReader() const { return viewers_.reader(); }

    // One picture into the engine's source (what the capturer's signals call).
    void pushFrame(const QVideoFrame& frame);
    void pushImage(const QImage& image);

signals:
    // The capture ended by itself (camera gone, window closed).
    void captureEnded(const QString& why);

private:
    QCoro::Task<void> readStats();
    void refused(const char* what);

    TrackSource source_;
    std::unique_ptr<VideoCapturer> capturer_;
    engine::VideoSource videoSource_;
    engine::LocalTrack track_;
    VideoViewers viewers_;
    bool muted_ = false;
    bool stopped_ = false;
    bool readingStats_ = false;
    std::optional<DegradationPreference> degradation_;
    QTimer* statsTimer_;
    int captured_ = 0;
    int refused_ = 0;
};

} // namespace ch::media
