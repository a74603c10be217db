/*
 * Plays one clip through a platform player and mirrors its state for the view. open() starts
 * run(), which creates the player, subscribes to its events and loads the address; the controls
 * act only once ready() holds. A failure on any of these paths ends in fail(), which reports it
 * and bars further attempts to open.
 */
#include "shared/widgets/message_views/ClipPlayback.h"

#include "core/diagnostics/ClientErrorReport.h"

#include <QPointer>

namespace ch {

ClipPlayback::ClipPlayback(QObject* parent) : QObject(parent) {}

ClipPlayback::~ClipPlayback()
{
    // First stops a suspended run() from touching this object, then drops the callbacks, which
    // capture `this`.
    alive_.kill();
    subscriptions_.clear();
    if (player_) {
        // The player outlives this view until its native side is released.
        std::shared_ptr<ClipPlayer> player(player_.release());
        // The player comes in as a parameter, since a coroutine keeps its parameters in its own
        // frame, while captures would vanish with this temporary lambda. That shared pointer holds
        // the player until dispose() is done.
        [](std::shared_ptr<ClipPlayer> p) -> QCoro::Task<void> {
            try {
                co_await p->dispose();
            } catch (...) {
            }
        }(player);
    }
}

void ClipPlayback::fail(const QString& reason, const QString& message)
{
    reportClientError(message, QString(), QStringLiteral("audio_playback"),
                      {{QStringLiteral("attachmentId"), attachmentId_},
                       {QStringLiteral("kind"), kind_},
                       {QStringLiteral("reason"), reason}},
                      true);
    loading_ = false;
    failed_ = true;
    emit stateChanged();
}

void ClipPlayback::open(const QString& url, double rate, bool playWhenReady)
{
    // One object plays one clip: once a player exists, a load is running or one has failed, a
    // further call changes nothing.
    if (player_ || loading_ || failed_)
        return;
    if (url.isEmpty()) {
        fail(QStringLiteral("empty_source"), QStringLiteral("resolveUrl returned empty string"));
        return;
    }
    loading_ = true;
    emit stateChanged();
    run(url, rate, playWhenReady);
}

void ClipPlayback::failLookup(const QString& error)
{
    if (player_ || loading_ || failed_)
        return;
    if (error.isEmpty())
        fail(QStringLiteral("empty_source"), QStringLiteral("resolveUrl returned empty string"));
    else
        fail(QStringLiteral("exception"), error);
}

// The address is taken by value because it must survive the suspensions, when the caller's string
// may be gone.
QCoro::Task<void> ClipPlayback::run(QString url, double rate, bool playWhenReady)
{
    const AliveToken alive = alive_.token();
    player_ = createPlatformMediaPlayer();
    ClipPlayer* player = player_.get();
    // All callbacks are set before setUrl(), so that events sent during loading are not missed. A
    // duration of zero or one already known is ignored.
    subscriptions_.push_back(player->onDuration([this](ClipPlayer::Duration d) {
        if (d.count() > 0 && d.count() != durationMs_) {
            durationMs_ = d.count();
            emit durationChanged();
        }
    }));
    subscriptions_.push_back(player->onPosition([this](ClipPlayer::Duration p) {
        positionMs_ = p.count();
        emit positionChanged();
    }));
    subscriptions_.push_back(player->onPlaying([this](bool playing) {
        playing_ = playing;
        emit stateChanged();
    }));
    // The position returns to zero before completed() is emitted, so its handlers see a clip that
    // is ready to start over.
    subscriptions_.push_back(player->onComplete([this] {
        playing_ = false;
        positionMs_ = 0;
        emit stateChanged();
        emit positionChanged();
        emit completed();
    }));
    try {
        co_await player->setUrl(url);
        if (!alive)
            co_return;
        co_await player->setRate(rate);
        if (!alive)
            co_return;
    } catch (const std::exception& e) {
        if (alive)
            fail(QStringLiteral("exception"), QString::fromUtf8(e.what()));
        co_return;
    }
    // Cleared before play(), which does nothing unless ready() holds.
    loading_ = false;
    emit stateChanged();
    if (playWhenReady)
        play();
}

void ClipPlayback::play()
{
    if (ready())
        player_->play();
}

void ClipPlayback::pause()
{
    if (ready())
        player_->pause();
}

void ClipPlayback::seek(qint64 ms)
{
    if (!ready())
        return;
    // The new position is shown at once, without waiting for the player to report it.
    positionMs_ = ms;
    emit positionChanged();
    player_->seek(std::chrono::milliseconds(ms));
}

// A call before the clip is ready is dropped, not kept for later; the rate a clip starts with is
// the one given to open().
void ClipPlayback::setRate(double rate)
{
    if (ready())
        player_->setRate(rate);
}

void ClipPlayback::setVolume(double volume)
{
    if (ready())
        player_->setVolume(volume);
}

} // namespace ch
