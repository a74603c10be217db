#pragma once

// Typed wrappers over the engine's media objects. Each owns its engine handle and releases it
// when destroyed. Requests throw MediaEngineError; the engine must be loadable (FfiClient).

#include "platform/media_engine/FfiClient.h"

#include <QCoroTask>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace ch::engine {

// An engine handle, released on destruction.
class Handle {
public:
    Handle() = default;
    explicit Handle(uint64_t id) : id_(id) {}
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept
    {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset();

private:
    uint64_t id_ = 0;
};

// Interleaved 16-bit PCM pushed into the engine: what a microphone track sends.
class AudioSource {
public:
    AudioSource(int sampleRate, int channels, int queueMs = 100);
    // One frame (10 ms is the engine's unit); completes when the engine took it.
    QCoro::Task<void> capture(const int16_t* samples, int samplesPerChannel);
    // The same without waiting for the engine's answer (the live capture path).
    uint64_t captureNoWait(const int16_t* samples, int samplesPerChannel);
    uint64_t handle() const { return handle_.id(); }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    Handle handle_;
    int rate_;
    int channels_;
};

// The engine's audio processing (echo cancellation, gain control, high-pass, noise suppression)
// over 10 ms frames, in place.
class AudioProcessing {
public:
    AudioProcessing(bool echoCancellation, bool gainControl, bool highPass, bool noiseSuppression);
    void processCapture(int16_t* samples, int samplesPerChannel, int sampleRate, int channels);
    // The far end (what is played), for echo cancellation.
    void processPlayback(int16_t* samples, int samplesPerChannel, int sampleRate, int channels);
    // How long a played sound takes to come back into the capture (a hint; the canceller also
    // estimates it).
    void setStreamDelay(int delayMs);

private:
    Handle handle_;
};

// Remixing and resampling of PCM frames.
class Resampler {
public:
    Resampler();
    std::vector<int16_t> remix(const int16_t* samples, int samplesPerChannel, int channels, int sampleRate, int outChannels,
                               int outRate);

private:
    Handle handle_;
};

// Where the pixels of one picture are, in one of the engine's layouts. Packed layouts (RGBA,
// BGRA, ...) have one plane; I420 three; NV12 two. Layout names give the byte order in memory.
struct VideoPlanes {
    struct Plane {
        const uint8_t* data = nullptr;
        int stride = 0;
        int size = 0; // bytes
    };
    livekit::proto::VideoBufferType type = livekit::proto::RGBA;
    int width = 0;
    int height = 0;
    std::array<Plane, 3> planes{};
    int planeCount = 1;

    static VideoPlanes packed(livekit::proto::VideoBufferType type, const uint8_t* data, int width, int height, int stride);
};

// A picture the engine owns (a received frame or a conversion), released on destruction.
struct VideoBuffer {
    Handle handle;
    VideoPlanes planes;
};

// Pictures pushed into the engine: what a camera or screen track sends.
class VideoSource {
public:
    VideoSource(int width, int height, bool screencast = false);
    // The engine copies (and converts) the picture before the call returns.
    void capture(const VideoPlanes& picture, int64_t timestampUs);
    void captureRgba(const uint8_t* pixels, int width, int height, int stride, int64_t timestampUs)
    {
        capture(VideoPlanes::packed(livekit::proto::RGBA, pixels, width, height, stride), timestampUs);
    }
    uint64_t handle() const { return handle_.id(); }

private:
    Handle handle_;
};

// The engine's conversion of a picture to another layout (what it does to every sent frame).
VideoBuffer convertVideo(const VideoPlanes& picture, livekit::proto::VideoBufferType to);
// The planes of a buffer the engine describes.
VideoPlanes planesOf(const livekit::proto::VideoBufferInfo& info);

// Pictures of a video track (local or remote), converted by the engine to `format`. Frames
// arrive as video-stream events (FfiClient::streamEvent) carrying this stream's handle.
class VideoStream {
public:
    VideoStream(uint64_t trackHandle, livekit::proto::VideoBufferType format, int queueFrames);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;
    uint64_t handle() const { return handle_.id(); }

private:
    Handle handle_;
};

// Frames of a track as 16-bit PCM at the asked rate and channel count, as audio-stream events.
class AudioStream {
public:
    AudioStream(uint64_t trackHandle, int sampleRate, int channels);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;
    uint64_t handle() const { return handle_.id(); }

private:
    Handle handle_;
};

// The statistics of one track, or of a room's two connections (publisher, subscriber).
QCoro::Task<std::vector<livekit::proto::RtcStats>> trackStats(uint64_t trackHandle);
QCoro::Task<std::vector<livekit::proto::RtcStats>> publisherStats(uint64_t roomHandle);

// A local track made from a source.
struct LocalTrack {
    Handle handle;
    QString sid;
    QString name;
};
LocalTrack createAudioTrack(const QString& name, const AudioSource& source);
LocalTrack createVideoTrack(const QString& name, const VideoSource& source);
// Mutes or unmutes a local track (capture goes on); answers the engine's state.
bool setLocalTrackMuted(uint64_t trackHandle, bool muted);

} // namespace ch::engine
