#include "core/media/VoiceRecorder.h"

#include "core/media/qt/AacFileWriter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace ch {

double voiceLevelFromDbfs(double dbfs)
{
    if (!std::isfinite(dbfs))
        return 0.0;
    return (std::clamp(dbfs, -45.0, 0.0) + 45.0) / 45.0;
}

namespace {

using namespace std::chrono_literals;

// How long the GUI waits for the capture thread before it gives up on it (it never blocks).
constexpr auto openTimeout = 5000ms;
constexpr auto finishTimeout = 5000ms;
constexpr auto cancelTimeout = 2000ms;

// The loudest sample since the GUI last looked, 0..1: written by the capture thread.
using SharedPeak = std::shared_ptr<std::atomic<float>>;

// Capture threads that may still be ending (GUI thread only). The application waits a moment for
// them as it goes: Qt Multimedia tears down its sound server connection at exit, and a capture
// still stopping then would abort the process.
QList<QPointer<QThread>>& captureThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

void waitForCaptureThreads()
{
    for (const QPointer<QThread>& thread : std::as_const(captureThreads()))
        if (thread)
            thread->wait(QDeadlineTimer(2000));
    captureThreads().clear();
}

void keepTrackOf(QThread* thread)
{
    static const bool registered = [] {
        qAddPostRoutine(waitForCaptureThreads);
        return true;
    }();
    Q_UNUSED(registered);
    captureThreads().removeAll(QPointer<QThread>());
    captureThreads().append(thread);
}

// One recording on a thread of its own: the microphone's PCM is read once, measured for the level
// and encoded into the file there. The GUI thread never touches the sound server or the encoder,
// so a capture that stalls cannot freeze the window. When the recording ends, the file is completed
// before the capture is stopped: a stop that hangs in the sound server cannot cost the recording.
class CaptureSession final : public QObject {
    Q_OBJECT
public:
    CaptureSession(QAudioDevice device, QString path, SharedPeak peak)
        : device_(std::move(device)), path_(std::move(path)), peak_(std::move(peak))
    {
    }

    void open()
    {
        try {
            QAudioFormat format;
            format.setSampleRate(AacFileWriter::sampleRate);
            format.setChannelCount(AacFileWriter::channels);
            format.setSampleFormat(QAudioFormat::Float);
            if (!device_.isFormatSupported(format))
                format.setSampleFormat(QAudioFormat::Int16);
            if (!device_.isFormatSupported(format))
                throw VoiceRecorderError(QStringLiteral("the microphone does not record 44.1 kHz stereo"));
            format_ = format;
            writer_ = std::make_unique<AacFileWriter>(path_);
            source_ = new QAudioSource(device_, format, this);
            io_ = source_->start();
            if (!io_ || source_->error() != QAudio::NoError)
                throw VoiceRecorderError(QStringLiteral("the microphone could not be opened"));
            connect(io_, &QIODevice::readyRead, this, &CaptureSession::read);
            emit opened(QString());
        } catch (const std::exception& e) {
            // The GUI answers a failed start with abort(), which ends the thread.
            stopCapture();
            writer_.reset();
            QFile::remove(path_);
            emit opened(QString::fromUtf8(e.what()));
        }
    }

    // `durationMs` is the stopwatch's length: what the sound server delivered after the user
    // stopped (a late finish on a busy machine reads it all at once) stays out of the file.
    void finish(qint64 durationMs)
    {
        frameLimit_ = durationMs * AacFileWriter::sampleRate / 1000;
        QString error;
        try {
            read();
            if (!error_.isEmpty())
                throw VoiceRecorderError(error_);
            if (!writer_)
                throw VoiceRecorderError(QStringLiteral("the recording was not open"));
            writer_->finish();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        writer_.reset();
        emit finished(error);
        end();
    }

    void abort()
    {
        writer_.reset();
        QFile::remove(path_);
        emit finished(QString());
        end();
    }

signals:
    void opened(const QString& error);
    void finished(const QString& error);

private:
    void read()
    {
        if (!io_)
            return;
        const QByteArray data = io_->readAll();
        const int bytes = format_.bytesPerSample();
        if (data.isEmpty() || bytes <= 0)
            return;
        const qsizetype samples = data.size() / bytes;
        samples_.resize(size_t(samples));
        float peak = 0;
        for (qsizetype i = 0; i < samples; ++i) {
            const float v = format_.normalizedSampleValue(data.constData() + i * bytes);
            samples_[size_t(i)] = v;
            peak = std::max(peak, std::abs(v));
        }
        float seen = peak_->load();
        while (peak > seen && !peak_->compare_exchange_weak(seen, peak)) {
        }
        if (!writer_)
            return;
        qint64 frames = samples / AacFileWriter::channels;
        if (frameLimit_ >= 0)
            frames = std::clamp<qint64>(frameLimit_ - framesWritten_, 0, frames);
        if (frames == 0)
            return;
        try {
            writer_->write(samples_.data(), frames);
            framesWritten_ += frames;
        } catch (const std::exception& e) {
            error_ = QString::fromUtf8(e.what());
            writer_.reset();
        }
    }

    void stopCapture()
    {
        if (io_)
            disconnect(io_, nullptr, this, nullptr);
        io_ = nullptr;
        if (source_) {
            source_->stop();
            delete source_;
            source_ = nullptr;
        }
    }

    // The session's last step (after finish or abort, the GUI sends nothing more): stops the
    // capture and ends the thread, which then deletes this session.
    void end()
    {
        stopCapture();
        thread()->quit();
    }

    QAudioDevice device_;
    QString path_;
    SharedPeak peak_;
    QAudioFormat format_;
    QAudioSource* source_ = nullptr;
    QIODevice* io_ = nullptr;
    std::unique_ptr<AacFileWriter> writer_;
    std::vector<float> samples_;
    qint64 framesWritten_ = 0;
    qint64 frameLimit_ = -1;  // none until finish
    QString error_;
};

class QtVoiceRecorder final : public VoiceRecorder {
    Q_OBJECT
public:
    QtVoiceRecorder() : dir_(QDir::tempPath() + QStringLiteral("/corvidhall-voice-XXXXXX"))
    {
        level_.setInterval(100);
        connect(&level_, &QTimer::timeout, this, [this] {
            const float peak = peak_ ? peak_->exchange(0) : 0;
            emit amplitude(voiceLevelFromDbfs(peak > 0 ? 20.0 * std::log10(peak) : -INFINITY));
        });
    }

    ~QtVoiceRecorder() override { drop(); }

    QCoro::Task<bool> hasPermission() override
    {
        // Linux asks nobody: the microphone may be used when there is one.
        co_return !QMediaDevices::defaultAudioInput().isNull();
    }

    QCoro::Task<void> start() override
    {
        drop();
        // The file lives in a directory of this process alone (mode 0700, a random name), not
        // under a guessable name in the shared temporary directory.
        if (!dir_.isValid())
            throw VoiceRecorderError(QStringLiteral("no private temporary directory for the recording"));
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            throw VoiceRecorderError(QStringLiteral("no microphone"));
        const QString path = dir_.path() + QStringLiteral("/voice_")
                             + QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) + QStringLiteral(".m4a");
        recordingPath_ = path;
        stopwatch_.restart();
        const quint64 id = launch(device, path);
        QPointer<QtVoiceRecorder> self(this);
        const std::optional<QString> error = co_await reply(&QtVoiceRecorder::sessionOpened, id, openTimeout);
        if (!self || id != sessionId_ || !session_)
            co_return;
        if (!error || !error->isEmpty()) {
            drop();
            throw VoiceRecorderError(error ? *error : QStringLiteral("the microphone did not start in time"));
        }
        level_.start();
    }

    QCoro::Task<VoiceRecording> stop() override
    {
        VoiceRecording out;
        out.durationMs = stopwatch_.isValid() ? stopwatch_.elapsed() : 0;
        stopwatch_.invalidate();
        level_.stop();
        if (!session_) {
            recordingPath_.reset();
            co_return out;
        }
        const quint64 id = sessionId_;
        QMetaObject::invokeMethod(
            session_, [session = session_, ms = out.durationMs] { session->finish(ms); }, Qt::QueuedConnection);
        session_ = nullptr;
        QPointer<QtVoiceRecorder> self(this);
        const std::optional<QString> error = co_await reply(&QtVoiceRecorder::sessionFinished, id, finishTimeout);
        if (!self)
            co_return out;
        if (!error || !error->isEmpty()) {
            discardFile();
            throw VoiceRecorderError(error ? *error : QStringLiteral("the recording did not finish in time"));
        }
        if (recordingPath_ && QFile::exists(*recordingPath_)) {
            QFile file(*recordingPath_);
            if (!file.open(QIODevice::ReadOnly))
                throw VoiceRecorderError(QStringLiteral("the recording could not be read: %1").arg(file.errorString()));
            out.bytes = file.readAll();
            file.close();
            QFile::remove(*recordingPath_);
        }
        recordingPath_.reset();
        co_return out;
    }

    QCoro::Task<void> cancel() override
    {
        stopwatch_.invalidate();
        level_.stop();
        if (session_) {
            const quint64 id = sessionId_;
            QMetaObject::invokeMethod(session_, &CaptureSession::abort, Qt::QueuedConnection);
            session_ = nullptr;
            QPointer<QtVoiceRecorder> self(this);
            co_await reply(&QtVoiceRecorder::sessionFinished, id, cancelTimeout);
            if (!self)
                co_return;
        }
        discardFile();
    }

    QCoro::Task<void> dispose() override
    {
        drop();
        co_return;
    }

signals:
    // A session's answers, relayed onto the GUI thread.
    void sessionOpened(quint64 id, const QString& error);
    void sessionFinished(quint64 id, const QString& error);

private:
    // Starts a session on a new thread; the thread and the session delete themselves when done.
    quint64 launch(const QAudioDevice& device, const QString& path)
    {
        const quint64 id = ++sessionId_;
        peak_ = std::make_shared<std::atomic<float>>(0.0f);
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("VoiceRecorder"));
        auto* session = new CaptureSession(device, path, peak_);
        session->moveToThread(thread);
        connect(thread, &QThread::finished, session, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        connect(session, &CaptureSession::opened, this, [this, id](const QString& e) { emit sessionOpened(id, e); });
        connect(session, &CaptureSession::finished, this, [this, id](const QString& e) { emit sessionFinished(id, e); });
        session_ = session;
        keepTrackOf(thread);
        thread->start();
        QMetaObject::invokeMethod(session, &CaptureSession::open, Qt::QueuedConnection);
        return id;
    }

    // The error text a session answered with (empty on success), or nothing when it did not
    // answer in time. Answers of earlier sessions are passed over.
    QCoro::Task<std::optional<QString>> reply(void (QtVoiceRecorder::*signal)(quint64, const QString&), quint64 id,
                                              std::chrono::milliseconds timeout)
    {
        QElapsedTimer waited;
        waited.start();
        QPointer<QtVoiceRecorder> self(this);
        for (;;) {
            const auto left = timeout - std::chrono::milliseconds(waited.elapsed());
            if (left <= 0ms)
                co_return std::nullopt;
            const auto answer = co_await qCoro(this, signal, left);
            if (!self || !answer)
                co_return std::nullopt;
            if (std::get<0>(*answer) == id)
                co_return std::get<1>(*answer);
        }
    }

    // Ends a running session without waiting for it and throws its file away.
    void drop()
    {
        stopwatch_.invalidate();
        level_.stop();
        if (session_) {
            QMetaObject::invokeMethod(session_, &CaptureSession::abort, Qt::QueuedConnection);
            session_ = nullptr;
        }
        discardFile();
    }

    void discardFile()
    {
        if (recordingPath_)
            QFile::remove(*recordingPath_);
        recordingPath_.reset();
    }

    QTemporaryDir dir_;
    // The running session (it lives on its own thread), or null. It deletes itself only after
    // the finish() or abort() that the GUI sends last, so the pointer stays valid until then.
    CaptureSession* session_ = nullptr;
    quint64 sessionId_ = 0;
    SharedPeak peak_;
    QTimer level_;
    QElapsedTimer stopwatch_;
    std::optional<QString> recordingPath_;
};

} // namespace

std::unique_ptr<VoiceRecorder> createPlatformVoiceRecorder()
{
    return std::make_unique<QtVoiceRecorder>();
}

} // namespace ch

#include "VoiceRecorder.moc"
