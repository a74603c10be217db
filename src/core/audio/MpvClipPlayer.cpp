/*
 * Plays clips through one libmpv handle per player, which ensureHandle creates the first time an
 * operation needs it. Addresses pass acceptedAddress, or become a temporary file in setBytes, and
 * reach open, which loads the clip paused and waits on a ClipLoadWait. libmpv's wake-ups are
 * queued to the player's own thread, where drainEvents turns events into the state flags, the
 * listeners' streams and the end of that wait. dispose settles a pending wait, drops the streams
 * and hands the handle to a worker thread for shutdown. The preview at the end is a player kept
 * alive by its own completion listener.
 */
#include "core/audio/MpvClipPlayer.h"

#include "core/audio/AudioLog.h"
#include "core/audio/MpvLibrary.h"
#include "core/state/AliveToken.h"
#include "core/state/Clock.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace ch {
namespace {

constexpr auto kOpenWait = std::chrono::seconds(3);
// libmpv tries these drivers in this order and takes the first that works. Without a trailing
// comma it does not go on to drivers outside the list.
constexpr const char* kAudioOutputs = "opensles,pulse,alsa,wasapi,coreaudio,jack,sdl,openal";
// Two slashes, not three, so that cutting this prefix leaves the third slash as the start of the
// path. sizeof counts the closing NUL, hence the "- 1" where it is used: 9 - 1 = 8 characters.
constexpr char kAssetScheme[] = "asset://";

// Sent along with observeProperty and handed back as reply_userdata, so drainEvents can tell the
// properties apart without comparing names.
enum PropertyId : uint64_t { kDuration = 1, kPause, kEofReached, kTimePos };

// ---- "asset:///" through libmpv's stream callbacks: the assets live in the Qt resources, which
// libmpv cannot read itself. Called on libmpv's threads; each open has its own QFile.
int64_t assetRead(void* cookie, char* buf, uint64_t size)
{
    // Zero at the end of the file is passed on as it is: libmpv reads 0 as end of stream and -1 as
    // an error.
    const qint64 n = static_cast<QFile*>(cookie)->read(buf, static_cast<qint64>(size));
    return n < 0 ? -1 : n;
}
int64_t assetSeek(void* cookie, int64_t offset)
{
    // libmpv expects the new position on success and a negative error code otherwise.
    return static_cast<QFile*>(cookie)->seek(offset) ? offset : int64_t(MPV_ERROR_GENERIC);
}
int64_t assetSize(void* cookie)
{
    return static_cast<QFile*>(cookie)->size();
}
void assetClose(void* cookie)
{
    // Frees the QFile that assetOpen allocated; from a successful open on, libmpv's close call is
    // its only owner.
    delete static_cast<QFile*>(cookie);
}
int assetOpen(void*, char* uri, mpv_stream_cb_info* info)
{
    const QString path = QString::fromUtf8(uri).mid(int(sizeof(kAssetScheme)) - 1);
    auto* file = new QFile(QLatin1Char(':') + path);
    if (!file->open(QIODevice::ReadOnly)) {
        // libmpv calls no close callback for an open that failed, so the file has to go here.
        delete file;
        return MPV_ERROR_LOADING_FAILED;
    }
    info->cookie = file;
    info->read_fn = assetRead;
    info->seek_fn = assetSeek;
    info->size_fn = assetSize;
    info->close_fn = assetClose;
    return 0;
}

// Runs on a libmpv thread, where no libmpv function may be called, so it only posts drainEvents to
// the player's thread. The context is the MpvClipPlayer pointer passed as void*, and reading it
// back as QObject* holds only while QObject stays the first base class.
void wakeup(void* context)
{
    QMetaObject::invokeMethod(static_cast<QObject*>(context), "drainEvents", Qt::QueuedConnection);
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Local files are played only from the client's own directories: a path from a message or a
// server must not make the player read arbitrary files.
bool isInOwnDirectories(const QString& canonicalPath)
{
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                                QStandardPaths::CacheLocation}) {
        // A directory that does not exist has an empty canonical path. Without the isEmpty test
        // the prefix would shrink to "/" and match every absolute Unix path. The slash added to
        // the prefix keeps a sibling out: "/data/app" must not admit "/data/app-old/x".
        const QString dir = QFileInfo(QStandardPaths::writableLocation(location)).canonicalFilePath();
        if (!dir.isEmpty() && canonicalPath.startsWith(dir + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QString assetUrl(const QString& path)
{
    return QStringLiteral("asset:///") + path;
}

// Tries three kinds in turn: an asset, a web address, a local file. What fits none ends in the
// throw at the bottom. The returned text can differ from the one given, so callers must open the
// result and not their own string.
QString MpvClipPlayer::acceptedAddress(const QString& url)
{
    if (url.startsWith(QLatin1String("asset:///"))) {
        const QString path = url.mid(int(sizeof(kAssetScheme)) - 1);
        // Refuses a path that climbs with ".." and one that is not in the resources, so a missing
        // asset fails here and not later inside libmpv. mid(1) only drops the leading slash for
        // the message.
        if (path.contains(QLatin1String("..")) || !QFile::exists(QLatin1Char(':') + path))
            throw ClipPlayerError(QStringLiteral("no such asset: ") + path.mid(1));
        return url;
    }
    // StrictMode rejects a malformed address, where the tolerant mode would repair it into
    // something the caller did not write.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (parsed.isValid() && !parsed.host().isEmpty()
        && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(parsed.host()))))
        return parsed.toString(QUrl::FullyEncoded);
    // A Windows path such as "C:/x" parses with the scheme "c", so it is recognised by
    // isAbsolutePath and not by its scheme. A relative path leaves localPath empty and is refused.
    const QString localPath = scheme == QLatin1String("file") ? parsed.toLocalFile()
                              : QDir::isAbsolutePath(url)     ? url
                                                              : QString();
    if (!localPath.isEmpty()) {
        // Resolves symbolic links and ".." before the directory test, so a link inside an own
        // directory that points elsewhere is judged by its target. A file that does not exist
        // gives an empty path and is refused too.
        const QString canonical = QFileInfo(localPath).canonicalFilePath();
        if (!canonical.isEmpty() && isInOwnDirectories(canonical))
            return canonical;
    }
    throw ClipPlayerError(QStringLiteral("the player does not open this address"));
}

MpvClipPlayer::MpvClipPlayer() = default;

MpvClipPlayer::~MpvClipPlayer()
{
    // For a player destroyed without dispose(); after dispose() both calls find nothing left to
    // do.
    settleLoad(QStringLiteral("the player was disposed"));
    release();
}

QCoro::Task<void> MpvClipPlayer::ensureHandle()
{
    if (m_disposed)
        throw ClipPlayerError(QStringLiteral("the player was disposed"));
    if (m_handle)
        co_return;
    // The player can be destroyed while the library loads, so self is tested before any member is
    // read again.
    QPointer<MpvClipPlayer> self(this);
    const MpvLibrary* mpv = co_await qCoro(MpvLibrary::loadInBackground()).waitForFinished();
    if (!self || m_disposed)
        throw ClipPlayerError(QStringLiteral("the player was disposed"));
    // Two operations may have waited for the library together. The first to resume creates the
    // handle, and the second must take that one and not make another.
    if (m_handle)
        co_return;
    if (!mpv->usable())
        throw ClipPlayerError(QStringLiteral("no media engine: ") + mpv->error);
    mpv_handle* handle = mpv->create();
    if (!handle)
        throw ClipPlayerError(QStringLiteral("the media engine made no player"));
    // Only what a clip needs: no configuration files, scripts, stream resolvers or playlists
    // that could reach further than the address given, no video window, and no other network
    // protocols than the web's.
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"}, {"load-scripts", "no"}, {"ytdl", "no"}, {"access-references", "no"},
        {"load-unsafe-playlists", "no"}, {"input-default-bindings", "no"}, {"vid", "no"}, {"vo", "null"},
        {"idle", "yes"}, {"keep-open", "yes"}, {"audio-fallback-to-null", "yes"}, {"terminal", "no"},
        {"stream-lavf-o", "protocol_whitelist=[http,https,tcp,tls]"},
        {"demuxer-lavf-o", "protocol_whitelist=[http,https,tcp,tls]"},
    };
    // keep-open leaves a finished clip loaded at its end, which is what eof-reached and the rewind
    // in play() rely on, and idle keeps the player running with no clip. The results are not
    // checked, so an option this libmpv does not know does not stop the player.
    for (const auto& [name, value] : options)
        mpv->setOptionString(handle, name, value);
    mpv->verifyTls(handle);
    if (mpv->initialize(handle) < 0) {
        // The handle is not in m_handle yet, so release() would not find it.
        mpv->terminateDestroy(handle);
        throw ClipPlayerError(QStringLiteral("the media engine could not start a player"));
    }
    mpv->streamCbAddRo(handle, "asset", nullptr, assetOpen);
    // libmpv reports each observed property once at the start and then on changes, all through
    // drainEvents.
    mpv->observeProperty(handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv->observeProperty(handle, kPause, "pause", MPV_FORMAT_FLAG);
    mpv->observeProperty(handle, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv->observeProperty(handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    // Set only after every step that can throw: a failed attempt leaves m_handle null, and the
    // next operation starts over.
    m_mpv = mpv;
    m_handle = handle;
    mpv->setWakeupCallback(handle, wakeup, this);
}

void MpvClipPlayer::drainEvents()
{
    // One wake-up can stand for several events, so the queue is emptied each time; the timeout of
    // 0 keeps the thread from waiting. A call queued before release() can still arrive after it
    // and then finds m_handle null.
    while (m_handle) {
        const mpv_event* event = m_mpv->waitEvent(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED:
            m_loaded = true;
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            // Replacing or stopping a clip ends it with another reason than an error. The old
            // clip's end may arrive when open() already waits for the new one, so only an error
            // settles the wait.
            m_loaded = false;
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                settleLoad(QStringLiteral("could not open the clip: ") + QString::fromUtf8(m_mpv->errorString(end->error)));
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event->data);
            // A property without a value, such as the duration while no clip is loaded, arrives
            // with MPV_FORMAT_NONE.
            const bool has = property->format != MPV_FORMAT_NONE && property->data;
            if (event->reply_userdata == kDuration) {
                // Seconds become whole milliseconds: 2.5 gives 2500. An unknown duration becomes
                // 0, which is stored but not sent to the listeners.
                const Duration next(has ? std::llround(*static_cast<double*>(property->data) * 1000) : 0);
                if (next != m_duration && next.count() > 0)
                    m_streams->duration.add(next);
                m_duration = next;
                if (next.count() > 0)
                    settleLoad();
            } else if (event->reply_userdata == kPause) {
                m_paused = has && *static_cast<int*>(property->data);
            } else if (event->reply_userdata == kEofReached) {
                const bool eof = has && *static_cast<int*>(property->data);
                // Only the change from false to true counts as a completion. Seeking back clears
                // the flag, so the next run to the end is reported again.
                if (eof && !m_eof)
                    m_streams->completed.add(true);
                m_eof = eof;
            } else if (event->reply_userdata == kTimePos && has && !m_eof) {
                // A kept-open clip reports its end position after its completion: the views
                // have gone back to the start by then.
                m_streams->position.add(Duration(std::llround(*static_cast<double*>(property->data) * 1000)));
            }
            break;
        }
        default:
            break;
        }
        updatePlaying();
    }
}

void MpvClipPlayer::updatePlaying()
{
    // A clip just opened is loaded but paused, so this stays false until play(); at the end m_eof
    // makes it false again although libmpv may not report a pause.
    const bool playing = m_loaded && !m_paused && !m_eof;
    if (playing == m_playing)
        return;
    m_playing = playing;
    m_streams->playing.add(playing);
}

void MpvClipPlayer::settleLoad(const QString& error)
{
    // Without a pending open this does nothing. An empty error means success.
    if (auto wait = m_wait.lock()) {
        // Cleared before the signal, since done() can resume open() and lead back here; each wait
        // is settled once at most.
        m_wait.reset();
        wait->error = error;
        emit wait->done();
    }
}

void MpvClipPlayer::setFlag(const char* name, bool value)
{
    // MPV_FORMAT_FLAG reads an int, so a pointer to the bool itself would be wrong.
    int flag = value ? 1 : 0;
    m_mpv->setProperty(m_handle, name, MPV_FORMAT_FLAG, &flag);
}

void MpvClipPlayer::setDouble(const char* name, double value)
{
    m_mpv->setProperty(m_handle, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvClipPlayer::runCommand(std::initializer_list<const char*> args, bool mustSucceed)
{
    std::vector<const char*> argv(args);
    // libmpv finds the end of the arguments by a null pointer.
    argv.push_back(nullptr);
    const int result = m_mpv->command(m_handle, argv.data());
    // Where mustSucceed is false a refusal has no consequence, as for a seek with no clip loaded.
    if (result < 0 && mustSucceed)
        throw ClipPlayerError(QString::fromUtf8(m_mpv->errorString(result)));
}

QCoro::Task<void> MpvClipPlayer::open(QString address)
{
    QPointer<MpvClipPlayer> self(this);
    co_await ensureHandle();
    if (!self)
        co_return;
    if (!m_aoConfigured) {
        m_aoConfigured = true;
        m_mpv->setPropertyString(m_handle, "ao", kAudioOutputs);
    }
    // An open still waiting belongs to the clip now being replaced, so its caller gets this error.
    // It must come before m_wait takes the new wait.
    settleLoad(QStringLiteral("another clip was opened"));
    auto wait = std::make_shared<ClipLoadWait>();
    m_wait = wait;
    // Forgets the old clip at once, or onDuration would hand its length to a listener that
    // subscribes during loading.
    m_duration = Duration(0);
    m_eof = false;
    // Set before loadfile, so the new clip makes no sound even when the previous one was playing.
    setFlag("pause", true);
    const QByteArray utf8 = address.toUtf8();
    runCommand({"loadfile", utf8.constData(), "replace"}, true);
    // The timeout signals done() without an error, so a slow clip ends the wait like a loaded one.
    // Nothing suspends between loadfile and the co_await below, and drainEvents runs from the
    // event loop, so done() is not missed.
    Clock::instance().singleShot(kOpenWait, wait.get(), [w = wait.get()] { emit w->done(); });
    co_await qCoro(wait.get(), &ClipLoadWait::done);
    if (!wait->error.isEmpty() && self && !m_disposed)
        throw ClipPlayerError(wait->error);
}

QCoro::Task<void> MpvClipPlayer::setUrl(QString url)
{
    // Throws before any handle exists, so a refused address does not load the library.
    const QString address = acceptedAddress(url);
    co_await open(address);
}

QCoro::Task<void> MpvClipPlayer::setAsset(QString path)
{
    const QString url = assetUrl(path);
    co_await setUrl(url);
}

QCoro::Task<void> MpvClipPlayer::setBytes(QByteArray bytes)
{
    // A private file with an unguessable name (created exclusively, readable by this user only).
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/clip_XXXXXX"));
    // A short write counts as a failure. The flush matters because libmpv reads the file by its
    // name and not through this object.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
        throw ClipPlayerError(QStringLiteral("could not write the clip: ") + file->errorString());
    const QString path = file->fileName();
    file->close();
    // The member keeps the file on disk while the clip plays: destroying a QTemporaryFile deletes
    // its file.
    m_tempFile = std::move(file);
    co_await open(path);
}

QCoro::Task<void> MpvClipPlayer::play()
{
    co_await ensureHandle();
    // A finished clip stays at its end, where lifting the pause alone would play nothing, so it is
    // rewound first.
    if (m_eof)
        runCommand({"seek", "0", "absolute"}, false);
    setFlag("pause", false);
}

QCoro::Task<void> MpvClipPlayer::pause()
{
    co_await ensureHandle();
    setFlag("pause", true);
}

QCoro::Task<void> MpvClipPlayer::stop()
{
    co_await ensureHandle();
    // Unloads the clip but keeps the handle; play() has nothing to play until another clip is
    // opened.
    runCommand({"stop"}, false);
}

QCoro::Task<void> MpvClipPlayer::seek(Duration position)
{
    co_await ensureHandle();
    // QByteArray::number writes a point whatever the locale: 1500 ms becomes "1.500".
    const QByteArray seconds = QByteArray::number(double(position.count()) / 1000.0, 'f', 3);
    runCommand({"seek", seconds.constData(), "absolute"}, false);
}

QCoro::Task<void> MpvClipPlayer::setRate(double rate)
{
    co_await ensureHandle();
    setDouble("speed", rate);
}

QCoro::Task<void> MpvClipPlayer::setLoop(bool loop)
{
    co_await ensureHandle();
    m_mpv->setPropertyString(m_handle, "loop-file", loop ? "inf" : "no");
}

QCoro::Task<void> MpvClipPlayer::setVolume(double volume)
{
    co_await ensureHandle();
    // libmpv counts volume in percent: 0.25 becomes 25.
    setDouble("volume", std::clamp(volume, 0.0, 1.0) * 100.0);
}

Subscription MpvClipPlayer::onComplete(std::function<void()> listener)
{
    // The streams are gone after dispose(), and a late subscriber gets an empty subscription.
    if (!m_streams)
        return {};
    return m_streams->completed.listen([listener = std::move(listener)](bool) { listener(); });
}

Subscription MpvClipPlayer::onPlaying(std::function<void(bool)> listener)
{
    return m_streams ? m_streams->playing.listen(std::move(listener)) : Subscription();
}

Subscription MpvClipPlayer::onPosition(std::function<void(Duration)> listener)
{
    return m_streams ? m_streams->position.listen(std::move(listener)) : Subscription();
}

Subscription MpvClipPlayer::onDuration(std::function<void(Duration)> listener)
{
    if (!m_streams)
        return {};
    // The known duration first, as a stream's first event would arrive: after this step.
    auto shared = std::make_shared<std::function<void(Duration)>>(std::move(listener));
    // The first value travels outside the stream, so cancelling the stream's subscription would
    // not stop it. Cancelling also kills this flag, and a microtask still waiting then calls
    // nobody.
    auto active = std::make_shared<AliveFlag>();
    if (m_duration.count() > 0) {
        scheduleMicrotask([shared, active = active->token(), known = m_duration] {
            if (active)
                (*shared)(known);
        });
    }
    Subscription inner = m_streams->duration.listen([shared](Duration d) { (*shared)(d); });
    return Subscription([active, inner = std::make_shared<Subscription>(std::move(inner))] {
        active->kill();
        inner->cancel();
    });
}

void MpvClipPlayer::release()
{
    if (!m_handle)
        return;
    // m_handle is emptied first, so a second release() or a late drainEvents finds nothing.
    mpv_handle* handle = std::exchange(m_handle, nullptr);
    const MpvLibrary* mpv = m_mpv;
    // Taken away before the handle goes to the worker: this player may be destroyed before the
    // shutdown ends, and a wake-up must not reach it.
    mpv->setWakeupCallback(handle, nullptr, nullptr);
    // Shutting a player down waits for its audio output to close: not on the UI thread.
    (void)QtConcurrent::run([mpv, handle] { mpv->terminateDestroy(handle); });
}

QCoro::Task<void> MpvClipPlayer::dispose()
{
    if (m_disposed)
        co_return;
    // Set before settleLoad, so an open() that the settling resumes returns quietly and does not
    // throw.
    m_disposed = true;
    settleLoad(QStringLiteral("the player was disposed"));
    m_streams.reset();
    release();
    if (m_tempFile) {
        m_tempFile->setAutoRemove(false);
        QFile::remove(m_tempFile->fileName());
        m_tempFile.reset();
    }
}

std::unique_ptr<ClipPlayer> createPlatformMediaPlayer()
{
    return std::make_unique<MpvClipPlayer>();
}

namespace {
// The parameter keeps the player alive in the coroutine's frame until dispose() has finished.
QCoro::Task<void> disposePlayer(std::shared_ptr<ClipPlayer> player)
{
    co_await player->dispose();
}

// A preview's player and its completion listener, kept by that listener until the first
// completion (or a failure) disposes the player.
struct PreviewHold {
    std::shared_ptr<ClipPlayer> player;
    Subscription completion;
};

QCoro::Task<void> runPreview(QString url, double volume)
{
    std::shared_ptr<ClipPlayer> player = createPlatformMediaPlayer();
    auto hold = std::make_shared<PreviewHold>();
    hold->player = player;
    // Makes a ring on purpose: the player's stream holds the listener, the listener holds hold,
    // and hold holds the player. It keeps the preview alive after this coroutine ends, and
    // dispose() breaks it by dropping the streams.
    hold->completion = player->onComplete([hold] {
        // Moving the pointer out leaves hold->player null, so a second completion does nothing.
        if (std::shared_ptr<ClipPlayer> finished = std::move(hold->player))
            [[maybe_unused]] auto task = disposePlayer(std::move(finished));
    });
    QString failure;
    try {
        co_await player->setVolume(volume);
        co_await player->setUrl(url);
        co_await player->play();
    } catch (const std::exception& e) {
        // co_await is not allowed in a catch handler, so the message is carried out to the block
        // below.
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        qCDebug(lcAudio).noquote() << QStringLiteral("[audio_preview] play failed: ") + failure;
        // Taken from the hold first, so a late completion cannot start a second disposal; the
        // local pointer keeps the player for the dispose() below.
        hold->player.reset();
        co_await player->dispose();
    }
}
} // namespace

void playAudioPreview(const QString& url, double volume)
{
    if (url.isEmpty())
        return;
    // The task runs on without being awaited; runPreview catches the errors of playback itself.
    [[maybe_unused]] auto task = runPreview(url, std::clamp(volume, 0.0, 1.0));
}

} // namespace ch
