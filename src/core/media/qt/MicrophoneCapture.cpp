/*
 * Turns microphone input into fixed 480-sample frames, processes each in place and hands it to the
 * engine's audio source, then signals its peak and, on demand, its samples. Reads of any size
 * collect in pending_ until whole frames can be cut from it. Opening, switching and replacing a
 * removed device share one routine that installs a new input only once it runs, while source and
 * processing stay the same. The loopback and the level meter just listen to the two signals.
 */
#include "core/media/qt/MicrophoneCapture.h"

#include "core/media/MediaLog.h"
#include "core/media/qt/AudioPlayout.h"
#include "platform/media_engine/EngineObjects.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMetaMethod>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ch::media {

QAudioDevice audioInputById(const std::optional<QString>& id)
{
    if (id) {
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            if (QString::fromUtf8(d.id()) == *id)
                return d;
    }
    // An unknown id, such as that of an unplugged device, also ends here. The result is null when
    // the system has no input at all.
    return QMediaDevices::defaultAudioInput();
}

MicrophoneCapture::MicrophoneCapture(const AudioCaptureOptions& options, Input input, AudioPlayout* farEnd, QObject* parent)
    : QObject(parent)
{
    source_ = std::make_unique<engine::AudioSource>(kRate, 1);
    if (options.echoCancellation || options.autoGainControl || options.highPassFilter || options.noiseSuppression)
        processing_ = std::make_unique<engine::AudioProcessing>(options.echoCancellation, options.autoGainControl,
                                                                options.highPassFilter, options.noiseSuppression);
    if (processing_ && options.echoCancellation) {
        farEnd_ = farEnd ? farEnd : &AudioPlayout::instance();
        renderListener_ = farEnd_->addRenderListener([this](const int16_t* frame, int samples, int channels) {
            // The processing works in place: it gets a copy of what is played.
            render_.assign(frame, frame + size_t(samples) * size_t(channels));
            try {
                processing_->processPlayback(render_.data(), samples, AudioPlayout::kRate, channels);
            } catch (const MediaEngineError&) {
                // The engine is shutting down: no more far end.
            }
        });
    }
    if (input == Input::PushedFrames)
        return;
    const QAudioDevice device = audioInputById(options.deviceId);
    if (device.isNull())
        throw MediaEngineError("no audio input device");
    open(device);
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioInputsChanged, this, &MicrophoneCapture::onInputsChanged);
}

MicrophoneCapture::~MicrophoneCapture()
{
    // The listener captures this and uses render_ and processing_, so it goes first. farEnd_ is a
    // QPointer and reads as null if the playout was destroyed earlier.
    if (farEnd_ && renderListener_)
        farEnd_->removeRenderListener(renderListener_);
    stop();
}

void MicrophoneCapture::open(const QAudioDevice& device)
{
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        throw MediaEngineError("the audio input does not take 48 kHz mono 16-bit capture");
    auto* input = new QAudioSource(device, format, this);
    // In bytes: 480 samples * 2 bytes * 4 frames = 3840, which is 40 ms of sound.
    input->setBufferSize(kFrame * 2 * 4);
    QIODevice* io = input->start();
    if (!io || input->error() != QAudio::NoError) {
        delete input;
        throw MediaEngineError("the audio input could not be opened");
    }
    // The old input is given up only now that the new one has started, so each throw above leaves
    // it running. deleteLater() is needed because this can run inside a readyRead of the old
    // device, through readAvailable() and onInputsChanged().
    if (input_) {
        input_->stop();
        input_->deleteLater();
    }
    input_ = input;
    io_ = io;
    device_ = device;
    // Samples left from the old device must not share a frame with the new one's.
    pending_.clear();
    connect(io_, &QIODevice::readyRead, this, &MicrophoneCapture::readAvailable);
}

void MicrophoneCapture::stop()
{
    // Final: switchDevice() throws from now on and onInputsChanged() does nothing.
    stopped_ = true;
    if (input_) {
        input_->stop();
        input_->deleteLater();
        input_ = nullptr;
        io_ = nullptr;
    }
}

void MicrophoneCapture::switchDevice(const std::optional<QString>& deviceId)
{
    if (stopped_)
        throw MediaEngineError("the microphone has stopped");
    const QAudioDevice device = audioInputById(deviceId);
    if (device.isNull())
        throw MediaEngineError("no audio input device");
    open(device);
}

QString MicrophoneCapture::deviceId() const
{
    return input_ ? QString::fromUtf8(device_.id()) : QString();
}

void MicrophoneCapture::onInputsChanged()
{
    if (stopped_ || !input_)
        return;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (d.id() == device_.id())
            return;
    // The input in use went away mid-call: the default one takes over.
    qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] audio input" << QString::fromUtf8(device_.id())
                                     << "was removed — capturing from the system default";
    try {
        open(QMediaDevices::defaultAudioInput());
    } catch (const MediaEngineError& e) {
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] no audio input left —" << e.what();
    }
}

void MicrophoneCapture::readAvailable()
{
    if (!io_)
        return;
    // The list's change signal does not come for every removal: the input in use is also
    // looked for about once a second.
    if (++reads_ % 50 == 0)
        onInputsChanged();
    if (!io_)
        return;
    const QByteArray bytes = io_->readAll();
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    pending_.insert(pending_.end(), samples, samples + bytes.size() / 2);
    size_t at = 0;
    // With 1000 samples pending, two frames take 960 and the last 40 wait for the next read.
    while (pending_.size() - at >= size_t(kFrame)) {
        pushFrame(pending_.data() + at);
        at += kFrame;
    }
    pending_.erase(pending_.begin(), pending_.begin() + qsizetype(at));
}

void MicrophoneCapture::pushFrame(int16_t* frame)
{
    try {
        if (processing_) {
            if (farEnd_) {
                // Played audio comes back after the output's buffer plus the input's.
                const int delay = farEnd_->latencyMs() + (input_ ? int(input_->bufferSize() / 2 * 1000 / kRate) : 0);
                // Small jitter is not passed on: with a hint of 90 ms, 91 is ignored and 92 is
                // sent. For a 3840-byte input buffer the input's part of the delay is 1920 * 1000
                // / 48000 = 40 ms.
                if (std::abs(delay - delayHintMs_) >= 2) {
                    processing_->setStreamDelay(delay);
                    delayHintMs_ = delay;
                }
            }
            processing_->processCapture(frame, kFrame, kRate, 1);
        }
        // Measured after processing, so the level meter follows what is sent. Widening to int lets
        // the sample -32768 count as 32768, a peak of exactly 1.0.
        int peak = 0;
        for (int i = 0; i < kFrame; ++i)
            peak = std::max(peak, std::abs(int(frame[i])));
        lastPeak_ = peak / 32768.0;
        source_->captureNoWait(frame, kFrame);
    } catch (const MediaEngineError&) {
        // A frame the engine refused (shutting down) is dropped.
        return;
    }
    emit framePushed(lastPeak_);
    // The QByteArray copies the samples, because frame can point into pending_, whose front
    // readAvailable() erases after its loop.
    if (isSignalConnected(QMetaMethod::fromSignal(&MicrophoneCapture::frameProcessed)))
        emit frameProcessed(QByteArray(reinterpret_cast<const char*>(frame), kFrame * qsizetype(sizeof(int16_t))));
}

CaptureLoopback::CaptureLoopback(MicrophoneCapture* capture)
{
    QAudioFormat format;
    format.setSampleRate(MicrophoneCapture::kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        throw MediaEngineError("no audio output for the loopback");
    sink_ = std::make_unique<QAudioSink>(output, format);
    // Short buffer: the user should hear themselves with little delay.
    sink_->setBufferSize(MicrophoneCapture::kRate / 1000 * 2 * 60);
    io_ = sink_->start();
    if (!io_)
        throw MediaEngineError("the audio output refused the loopback");
    connection_ = connect(capture, &MicrophoneCapture::frameProcessed, this, [this](const QByteArray& pcm) {
        if (io_)
            io_->write(pcm);
    });
}

CaptureLoopback::~CaptureLoopback()
{
    // Closing the sink turns the event loop, which may deliver further frames: none may reach
    // the sink while it goes.
    disconnect(connection_);
    io_ = nullptr;
    sink_->stop();
}

CaptureLevelMeter::CaptureLevelMeter(MicrophoneCapture* capture, int bars) : capture_(capture), bars_(bars) {}

void CaptureLevelMeter::start()
{
    // A second start() would connect twice and count each frame double, so it does nothing while
    // connected, nor once the capture is gone.
    if (!capture_ || connection_)
        return;
    connection_ = connect(capture_, &MicrophoneCapture::framePushed, this, [this](double peak) {
        // A louder peak is taken at once, while a quieter one lets the value fall by at most 15 %
        // per frame: after 1.0 and then silence it is about 0.2 ten frames (100 ms) later.
        smoothed_ = std::max(peak, smoothed_ * 0.85);
        if (++frames_ % 10)
            return;
        QVariantList bars;
        for (int i = 0; i < bars_; ++i) {
            // Distance from the middle, 0 to 1. With 7 bars the middle one shows the full value,
            // its outermost neighbours half, and bars 1 and 5 (counted from 0) two thirds. The
            // max() avoids dividing by zero for a single bar.
            const double fromCentre = std::abs(i - (bars_ - 1) / 2.0) / std::max(1.0, (bars_ - 1) / 2.0);
            bars.append(smoothed_ * (1.0 - 0.5 * fromCentre));
        }
        emit levels(bars);
    });
}

void CaptureLevelMeter::stop()
{
    disconnect(connection_);
    // The empty connection lets start() connect again; smoothed_ and frames_ carry over.
    connection_ = {};
}

} // namespace ch::media
