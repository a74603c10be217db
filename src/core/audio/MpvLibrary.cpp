/*
 * Loads libmpv at run time and gathers its functions in one MpvLibrary for the whole process.
 * load() makes the attempt and leaves the reason in error when a step fails; loadOnce() keeps the
 * result, good or bad, so a failure is not tried again. get() reaches it on the caller's thread
 * and loadInBackground() on a worker.
 */
#include "core/audio/MpvLibrary.h"

#include <QFileInfo>

#include "core/audio/AudioLog.h"

#include "core/utils/LibrarySymbol.h"

#include <QLibrary>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <clocale>

namespace ch {
namespace {

// Atomic because requested() reads it without the mutex, possibly while another thread sets it.
std::atomic<bool> g_requested{false};

MpvLibrary load()
{
    MpvLibrary mpv;
    // Asks for major version 2 of the shared library. The local QLibrary does not unload it when
    // destroyed, so the resolved pointers stay valid.
    QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        mpv.error = library.errorString();
        return mpv;
    }
    // Stops at the first function that is missing. The pointers found before it stay set, so
    // callers must go by usable() and not by a single pointer.
    const bool complete = resolveSymbol(library, mpv.clientApiVersion, "mpv_client_api_version")
        && resolveSymbol(library, mpv.create, "mpv_create") && resolveSymbol(library, mpv.initialize, "mpv_initialize")
        && resolveSymbol(library, mpv.terminateDestroy, "mpv_terminate_destroy")
        && resolveSymbol(library, mpv.setOptionString, "mpv_set_option_string")
        && resolveSymbol(library, mpv.setProperty, "mpv_set_property")
        && resolveSymbol(library, mpv.setPropertyString, "mpv_set_property_string")
        && resolveSymbol(library, mpv.command, "mpv_command") && resolveSymbol(library, mpv.observeProperty, "mpv_observe_property")
        && resolveSymbol(library, mpv.waitEvent, "mpv_wait_event")
        && resolveSymbol(library, mpv.setWakeupCallback, "mpv_set_wakeup_callback")
        && resolveSymbol(library, mpv.errorString, "mpv_error_string")
        && resolveSymbol(library, mpv.streamCbAddRo, "mpv_stream_cb_add_ro")
        && resolveSymbol(library, mpv.renderContextCreate, "mpv_render_context_create")
        && resolveSymbol(library, mpv.renderContextSetUpdateCallback, "mpv_render_context_set_update_callback")
        && resolveSymbol(library, mpv.renderContextRender, "mpv_render_context_render")
        && resolveSymbol(library, mpv.renderContextFree, "mpv_render_context_free");
    if (!complete) {
        mpv.error = QStringLiteral("libmpv lacks a function the client needs");
        return mpv;
    }
    const unsigned long version = mpv.clientApiVersion();
    // The major version is in the upper 16 bits: 0x20003 is 2.3. Only a different major version is
    // refused.
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        mpv.error = QStringLiteral("libmpv client API %1.%2 does not match %3.%4")
                        .arg(version >> 16).arg(version & 0xffff)
                        .arg(MPV_CLIENT_API_VERSION >> 16).arg(MPV_CLIENT_API_VERSION & 0xffff);
        return mpv;
    }
    // libmpv refuses to create a player unless numbers are formatted the C way; the GUI
    // application has set the locale from the environment by now.
    std::setlocale(LC_NUMERIC, "C");
    // A trial handle, never initialised, shows now whether players can be created at all, so the
    // failure lands in error.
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
    // C++ initialises a local static once, and other threads arriving meanwhile wait for it. That
    // makes get() and the worker share one load.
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
    // Set before the load starts, so requested() is already true while it runs.
    g_requested = true;
    // A default-constructed QFuture is not valid, which marks the first call. The mutex covers
    // only this check and the start, not the loading.
    if (!future.isValid())
        future = QtConcurrent::run([] { return &loadOnce(); });
    return future;
}

bool MpvLibrary::requested()
{
    return g_requested;
}

QString MpvLibrary::systemCaFile()
{
    // The usual places on different systems; the first readable file wins.
    for (const char* path : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                             "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"}) {
        const QString file = QString::fromLatin1(path);
        if (QFileInfo(file).isReadable())
            return file;
    }
    return {};
}

void MpvLibrary::verifyTls(mpv_handle* handle) const
{
    setOptionString(handle, "tls-verify", "yes");
    // Without a bundle the file option stays unset, while verification remains switched on.
    if (const QString file = systemCaFile(); !file.isEmpty())
        setOptionString(handle, "tls-ca-file", file.toLocal8Bit().constData());
}

} // namespace ch
