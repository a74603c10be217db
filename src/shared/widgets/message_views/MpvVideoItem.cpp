/*
 * Plays one video through libmpv and draws it into a framebuffer of the Qt Quick scene. Setting
 * the source loads the library in the background, then a player is created and configured on the
 * item's thread. The renderer picks that player up at the next sync, makes the OpenGL render
 * context at its first frame and only then asks the item to load the file. From there on libmpv's
 * events are drained on the item's thread and become the ready, playing, position and failed
 * state. Item and renderer share the player, so either may go first.
 */
#include "shared/widgets/message_views/MpvVideoItem.h"

#include <QFileInfo>
#include <QUrl>

#include "core/audio/AudioLog.h"
#include "core/audio/MpvLibrary.h"
#include "shared/widgets/message_views/MessageHtml.h"

#include <QFutureWatcher>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPointer>
#include <QQuickWindow>

namespace ch {

// One libmpv player; freed when the item and its renderer have both let go of it.
struct MpvHandle {
    // Not owned; the library has to outlive each player made from it.
    const MpvLibrary* mpv = nullptr;
    mpv_handle* handle = nullptr;
    ~MpvHandle()
    {
        if (handle)
            mpv->terminateDestroy(handle);
    }
};

namespace {

// Looks up an OpenGL function for libmpv in the context current on the calling thread, and gives
// null if there is none. It therefore works only while the scene graph's context is current, as it
// is during render().
void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

class VideoRenderer : public QQuickFramebufferObject::Renderer {
public:
    // The const is cast away because createRenderer is const, while the renderer later has to call
    // update() and loadSource() on the item.
    explicit VideoRenderer(const MpvVideoItem* item) : item_(const_cast<MpvVideoItem*>(item)) {}
    ~VideoRenderer() override
    {
        // Must happen before the player is destroyed, as libmpv requires. The destructor body runs
        // before handle_ is released, so this holds even when the renderer is the last owner.
        if (context_)
            handle_->mpv->renderContextFree(context_);
    }

    void synchronize(QQuickFramebufferObject* item) override
    {
        // Runs while the UI thread is blocked, so the item's pointer can be copied without a lock.
        // It stays null until open() has made a player; once taken, it is kept for the renderer's
        // life.
        if (!handle_)
            handle_ = static_cast<MpvVideoItem*>(item)->handle();
    }

    void render() override
    {
        if (!handle_ || !handle_->handle)
            return;
        // The render context is made here because it needs a current OpenGL context. After a
        // failure context_ is still null, so the next frame tries again.
        if (!context_ && !create())
            return;
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
        // Belongs together with setMirrorVertically(true) in the item's constructor: changing just
        // one of them turns the picture upside down.
        int flip = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        handle_->mpv->renderContextRender(context_, params);
    }

private:
    bool create()
    {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        // A writable array, because the parameter's data pointer is not const and cannot take a
        // string literal.
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (handle_->mpv->renderContextCreate(&context_, handle_->handle, params) < 0) {
            context_ = nullptr;
            return false;
        }
        // Frames are ready on mpv's threads; the item repaints on the UI thread.
        handle_->mpv->renderContextSetUpdateCallback(
            context_,
            [](void* data) {
                auto* self = static_cast<VideoRenderer*>(data);
                QMetaObject::invokeMethod(self->item_.data(), [item = self->item_] { if (item) item->update(); },
                                          Qt::QueuedConnection);
            },
            this);
        // libmpv's video output exists only from here on: a file loaded before it has no
        // output for its picture and fails to open.
        QMetaObject::invokeMethod(item_.data(), [item = item_] { if (item) item->loadSource(); }, Qt::QueuedConnection);
        return true;
    }

    QPointer<MpvVideoItem> item_;
    std::shared_ptr<MpvHandle> handle_;
    mpv_render_context* context_ = nullptr;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    setMirrorVertically(true);
    // `available` depends on the window and has no signal of its own, so a change of window has to
    // announce it.
    connect(this, &QQuickItem::windowChanged, this, &MpvVideoItem::stateChanged);
}

MpvVideoItem::~MpvVideoItem()
{
    // The callback holds a bare pointer to this item, and the renderer may keep the player alive
    // after the item is gone. Without clearing it, a late wakeup would reach a destroyed object.
    if (handle_ && handle_->handle)
        handle_->mpv->setWakeupCallback(handle_->handle, nullptr, nullptr);
}

bool MpvVideoItem::available() const
{
    return window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const
{
    return new VideoRenderer(this);
}

void MpvVideoItem::setSource(const QString& source)
{
    if (source == source_)
        return;
    source_ = source;
    emit sourceChanged();
    const QFileInfo file(source);
    const bool playable = localFile_ ? file.isAbsolute() && file.isFile() : isLaunchableUrl(source);
    // An item opens one player at most after this point: once there is a player or a failure, a
    // new source is stored and announced but not opened. An address that is not playable is
    // treated the same way and does not set `failed`.
    if (handle_ || failed_ || !playable)
        return;
    // The watcher is a child of the item, so if the item dies first the result is dropped. It is
    // released with deleteLater because it is still emitting `finished` when the handler runs.
    auto* watcher = new QFutureWatcher<const MpvLibrary*>(this);
    connect(watcher, &QFutureWatcher<const MpvLibrary*>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const MpvLibrary* mpv = watcher->result();
        if (!mpv || !mpv->usable())
            return fail();
        open(*mpv);
    });
    watcher->setFuture(MpvLibrary::loadInBackground());
}

void MpvVideoItem::fail()
{
    failed_ = true;
    emit stateChanged();
}

void MpvVideoItem::open(const MpvLibrary& mpv)
{
    mpv_handle* h = mpv.create();
    if (!h)
        return fail();
    // Ownership passes to MpvHandle at once, so that resetting handle_ on a later failure also
    // destroys the player.
    handle_ = std::make_shared<MpvHandle>();
    handle_->mpv = &mpv;
    handle_->handle = h;
    // Only web addresses, no scripts, configuration or playlists of the media's choosing.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"vo", "libmpv"}, {"pause", autoPlay_ ? "no" : "yes"}, {"keep-open", "yes"}, {"config", "no"}, {"load-scripts", "no"},
             {"ytdl", "no"}, {"osc", "no"}, {"input-default-bindings", "no"}, {"hwdec", "no"},
             {"access-references", "no"}, {"load-unsafe-playlists", "no"},
             {"ao", "pulse,alsa,wasapi,coreaudio,jack,sdl,openal"},
             {"stream-lavf-o", "protocol_whitelist=[http,https,tcp,tls]"},
             {"demuxer-lavf-o", "protocol_whitelist=[http,https,tcp,tls]"}})
        mpv.setOptionString(h, name, value);
    mpv.verifyTls(h);
    if (mpv.initialize(h) < 0) {
        handle_.reset();
        return fail();
    }
    // The numbers come back as reply_userdata. drainEvents uses 2 to tell the position from the
    // duration, while "pause" is recognised by its flag format.
    mpv.observeProperty(h, 1, "pause", MPV_FORMAT_FLAG);
    mpv.observeProperty(h, 2, "time-pos", MPV_FORMAT_DOUBLE);
    mpv.observeProperty(h, 3, "duration", MPV_FORMAT_DOUBLE);
    // libmpv may call this on any thread and forbids calling its functions from inside it, so it
    // does no more than queue drainEvents on the item's thread.
    mpv.setWakeupCallback(
        h,
        [](void* data) {
            auto* self = static_cast<MpvVideoItem*>(data);
            QMetaObject::invokeMethod(self, &MpvVideoItem::drainEvents, Qt::QueuedConnection);
        },
        this);
    update();  // the renderer makes its context at its first frame, then asks for the file
}

void MpvVideoItem::loadSource()
{
    // Each render context that gets made asks for the file, for instance when the scene graph
    // rebuilds the renderer. The flag lets only the first request through, so playback does not
    // start over.
    if (!handle_ || loadRequested_)
        return;
    loadRequested_ = true;
    // A local file goes as a file address, so that no part of its name reads as a protocol.
    const QByteArray url = localFile_ ? QUrl::fromLocalFile(source_).toEncoded() : source_.toUtf8();
    const char* command[] = {"loadfile", url.constData(), nullptr};
    if (handle_->mpv->command(handle_->handle, command) < 0)
        fail();
}

void MpvVideoItem::drainEvents()
{
    if (!handle_)
        return;
    const MpvLibrary& mpv = *handle_->mpv;
    // One wakeup can stand for several events, so the queue is read until it is empty. The timeout
    // of 0 keeps the UI thread from waiting. An event's data is valid only until the next
    // waitEvent call.
    while (true) {
        mpv_event* event = mpv.waitEvent(handle_->handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        if (event->event_id == MPV_EVENT_FILE_LOADED) {
            ready_ = true;
            emit stateChanged();
        } else if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            // A file that ends for another reason, such as being stopped, is no failure.
            if (end && end->reason == MPV_END_FILE_REASON_ERROR) {
                qCDebug(lcAudio).noquote() << QStringLiteral("[video] could not open the clip: ")
                                                  + QString::fromUtf8(handle_->mpv->errorString(end->error));
                fail();
            }
        } else if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto* p = static_cast<mpv_event_property*>(event->data);
            // A property without a value at the moment, such as the position before a file is
            // open, comes without data; the last known value stays.
            if (!p->data)
                continue;
            if (p->format == MPV_FORMAT_FLAG) {
                playing_ = !*static_cast<int*>(p->data);
                emit stateChanged();
            } else if (p->format == MPV_FORMAT_DOUBLE) {
                // libmpv counts in seconds: 2.75 becomes 2750 ms, and fractions of a millisecond
                // are cut off.
                const qint64 ms = qint64(*static_cast<double*>(p->data) * 1000);
                (event->reply_userdata == 2 ? positionMs_ : durationMs_) = ms;
                emit positionChanged();
            }
        }
    }
}

// Only asks libmpv to clear its pause flag. playing_ follows when the property change arrives in
// drainEvents, so it reflects what the player does. Before the file is loaded the call is ignored.
void MpvVideoItem::play()
{
    if (handle_ && ready_) {
        int no = 0;
        handle_->mpv->setProperty(handle_->handle, "pause", MPV_FORMAT_FLAG, &no);
    }
}

void MpvVideoItem::pause()
{
    if (handle_ && ready_) {
        int yes = 1;
        handle_->mpv->setProperty(handle_->handle, "pause", MPV_FORMAT_FLAG, &yes);
    }
}

void MpvVideoItem::seek(qint64 ms)
{
    if (!handle_ || !ready_)
        return;
    // The number is written with a point whatever the locale, as libmpv expects: 1500 ms gives
    // "1.500". The new position comes back through the observed "time-pos".
    const QByteArray target = QByteArray::number(double(ms) / 1000.0, 'f', 3);
    const char* command[] = {"seek", target.constData(), "absolute", nullptr};
    handle_->mpv->command(handle_->handle, command);
}

} // namespace ch
