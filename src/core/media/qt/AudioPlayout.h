#pragma once

#include <QAudioDevice>
#include <QByteArray>
#include <QIODevice>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAudioSink;
class QMediaDevices;
class QTimer;

namespace ch::media {

// Everything the rooms play, mixed into one output: 48 kHz stereo 16-bit PCM in 10 ms frames.
// Each remote audio track pushes its frames into a stream; every 10 ms frame the mixer makes is
// written to the output and handed to the render listeners (the echo canceller of each
// microphone hears exactly what is played). The output pulls: it is given exactly as much as
// it has room for when it asks (the rest of a frame waits for its next read), so nothing is cut
// under load; the streams wait instead. Changing the output device moves
// every playing stream; an output that disappears falls back to the system default.
class AudioPlayout final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kFrame = kRate / 100; // samples per channel in 10 ms
    // A stream holds at most this much (ms): beyond it the oldest audio goes, so a burst or a
    // drifting clock cannot grow the delay without end.
    static constexpr int kMaxQueueMs = 300;

    // One person's audio (or their stream audio); plays while someone holds it.
    class Stream {
    public:
        // Interleaved stereo frames at 48 kHz.
        void push(const int16_t* samples, int samplesPerChannel);
        double volume = 1.0;
        bool enabled = true;
        qsizetype queuedMs() const { return qsizetype((pcm_.size() - read_) / kChannels) * 1000 / kRate; }
        int droppedMs() const { return droppedMs_; }

    private:
        friend class AudioPlayout;
        std::vector<int16_t> pcm_;
        size_t read_ = 0;
        int droppedMs_ = 0;
    };

    enum class Output {
        Device, // a real output, which reads the mix as it plays
        None,   // no output: frames are mixed only by mixNextFrame() (tests, benchmarks)
    };

    // The process's playout (on the real output).
    static AudioPlayout& instance();
    explicit AudioPlayout(Output output, QObject* parent = nullptr);
    ~AudioPlayout() override;

    std::shared_ptr<Stream> addStream();

    // The output by QAudioDevice::id() as text; empty is the system default. Applies at once to
    // everything playing.
    void setOutputDevice(const QString& deviceId);
    QString outputDeviceId() const { return wantedDevice_; }
    // The device the output is open on (empty while nothing plays).
    QString openDeviceId() const;

    using RenderListener = std::function<void(const int16_t* frame, int samplesPerChannel, int channels)>;
    int addRenderListener(RenderListener listener);
    void removeRenderListener(int id);

    // Audio written to the output and not yet heard, in ms (the echo path's delay on this side).
    int latencyMs() const;
    // Mixes the next 10 ms from the streams, hands it to the render listeners and returns it.
    const std::vector<int16_t>& mixNextFrame();

    qint64 framesPlayed() const { return framesPlayed_; }

signals:
    // The output moved to another device (asked, or because the one in use went away).
    void outputChanged(const QString& deviceId);

private:
    // What the output reads from: it mixes as much as the output asks for.
    class PullDevice final : public QIODevice {
    public:
        explicit PullDevice(AudioPlayout* playout) : QIODevice(playout), playout_(playout) {}
        qint64 readData(char* data, qint64 maxlen) override;
        qint64 writeData(const char*, qint64) override { return -1; }
        qint64 bytesAvailable() const override { return kFrameBytes + QIODevice::bytesAvailable(); }
        bool isSequential() const override { return true; }

    private:
        AudioPlayout* playout_;
        QByteArray carry_;
    };
    static constexpr qsizetype kFrameBytes = qsizetype(kFrame) * kChannels * 2;

    // Housekeeping every 10 ms: a failed or removed output is replaced, an unused one let go.
    void pump();
    void openSink();
    void closeSink();
    void onDevicesChanged();
    bool hasStreams();

    Output mode_;
    QString wantedDevice_;
    QAudioDevice openDevice_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* io_ = nullptr;
    PullDevice* pull_ = nullptr;
    QTimer* timer_ = nullptr;
    QMediaDevices* devices_ = nullptr;
    std::vector<std::weak_ptr<Stream>> streams_;
    std::map<int, RenderListener> listeners_;
    int nextListener_ = 1;
    std::vector<int16_t> mixed_;
    std::vector<int32_t> sum_;
    qint64 framesPlayed_ = 0;
    qint64 pumps_ = 0;
};

} // namespace ch::media
