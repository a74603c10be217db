#include "core/media/qt/MicrophoneCapture.h"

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
    return QMediaDevices::defaultAudioInput();
}

MicrophoneCapture::MicrophoneCapture(const AudioCaptureOptions& options, QObject* parent) : QObject(parent)
{
    source_ = std::make_unique<engine::AudioSource>(kRate, 1);
    if (options.echoCancellation || options.autoGainControl || options.highPassFilter || options.noiseSuppression)
        processing_ = std::make_unique<engine::AudioProcessing>(options.echoCancellation, options.autoGainControl,
                                                                options.highPassFilter, options.noiseSuppression);
    const QAudioDevice device = audioInputById(options.deviceId);
    if (device.isNull())
        throw MediaEngineError("no audio input device");
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        throw MediaEngineError("the audio input does not take 48 kHz mono 16-bit capture");
    input_ = new QAudioSource(device, format, this);
    input_->setBufferSize(kFrame * 2 * 4);
    io_ = input_->start();
    if (!io_ || input_->error() != QAudio::NoError)
        throw MediaEngineError("the audio input could not be opened");
    connect(io_, &QIODevice::readyRead, this, &MicrophoneCapture::readAvailable);
}

MicrophoneCapture::~MicrophoneCapture()
{
    stop();
}

void MicrophoneCapture::stop()
{
    if (input_) {
        input_->stop();
        input_->deleteLater();
        input_ = nullptr;
        io_ = nullptr;
    }
}

void MicrophoneCapture::readAvailable()
{
    if (!io_)
        return;
    const QByteArray bytes = io_->readAll();
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    pending_.insert(pending_.end(), samples, samples + bytes.size() / 2);
    size_t at = 0;
    while (pending_.size() - at >= size_t(kFrame)) {
        pushFrame(pending_.data() + at);
        at += kFrame;
    }
    pending_.erase(pending_.begin(), pending_.begin() + qsizetype(at));
}

void MicrophoneCapture::pushFrame(int16_t* frame)
{
    try {
        if (processing_)
            processing_->processCapture(frame, kFrame, kRate, 1);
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
    if (!capture_ || connection_)
        return;
    connection_ = connect(capture_, &MicrophoneCapture::framePushed, this, [this](double peak) {
        smoothed_ = std::max(peak, smoothed_ * 0.85);
        if (++frames_ % 10)
            return;
        QVariantList bars;
        for (int i = 0; i < bars_; ++i) {
            const double fromCentre = std::abs(i - (bars_ - 1) / 2.0) / std::max(1.0, (bars_ - 1) / 2.0);
            bars.append(smoothed_ * (1.0 - 0.5 * fromCentre));
        }
        emit levels(bars);
    });
}

void CaptureLevelMeter::stop()
{
    disconnect(connection_);
    connection_ = {};
}

} // namespace ch::media
