#pragma once

#include "core/media/MediaObjects.h"

#include <QAudioDevice>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAudioSink;
class QAudioSource;
class QIODevice;
class QMediaDevices;

namespace ch::engine {
class AudioSource;
class AudioProcessing;
}

namespace ch::media {

class AudioPlayout;

// The microphone path of the real engine: Qt Multimedia captures 48 kHz mono 16-bit PCM from
// the chosen device, each 10 ms frame goes through the engine's audio processing (when any of
// it is on) and into the engine's audio source. With echo cancellation the processing also
// hears every frame the playout plays (its render stream), with the playout's delay as a hint.
// Muting stops nothing: frames are still read and measured (the level meter keeps hearing),
// only the track is muted in the engine. A device that goes away mid-call is replaced by the
// system default, so the call keeps a microphone.
class MicrophoneCapture final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRate = 48000;
    static constexpr int kFrame = kRate / 100;

    enum class Input {
        Device,       // frames read from the audio input
        PushedFrames, // frames only from pushFrame() (the echo path measured in tests and benchmarks)
    };

    // Throws MediaEngineError when the engine or the device cannot be opened. `farEnd` is the
    // playout whose frames the echo canceller hears (the process's by default).
    explicit MicrophoneCapture(const AudioCaptureOptions& options, QObject* parent = nullptr)
        : MicrophoneCapture(options, Input::Device, nullptr, parent)
    {
    }
    MicrophoneCapture(const AudioCaptureOptions& options, Input input, AudioPlayout* farEnd, QObject* parent = nullptr);
    ~MicrophoneCapture() override;

    engine::AudioSource& source() { return *source_; }
    void stop();
    // Moves the running capture to another input (same source, same track). Throws
    // MediaEngineError when the device cannot be opened (the old one keeps running).
    void switchDevice(const std::optional<QString>& deviceId);
    // The input in use (QAudioDevice::id() as text), empty when none is open.
    QString deviceId() const;
    // Runs one frame through processing and into the source (also what the benchmark times).
    void pushFrame(int16_t* frame);
    // The peak of the last frame, 0..1.
    double lastPeak() const { return lastPeak_; }

signals:
    void framePushed(double peak);
    // The processed frame as 16-bit PCM; emitted only while something listens.
    void frameProcessed(const QByteArray& pcm);

private:
    void readAvailable();
    void open(const QAudioDevice& device);
    void onInputsChanged();

    std::unique_ptr<engine::AudioSource> source_;
    std::unique_ptr<engine::AudioProcessing> processing_;
    QPointer<AudioPlayout> farEnd_;
    int renderListener_ = 0;
    std::vector<int16_t> render_;
    int delayHintMs_ = -1;
    QAudioDevice device_;
    QAudioSource* input_ = nullptr;
    QIODevice* io_ = nullptr;
    QMediaDevices* devices_ = nullptr;
    std::vector<int16_t> pending_;
    double lastPeak_ = 0;
    bool stopped_ = false;
    qint64 reads_ = 0;
};

// Bars for the level meter from the capture's frame peaks: seven values, the centre the
// loudest, smoothed over recent frames; ten updates a second.
class CaptureLevelMeter final : public AudioLevelMeter {
    Q_OBJECT
public:
    CaptureLevelMeter(MicrophoneCapture* capture, int bars);
    void start() override;
    void stop() override;

private:
    QPointer<MicrophoneCapture> capture_;
    int bars_;
    double smoothed_ = 0;
    int frames_ = 0;
    QMetaObject::Connection connection_;
};

// The processed capture played back on the current output (the microphone test's loopback).
class CaptureLoopback final : public QObject {
    Q_OBJECT
public:
    // Throws MediaEngineError when the output cannot be opened.
    explicit CaptureLoopback(MicrophoneCapture* capture);
    ~CaptureLoopback() override;

private:
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* io_ = nullptr;
    QMetaObject::Connection connection_;
};

// The device of a stored id (QAudioDevice::id() as text); the default input when none matches.
QAudioDevice audioInputById(const std::optional<QString>& id);

} // namespace ch::media
