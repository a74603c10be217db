#pragma once

#include "core/audio/ClipPlayer.h"
#include "core/state/EventStream.h"

#include <QObject>
#include <QTemporaryFile>

#include <memory>

struct mpv_handle;

namespace ch {

struct MpvLibrary;

// One open of a clip in progress: done() when the clip reports a duration, fails, times out or the
// player goes away.
class ClipLoadWait final : public QObject {
    Q_OBJECT
public:
    QString error;
signals:
    void done();
};

// ClipPlayer over one libmpv player, created on the first operation (which waits for the library
// to load on a worker thread). libmpv reports its events from its own threads; they are handled
// here on the thread that owns the player.
class MpvClipPlayer final : public QObject, public ClipPlayer {
    Q_OBJECT
public:
    MpvClipPlayer();
    ~MpvClipPlayer() override;

    QCoro::Task<void> setUrl(QString url) override;
    QCoro::Task<void> setAsset(QString path) override;
    QCoro::Task<void> setBytes(QByteArray bytes) override;
    QCoro::Task<void> play() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> seek(Duration position) override;
    QCoro::Task<void> setRate(double rate) override;
    QCoro::Task<void> setLoop(bool loop) override;
    QCoro::Task<void> setVolume(double volume) override;
    Subscription onComplete(std::function<void()> listener) override;
    Subscription onPlaying(std::function<void(bool)> listener) override;
    Subscription onPosition(std::function<void(Duration)> listener) override;
    Subscription onDuration(std::function<void(Duration)> listener) override;
    QCoro::Task<void> dispose() override;

    // The address libmpv is given for `url`; throws ClipPlayerError for one the player refuses.
    static QString acceptedAddress(const QString& url);

private:
    struct Streams {
        EventStream<bool> completed;
        EventStream<bool> playing;
        EventStream<Duration> position;
        EventStream<Duration> duration;
    };

    Q_INVOKABLE void drainEvents();
    QCoro::Task<void> ensureHandle();
    QCoro::Task<void> open(QString address);
    void settleLoad(const QString& error = {});
    void updatePlaying();
    void setFlag(const char* name, bool value);
    void setDouble(const char* name, double value);
    void runCommand(std::initializer_list<const char*> args, bool mustSucceed);
    void release();

    const MpvLibrary* m_mpv = nullptr;
    mpv_handle* m_handle = nullptr;
    bool m_aoConfigured = false;
    bool m_disposed = false;
    bool m_loaded = false;
    bool m_paused = true;
    bool m_eof = false;
    bool m_playing = false;
    Duration m_duration{0};
    std::unique_ptr<Streams> m_streams = std::make_unique<Streams>();
    std::weak_ptr<ClipLoadWait> m_wait;
    std::unique_ptr<QTemporaryFile> m_tempFile;
};

} // namespace ch
