#include "core/audio/MpvLibrary.h"

#include "core/audio/AudioLog.h"

#include <QLibrary>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <clocale>

namespace ch {
namespace {

std::atomic<bool> g_requested{false};

template <class F>
bool resolve(QLibrary& library, F& target, const char* name)
{
    target = reinterpret_cast<F>(library.resolve(name));
    return target != nullptr;
}

MpvLibrary load()
{
    MpvLibrary mpv;
    QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        mpv.error = library.errorString();
        return mpv;
    }
    const bool complete = resolve(library, mpv.clientApiVersion, "mpv_client_api_version")
        && resolve(library, mpv.create, "mpv_create") && resolve(library, mpv.initialize, "mpv_initialize")
        && resolve(library, mpv.terminateDestroy, "mpv_terminate_destroy")
        && resolve(library, mpv.setOptionString, "mpv_set_option_string")
        && resolve(library, mpv.setProperty, "mpv_set_property")
        && resolve(library, mpv.setPropertyString, "mpv_set_property_string")
        && resolve(library, mpv.command, "mpv_command") && resolve(library, mpv.observeProperty, "mpv_observe_property")
        && resolve(library, mpv.waitEvent, "mpv_wait_event")
        && resolve(library, mpv.setWakeupCallback, "mpv_set_wakeup_callback")
        && resolve(library, mpv.errorString, "mpv_error_string")
        && resolve(library, mpv.streamCbAddRo, "mpv_stream_cb_add_ro")
        && resolve(library, mpv.renderContextCreate, "mpv_render_context_create")
        && resolve(library, mpv.renderContextSetUpdateCallback, "mpv_render_context_set_update_callback")
        && resolve(library, mpv.renderContextRender, "mpv_render_context_render")
        && resolve(library, mpv.renderContextFree, "mpv_render_context_free");
    if (!complete) {
        mpv.error = QStringLiteral("libmpv lacks a function the client needs");
        return mpv;
    }
    const unsigned long version = mpv.clientApiVersion();
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        mpv.error = QStringLiteral("libmpv client API %1.%2 does not match %3.%4")
                        .arg(version >> 16).arg(version & 0xffff)
                        .arg(MPV_CLIENT_API_VERSION >> 16).arg(MPV_CLIENT_API_VERSION & 0xffff);
        return mpv;
    }
    // libmpv refuses to create a player unless numbers are formatted the C way; the GUI
    // application has set the locale from the environment by now.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* probe = mpv.create();
    if (!probe) {
        mpv.error = QStringLiteral("mpv_create returned no handle");
        return mpv;
    }
    mpv.terminateDestroy(probe);
    return mpv;
}

const MpvLibrary& loadOnce()
{
    static const MpvLibrary library = [] {
        MpvLibrary loaded = load();
        if (loaded.usable())
            qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialised");
        else
            qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialisation failed: ") + loaded.error;
        return loaded;
    }();
    return library;
}

} // namespace

const MpvLibrary& MpvLibrary::get()
{
    g_requested = true;
    return loadOnce();
}

QFuture<const MpvLibrary*> MpvLibrary::loadInBackground()
{
    static QMutex mutex;
    static QFuture<const MpvLibrary*> future;
    QMutexLocker lock(&mutex);
    g_requested = true;
    if (!future.isValid())
        future = QtConcurrent::run([] { return &loadOnce(); });
    return future;
}

bool MpvLibrary::requested()
{
    return g_requested;
}

} // namespace ch
