#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

namespace ch {

// One recorded voice message: the whole MPEG-4 audio file and its length as the client's
// stopwatch measured it from start to stop.
struct VoiceRecording {
    QByteArray bytes;
    QString mime = QStringLiteral("audio/mp4");
    qint64 durationMs = 0;
    bool operator==(const VoiceRecording&) const = default;
};

// The microphone could not be opened or the recording could not be written.
class VoiceRecorderError : public std::runtime_error {
public:
    explicit VoiceRecorderError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Records voice messages from the default microphone: AAC-LC at 128 kbit/s, 44.1 kHz, two
// channels, into a private temporary ".m4a" file that exists only while recording. One recorder
// records several messages in turn; nothing may be called after dispose().
class VoiceRecorder : public QObject {
    Q_OBJECT
public:
    ~VoiceRecorder() override = default;

    // Whether a microphone may be used; false when the machine has none.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Begins a recording and restarts the stopwatch; throws VoiceRecorderError when the
    // microphone or the file cannot be opened.
    virtual QCoro::Task<void> start() = 0;
    // Ends the recording and returns the file's bytes (then deletes the file). Without a running
    // recording: empty bytes and the stopwatch's time (0 when it never ran).
    virtual QCoro::Task<VoiceRecording> stop() = 0;
    // Ends the recording and throws it away; never fails.
    virtual QCoro::Task<void> cancel() = 0;
    virtual QCoro::Task<void> dispose() = 0;

signals:
    // The input level 0..1, every 100 ms while recording.
    void amplitude(double level);
};

std::unique_ptr<VoiceRecorder> createPlatformVoiceRecorder();

// A level reading in dBFS as 0..1: clamped to -45..0 and mapped linearly; a reading that is not a
// finite number gives 0.
double voiceLevelFromDbfs(double dbfs);

} // namespace ch
