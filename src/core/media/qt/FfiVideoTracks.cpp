/*
 * Carries pictures both ways between the engine's video objects and Qt. The reading side filters
 * stream events by handle, parks the newest buffer and turns it into a QImage in a later pass of
 * the event loop; a viewer count decides when such a reader exists. The sending side stamps each
 * picture of its capturer with a monotonic time and pushes it into the engine's source, and its
 * preview goes through the same viewer count. While the track is published, a one-second timer
 * polls the sender statistics.
 */
#include "core/media/qt/FfiVideoTracks.h"

#include "core/media/MediaLog.h"
#include "core/media/qt/EngineStats.h"
#include "core/media/qt/VideoFrames.h"

#include <QMetaMethod>
#include <QPointer>

#include <chrono>

namespace ch::media {

namespace lk = livekit::proto;

namespace {

// The engine queues at most this many frames per stream; older ones are dropped there.
constexpr int kStreamQueueFrames = 2;

// A steady clock does not jump when the system time is set, so frame timestamps cannot run
// backwards.
int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// ---- reading --------------------------------------------------------------------------------

VideoStreamReader::VideoStreamReader(uint64_t trackHandle, QObject* parent)
    : QObject(parent), stream_(trackHandle, lk::RGBA, kStreamQueueFrames)
{
    events_ = connect(&FfiClient::instance(), &FfiClient::streamEvent, this, &VideoStreamReader::onEvent);
}

VideoStreamReader::~VideoStreamReader()
{
    disconnect(events_);
}

void VideoStreamReader::onEvent(const std::shared_ptr<const lk::FfiEvent>& event)
{
    // The signal comes from the one FfiClient, so events of other streams arrive here too and must
    // be passed over before a buffer handle is wrapped below.
    if (!event->has_video_stream_event() || event->video_stream_event().stream_handle() != stream_.handle())
        return;
    const auto& e = event->video_stream_event();
    if (e.has_eos()) {
        ended_ = true;
        // A delivery may still be queued; it finds nothing pending and returns, so frame_ keeps
        // the last picture shown.
        pending_.reset();
        emit ended();
        return;
    }
    if (!e.has_frame_received())
        return;
    const auto& buffer = e.frame_received().buffer();
    engine::VideoBuffer next{engine::Handle(buffer.handle().id()), engine::planesOf(buffer.info())};
    ++received_;
    if (pending_)
        ++dropped_; // the view has not taken the last one: it is replaced unseen
    pending_ = std::move(next);
    // At most one delivery is queued at a time. If three frames arrive before it runs, received_
    // grows by 3, dropped_ by 2 and shown_ by 1.
    if (!scheduled_) {
        scheduled_ = true;
        // After the events already queued, so a backlog collapses to its newest frame.
        QMetaObject::invokeMethod(this, &VideoStreamReader::deliver, Qt::QueuedConnection);
    }
}

void VideoStreamReader::deliver()
{
    // Cleared before frameReady, so a frame that arrives while its slots run can queue the next
    // delivery.
    scheduled_ = false;
    if (!pending_)
        return;
    QImage image = wrapRgbaBuffer(std::move(*pending_));
    pending_.reset();
    if (image.isNull())
        return; // a layout we did not ask for: nothing to show
    frame_ = std::move(image);
    ++shown_;
    emit frameReady();
}

void VideoViewers::add(uint64_t trackHandle, const std::function<void()>& onFirst)
{
    if (count_++ > 0)
        return;
    try {
        reader_ = std::make_unique<VideoStreamReader>(trackHandle);
        QObject::connect(reader_.get(), &VideoStreamReader::frameReady, owner_, changed_);
    } catch (const MediaEngineError& e) {
        // reader_ stays null and the viewer stays counted: frame() falls back to last_, onFirst
        // still runs, and another attempt comes only after the count has returned to 0.
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] no pictures for a video track — " + QString::fromUtf8(e.what());
    }
    if (onFirst)
        onFirst();
}

void VideoViewers::remove(const std::function<void()>& onLast)
{
    // A surplus call at 0 is ignored, so the count cannot go negative; only the step from 1 to 0
    // goes on.
    if (count_ == 0 || --count_ > 0)
        return;
    // Saved before the reader is destroyed, so frame() still has a picture to return.
    if (reader_)
        last_ = reader_->frame();
    reader_.reset();
    if (onLast)
        onLast();
}

// ---- the local track ------------------------------------------------------------------------

FfiLocalVideoTrack::FfiLocalVideoTrack(TrackSource source, std::unique_ptr<VideoCapturer> capturer, const VideoCaptureOptions& options)
    : source_(source), capturer_(std::move(capturer)),
      videoSource_(std::max(1, options.width), std::max(1, options.height), source == TrackSource::ScreenShare),
      track_(engine::createVideoTrack(source == TrackSource::ScreenShare ? QStringLiteral("screen") : QStringLiteral("camera"),
                                      videoSource_)),
      viewers_(this, [this] { emit videoFrameChanged(); }), statsTimer_(new QTimer(this))
{
    statsTimer_->setInterval(1000);
    connect(statsTimer_, &QTimer::timeout, this, [this] {
        if (!readingStats_ && isSignalConnected(QMetaMethod::fromSignal(&LocalMediaTrack::senderStats)))
            readStats();
    });
    if (capturer_) {
        connect(capturer_.get(), &VideoCapturer::frame, this, &FfiLocalVideoTrack::pushFrame);
        connect(capturer_.get(), &VideoCapturer::image, this, &FfiLocalVideoTrack::pushImage);
        connect(capturer_.get(), &VideoCapturer::ended, this, [this](const QString& why) {
            // Pictures that still arrive are ignored from here on, until switchDevice() succeeds.
            stopped_ = true;
            emit captureEnded(why);
        });
        capturer_->start();
    }
}

FfiLocalVideoTrack::~FfiLocalVideoTrack()
{
    if (capturer_)
        capturer_->stop();
}

void FfiLocalVideoTrack::refused(const char* what)
{
    // The first refusal is logged; the track goes on with the next picture.
    if (refused_++ == 0)
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] the engine refused a video frame —" << what;
}

void FfiLocalVideoTrack::pushFrame(const QVideoFrame& frame)
{
    if (stopped_)
        return;
    try {
        captureFrame(videoSource_, frame, nowUs());
        ++captured_;
    } catch (const MediaEngineError& e) {
        refused(e.what());
    }
}

void FfiLocalVideoTrack::pushImage(const QImage& image)
{
    if (stopped_)
        return;
    try {
        captureImage(videoSource_, image, nowUs());
        ++captured_;
    } catch (const MediaEngineError& e) {
        refused(e.what());
    }
}

QCoro::Task<void> FfiLocalVideoTrack::mute()
{
    muted_ = engine::setLocalTrackMuted(track_.handle.id(), true);
    co_return;
}

QCoro::Task<void> FfiLocalVideoTrack::unmute()
{
    muted_ = engine::setLocalTrackMuted(track_.handle.id(), false);
    co_return;
}

void FfiLocalVideoTrack::stop()
{
    stopped_ = true;
    statsTimer_->stop();
    if (capturer_)
        capturer_->stop();
}

QCoro::Task<void> FfiLocalVideoTrack::switchDevice(QString deviceId)
{
    if (!capturer_ || !capturer_->switchDevice(deviceId))
        throw MediaEngineError("this video track cannot switch its device");
    // Reached only after the capturer accepted the device; a refusal throws above and leaves
    // stopped_ as it was.
    stopped_ = false;
    co_return;
}

QCoro::Task<void> FfiLocalVideoTrack::setDegradationPreference(DegradationPreference preference)
{
    degradation_ = preference;
    co_return;
}

void FfiLocalVideoTrack::setPublished(bool published)
{
    if (published)
        statsTimer_->start();
    else
        statsTimer_->stop();
}

QCoro::Task<void> FfiLocalVideoTrack::readStats()
{
    // Keeps the timer from starting a second request while one takes longer than a second.
    readingStats_ = true;
    QPointer<FfiLocalVideoTrack> self(this);
    const uint64_t handle = track_.handle.id();
    QList<SenderLayerStats> layers;
    try {
        layers = senderLayerStats(co_await engine::trackStats(handle));
    } catch (const MediaEngineError&) {
        // No statistics this second.
    }
    // The track may have been destroyed during the wait, so self is tested before any member is
    // touched. After a failed request layers is empty, the flag is still cleared and the next tick
    // can try again.
    if (!self)
        co_return;
    readingStats_ = false;
    if (!layers.isEmpty())
        emit senderStats(layers);
}

} // namespace ch::media
