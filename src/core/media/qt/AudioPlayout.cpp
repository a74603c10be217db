/*
 * Two paths meet in the stream queues. The sound path runs backwards from the output: the sink
 * calls PullDevice::readData, which calls mixNextFrame, which takes 10 ms from the front of each
 * queue that push fills. The control path is addStream, setOutputDevice, the device signal and the
 * timer's pump, which all lead to openSink or closeSink. Those two change the sink, the open
 * device and the timer together. No lock guards the queues, so pushes and mixing must not overlap.
 */
#include "core/media/qt/AudioPlayout.h"

#include "core/media/MediaLog.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ch::media {

namespace {

// What the output holds ahead: enough to ride over a busy UI thread, little enough to talk over.
constexpr int kSinkBufferMs = 60;

// An id that matches no present output yields the default device, so a caller that must know about
// the fallback compares the ids again, as openSink does.
QAudioDevice outputById(const QString& id)
{
    if (!id.isEmpty())
        for (const QAudioDevice& d : QMediaDevices::audioOutputs())
            if (QString::fromUtf8(d.id()) == id)
                return d;
    return QMediaDevices::defaultAudioOutput();
}

} // namespace

void AudioPlayout::Stream::push(const int16_t* samples, int samplesPerChannel)
{
    // Read samples stay in the vector until they make up at least half of it. Each erase therefore
    // moves no more samples than it removes, where trimming after every frame would shift the
    // whole queue each time.
    if (read_ > 0 && read_ * 2 >= pcm_.size()) {
        pcm_.erase(pcm_.begin(), pcm_.begin() + qsizetype(read_));
        read_ = 0;
    }
    pcm_.insert(pcm_.end(), samples, samples + size_t(samplesPerChannel) * kChannels);
    // 48000 * 300 / 1000 * 2 gives 28800 samples. With 29760 queued, the oldest 960 are skipped
    // and counted as 10 ms dropped. The cap is even, so whole stereo pairs go and left and right
    // stay in place.
    const size_t cap = size_t(kRate) * kMaxQueueMs / 1000 * kChannels;
    const size_t queued = pcm_.size() - read_;
    if (queued > cap) {
        const size_t drop = queued - cap;
        read_ += drop;
        droppedMs_ += int(drop / kChannels * 1000 / kRate);
    }
}

AudioPlayout& AudioPlayout::instance()
{
    // The object is never deleted, so its destructor does not run at process exit.
    static auto* playout = new AudioPlayout(Output::Device);
    return *playout;
}

AudioPlayout::AudioPlayout(Output output, QObject* parent) : QObject(parent), mode_(output)
{
    mixed_.resize(size_t(kFrame) * kChannels);
    sum_.resize(mixed_.size());
    if (mode_ == Output::Device) {
        timer_ = new QTimer(this);
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(10);
        connect(timer_, &QTimer::timeout, this, &AudioPlayout::pump);
    }
}

AudioPlayout::~AudioPlayout()
{
    // Stops the sink while pull_ still exists; QObject's destructor deletes the child objects only
    // later.
    closeSink();
}

std::shared_ptr<AudioPlayout::Stream> AudioPlayout::addStream()
{
    auto stream = std::make_shared<Stream>();
    // The list holds a weak pointer: the stream plays for as long as the caller keeps the returned
    // one.
    streams_.push_back(stream);
    if (mode_ == Output::Device && !sink_)
        openSink();
    return stream;
}

// Also removes the streams nobody holds any more; mixNextFrame merely skips them.
bool AudioPlayout::hasStreams()
{
    std::erase_if(streams_, [](const std::weak_ptr<Stream>& s) { return s.expired(); });
    return !streams_.empty();
}

void AudioPlayout::setOutputDevice(const QString& deviceId)
{
    // Asking again for the same device still reopens when the sink had fallen back to another one,
    // so a device that has returned can be picked up.
    if (deviceId == wantedDevice_ && (!sink_ || QString::fromUtf8(openDevice_.id()) == deviceId || deviceId.isEmpty()))
        return;
    wantedDevice_ = deviceId;
    if (sink_)
        openSink(); // the new output opens before the old one closes
}

QString AudioPlayout::openDeviceId() const
{
    return sink_ ? QString::fromUtf8(openDevice_.id()) : QString();
}

// Opens the wanted output and replaces the current one only after the new one has started. On each
// early return the members that describe the open output keep their values, so a sound output goes
// on playing.
void AudioPlayout::openSink()
{
    if (mode_ != Output::Device)
        return;
    if (!devices_) {
        devices_ = new QMediaDevices(this);
        connect(devices_, &QMediaDevices::audioOutputsChanged, this, &AudioPlayout::onDevicesChanged);
    }
    QAudioDevice device = outputById(wantedDevice_);
    if (!wantedDevice_.isEmpty() && QString::fromUtf8(device.id()) != wantedDevice_)
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] audio output" << wantedDevice_ << "is not present — playing on the system default";
    if (device.isNull()) {
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] no audio output: remote audio is not played";
        return;
    }
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(kChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    auto sink = std::make_unique<QAudioSink>(device, format);
    // 48000 * 2 channels * 2 bytes * 60 / 1000 gives 11520 bytes.
    sink->setBufferSize(qsizetype(kRate) * kChannels * 2 * kSinkBufferMs / 1000);
    if (!pull_) {
        pull_ = new PullDevice(this);
        pull_->open(QIODevice::ReadOnly);
    }
    sink->start(pull_);
    QIODevice* io = pull_;
    if (sink->error() != QAudio::NoError) {
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] the audio output" << device.description() << "refused to open";
        return;
    }
    // This must come before the assignments below, since it clears io_ and openDevice_ and stops
    // the timer.
    closeSink();
    sink_ = std::move(sink);
    io_ = io;
    openDevice_ = device;
    timer_->start();
    emit outputChanged(QString::fromUtf8(device.id()));
}

// Can be called with nothing open, and in the mode without an output, where there is no timer. The
// streams and the wanted device are left alone, so a later openSink carries on with them.
void AudioPlayout::closeSink()
{
    if (timer_)
        timer_->stop();
    io_ = nullptr;
    if (sink_) {
        sink_->reset(); // what is still buffered is not played on the old output
        sink_->stop();
        sink_.reset();
    }
    openDevice_ = QAudioDevice();
}

// Acts only when the open device is gone. The wanted id is kept, so openSink looks for it first
// and takes the default if it is missing.
void AudioPlayout::onDevicesChanged()
{
    if (!sink_)
        return;
    const QString open = QString::fromUtf8(openDevice_.id());
    for (const QAudioDevice& d : QMediaDevices::audioOutputs())
        if (QString::fromUtf8(d.id()) == open)
            return;
    // The device in use went away during the call: everything moves to the default output.
    qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] audio output" << open << "was removed — playing on the system default";
    openSink();
}

int AudioPlayout::latencyMs() const
{
    if (!sink_)
        return 0;
    // At 192000 bytes per second, an 11520-byte buffer with 3840 bytes free holds 7680 bytes, or
    // 40 ms.
    const qsizetype buffered = std::max<qsizetype>(0, sink_->bufferSize() - sink_->bytesFree());
    return int(buffered * 1000 / (qsizetype(kRate) * kChannels * 2));
}

int AudioPlayout::addRenderListener(RenderListener listener)
{
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void AudioPlayout::removeRenderListener(int id)
{
    listeners_.erase(id);
}

// Advances every live stream by up to one frame; a stream that runs short adds silence for the
// rest. The returned buffer is overwritten by the next call.
const std::vector<int16_t>& AudioPlayout::mixNextFrame()
{
    std::fill(sum_.begin(), sum_.end(), 0);
    const size_t n = sum_.size();
    for (const auto& weak : streams_) {
        auto s = weak.lock();
        if (!s)
            continue;
        const size_t available = s->pcm_.size() - s->read_;
        const size_t take = std::min(n, available);
        if (s->enabled && s->volume > 0) {
            const int16_t* src = s->pcm_.data() + s->read_;
            if (s->volume == 1.0) {
                for (size_t i = 0; i < take; ++i)
                    sum_[i] += src[i];
            } else {
                // Fixed-point gain where 1024 is full volume: 0.5 becomes 512, and a sample of
                // 1000 gives 1000 * 512 >> 10 = 500.
                const auto gain = int32_t(std::lround(s->volume * 1024));
                for (size_t i = 0; i < take; ++i)
                    sum_[i] += (int32_t(src[i]) * gain) >> 10;
            }
        }
        s->read_ += take; // a disabled (deafened) stream is drained unheard, so it resumes in time
    }
    // The sum is 32 bits wide so loud streams can add up before limiting: 30000 + 10000 is cut to
    // 32767 here instead of wrapping round.
    for (size_t i = 0; i < n; ++i)
        mixed_[i] = int16_t(std::clamp<int32_t>(sum_[i], -32768, 32767));
    // Listeners get a pointer into mixed_, valid until the next mix, and must not remove
    // themselves during the call, as the loop stands on their map entry.
    for (auto& [id, listener] : listeners_)
        listener(mixed_.data(), kFrame, kChannels);
    ++framesPlayed_;
    return mixed_;
}

// Fills the whole request, with silence if no stream has sound. A read of 3000 bytes takes one
// frame of 1920 and 1080 of the next; the other 840 wait in carry_.
qint64 AudioPlayout::PullDevice::readData(char* data, qint64 maxlen)
{
    qint64 done = 0;
    while (done < maxlen) {
        if (carry_.isEmpty()) {
            const auto& frame = playout_->mixNextFrame();
            carry_ = QByteArray(reinterpret_cast<const char*>(frame.data()), kFrameBytes);
        }
        const qint64 n = std::min<qint64>(maxlen - done, carry_.size());
        std::memcpy(data + done, carry_.constData(), size_t(n));
        carry_.remove(0, qsizetype(n));
        done += n;
    }
    return done;
}

void AudioPlayout::pump()
{
    if (!sink_ || !io_)
        return;
    if (!hasStreams()) {
        closeSink(); // nothing plays: the output is let go until someone does
        return;
    }
    // Here the old sink is closed first, as it has already stopped and has nothing left to play.
    if (sink_->error() != QAudio::NoError && sink_->state() == QAudio::StoppedState) {
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] the audio output failed — reopening it";
        closeSink();
        openSink();
        return;
    }
    // The list's change signal does not come for every removal on every backend: the device in
    // use is also looked for once a second.
    if (++pumps_ % 100 == 0)
        onDevicesChanged();
}

} // namespace ch::media
