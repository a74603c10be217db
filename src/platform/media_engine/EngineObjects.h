#pragma once

// Typed wrappers over the engine's media objects. Each owns its engine handle and releases it
// when destroyed. Requests throw MediaEngineError; the engine must be loadable (FfiClient).

#include "platform/media_engine/FfiClient.h"

#include <QCoroTask>
#include <QString>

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

// RGBA frames pushed into the engine: what a camera or screen track sends.
class VideoSource {
public:
    VideoSource(int width, int height);
    void captureRgba(const uint8_t* pixels, int width, int height, int stride, int64_t timestampUs);
    uint64_t handle() const { return handle_.id(); }

private:
    Handle handle_;
};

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
