#pragma once

#include "core/state/Subscription.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace ch {

// A clip that could not be opened, an address the player does not accept, or no media engine.
class ClipPlayerError : public std::runtime_error {
public:
    explicit ClipPlayerError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The one interface for playing a sound clip or a voice message: the ringtone, the app sounds,
// voice messages and audio attachments, the soundboard and its previews. Each player plays one
// clip at a time; opening another replaces it. Callers create one player per sound or view and
// dispose it; nothing may be called after dispose().
//
// setUrl, setAsset and setBytes open the clip paused and wait until it reports a duration, at most
// 3 s; a clip that has not loaded by then is no error. A clip that cannot be opened at all (an
// address the player refuses, a missing asset, a file it cannot read) fails the call. Playback
// errors are not reported.
//
// Addresses: https; http only to this machine (the local service); "asset:///" followed by the
// path of one of the application's own assets; and local files inside the application's own data,
// cache and temporary directories.
class ClipPlayer {
public:
    using Duration = std::chrono::milliseconds;

    virtual ~ClipPlayer() = default;

    virtual QCoro::Task<void> setUrl(QString url) = 0;
    virtual QCoro::Task<void> setAsset(QString path) = 0;
    // Writes the bytes to a private temporary file that lives until dispose(); once per player.
    virtual QCoro::Task<void> setBytes(QByteArray bytes) = 0;

    virtual QCoro::Task<void> play() = 0;
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> seek(Duration position) = 0;
    // 1.0 is normal speed.
    virtual QCoro::Task<void> setRate(double rate) = 0;
    // True repeats the clip endlessly.
    virtual QCoro::Task<void> setLoop(bool loop) = 0;
    // Clamped to 0.0..1.0.
    virtual QCoro::Task<void> setVolume(double volume) = 0;

    // Each time playback reaches the end.
    virtual Subscription onComplete(std::function<void()> listener) = 0;
    // The playing state, each change once.
    virtual Subscription onPlaying(std::function<void(bool)> listener) = 0;
    virtual Subscription onPosition(std::function<void(Duration)> listener) = 0;
    // First the known duration, when there is one, then every change.
    virtual Subscription onDuration(std::function<void(Duration)> listener) = 0;

    // Ends the streams, releases the native player and deletes the temporary file of setBytes.
    virtual QCoro::Task<void> dispose() = 0;
};

// A new player with its own native player (created on its first use).
std::unique_ptr<ClipPlayer> createPlatformMediaPlayer();

// "asset:///" followed by `path`.
QString assetUrl(const QString& path);

// Plays a one-shot preview of a sound at `volume` (clamped to 0..1) in its own player, which
// disposes itself once the sound has finished; returns at once. An empty URL plays nothing.
void playAudioPreview(const QString& url, double volume = 1.0);

} // namespace ch
