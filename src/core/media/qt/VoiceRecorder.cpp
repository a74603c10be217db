#include "core/media/VoiceRecorder.h"

#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioSource>
#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace ch {

double voiceLevelFromDbfs(double dbfs)
{
    if (!std::isfinite(dbfs))
        return 0.0;
    return (std::clamp(dbfs, -45.0, 0.0) + 45.0) / 45.0;
}

namespace {

using namespace std::chrono_literals;

constexpr auto settleTimeout = 5000ms;
constexpr auto pollStep = 20ms;

QCoro::Task<void> pause(std::chrono::milliseconds ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// The live input level: a second, light capture of the same microphone whose peak over each
// 100 ms becomes one reading (Qt's recorder gives no levels).
class InputLevelMeter final : public QObject {
    Q_OBJECT
public:
    explicit InputLevelMeter(QObject* parent) : QObject(parent)
    {
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const double dbfs = peak_ > 0 ? 20.0 * std::log10(peak_) : -INFINITY;
            peak_ = 0;
            emit level(voiceLevelFromDbfs(dbfs));
        });
    }

    void start(const QAudioDevice& device)
    {
        stop();
        QAudioFormat format;
        format.setSampleRate(16000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
        format_ = format;
        source_ = new QAudioSource(device, format, this);
        io_ = source_->start();
        if (io_)
            connect(io_, &QIODevice::readyRead, this, &InputLevelMeter::read);
        timer_.start();
    }

    void stop()
    {
        timer_.stop();
        peak_ = 0;
        if (source_) {
            // The capture device is gone once its source stops: no late read may reach it.
            if (io_)
                disconnect(io_, nullptr, this, nullptr);
            source_->stop();
            source_->deleteLater();
            source_ = nullptr;
            io_ = nullptr;
        }
    }

signals:
    void level(double value);

private:
    void read()
    {
        if (!io_)
            return;
        const QByteArray data = io_->readAll();
        const int bytes = format_.bytesPerSample();
        if (bytes <= 0)
            return;
        for (qsizetype i = 0; i + bytes <= data.size(); i += bytes)
            peak_ = std::max(peak_, double(std::abs(format_.normalizedSampleValue(data.constData() + i))));
    }

    QAudioSource* source_ = nullptr;
    QIODevice* io_ = nullptr;
    QAudioFormat format_;
    QTimer timer_;
    double peak_ = 0;
};

class QtVoiceRecorder final : public VoiceRecorder {
public:
    QtVoiceRecorder() : dir_(QDir::tempPath() + QStringLiteral("/corvidhall-voice-XXXXXX")), meter_(this)
    {
        // The recorder's own processing stays off: Qt applies none to a plain audio input.
        session_.setAudioInput(&input_);
        session_.setRecorder(&recorder_);
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        recorder_.setMediaFormat(format);
        recorder_.setAudioBitRate(128000);
        recorder_.setAudioSampleRate(44100);
        recorder_.setAudioChannelCount(2);
        recorder_.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        connect(&recorder_, &QMediaRecorder::errorOccurred, this,
                [this](QMediaRecorder::Error, const QString& text) { error_ = text; });
        connect(&meter_, &InputLevelMeter::level, this, &VoiceRecorder::amplitude);
    }

    ~QtVoiceRecorder() override { discardFile(); }

    QCoro::Task<bool> hasPermission() override
    {
        // Linux asks nobody: the microphone may be used when there is one.
        co_return !QMediaDevices::defaultAudioInput().isNull();
    }

    QCoro::Task<void> start() override
    {
        // The file lives in a directory of this process alone (mode 0700, a random name), not
        // under a guessable name in the shared temporary directory.
        if (!dir_.isValid())
            throw VoiceRecorderError(QStringLiteral("no private temporary directory for the recording"));
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            throw VoiceRecorderError(QStringLiteral("no microphone"));
        recordingPath_ = dir_.path() + QStringLiteral("/voice_")
                         + QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) + QStringLiteral(".m4a");
        stopwatch_.restart();
        error_.clear();
        input_.setDevice(device);
        recorder_.setOutputLocation(QUrl::fromLocalFile(*recordingPath_));
        recorder_.record();
        QPointer<QtVoiceRecorder> self(this);
        const bool recording = co_await settle(QMediaRecorder::RecordingState);
        if (!self)
            co_return;
        if (!recording) {
            const QString why = error_.isEmpty() ? QStringLiteral("the recorder did not start") : error_;
            recorder_.stop();
            discardFile();
            throw VoiceRecorderError(why);
        }
        meter_.start(device);
    }

    QCoro::Task<VoiceRecording> stop() override
    {
        VoiceRecording out;
        out.durationMs = stopwatch_.isValid() ? stopwatch_.elapsed() : 0;
        // Awaited into a local: GCC 12 miscompiles a co_await inside a condition.
        const bool here = co_await halt();
        if (!here)
            co_return out;
        // The recorder may add its own extension; it names the file it wrote.
        const QString written = recorder_.actualLocation().toLocalFile();
        const QString path = !written.isEmpty() && QFile::exists(written) ? written : recordingPath_.value_or(QString());
        if (!path.isEmpty() && QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw VoiceRecorderError(QStringLiteral("the recording could not be read: %1").arg(file.errorString()));
            out.bytes = file.readAll();
            file.close();
            QFile::remove(path);
        }
        recordingPath_.reset();
        co_return out;
    }

    QCoro::Task<void> cancel() override
    {
        const bool here = co_await halt();
        if (here)
            discardFile();
    }

    QCoro::Task<void> dispose() override
    {
        meter_.stop();
        if (recorder_.recorderState() != QMediaRecorder::StoppedState)
            recorder_.stop();
        discardFile();
        co_return;
    }

private:
    // Ends the stopwatch, the level and a running recording; false when the recorder went away
    // meanwhile.
    QCoro::Task<bool> halt()
    {
        stopwatch_.invalidate();
        meter_.stop();
        if (recorder_.recorderState() == QMediaRecorder::StoppedState)
            co_return true;
        recorder_.stop();
        QPointer<QtVoiceRecorder> self(this);
        co_await settle(QMediaRecorder::StoppedState);
        co_return bool(self);
    }

    // Waits until the recorder reaches `state`, fails or the time runs out.
    QCoro::Task<bool> settle(QMediaRecorder::RecorderState state)
    {
        QPointer<QtVoiceRecorder> self(this);
        for (auto waited = 0ms; waited < settleTimeout; waited += pollStep) {
            if (recorder_.recorderState() == state)
                co_return true;
            if (!error_.isEmpty())
                co_return false;
            co_await pause(pollStep);
            if (!self)
                co_return false;
        }
        co_return recorder_.recorderState() == state;
    }

    void discardFile()
    {
        const QString written = recorder_.actualLocation().toLocalFile();
        if (!written.isEmpty())
            QFile::remove(written);
        if (recordingPath_)
            QFile::remove(*recordingPath_);
        recordingPath_.reset();
    }

    QTemporaryDir dir_;
    QMediaCaptureSession session_;
    QAudioInput input_;
    QMediaRecorder recorder_;
    InputLevelMeter meter_;
    QElapsedTimer stopwatch_;
    std::optional<QString> recordingPath_;
    QString error_;
};

} // namespace

std::unique_ptr<VoiceRecorder> createPlatformVoiceRecorder()
{
    return std::make_unique<QtVoiceRecorder>();
}

} // namespace ch

#include "VoiceRecorder.moc"
