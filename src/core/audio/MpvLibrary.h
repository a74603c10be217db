#pragma once

#include <QFuture>
#include <QString>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>
#include <mpv/stream_cb.h>

namespace ch {

// The functions of libmpv that the client uses, resolved from the shared library at run time.
// Nothing loads the library at start-up: the first player asks for it (loadInBackground), so a
// user who never hears a sound never pays for it.
struct MpvLibrary {
    decltype(&mpv_client_api_version) clientApiVersion = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_set_property) setProperty = nullptr;
    decltype(&mpv_set_property_string) setPropertyString = nullptr;
    decltype(&mpv_command) command = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_stream_cb_add_ro) streamCbAddRo = nullptr;
    // The render API, for video drawn into the scene.
    decltype(&mpv_render_context_create) renderContextCreate = nullptr;
    decltype(&mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
    decltype(&mpv_render_context_render) renderContextRender = nullptr;
    decltype(&mpv_render_context_free) renderContextFree = nullptr;

    // Empty when the library is usable; otherwise why not.
    QString error;
    bool usable() const { return error.isEmpty(); }

    // Loads the library (once per process; later callers wait for the first) and writes the
    // "[audio]" line saying whether the media engine could be initialised. Thread-safe; blocks.
    static const MpvLibrary& get();
    // The same on a worker thread: started by the first call, finished for every later one.
    static QFuture<const MpvLibrary*> loadInBackground();
    // Whether anything has asked for the library yet.
    static bool requested();

    // Sets, before initialisation, what every player needs to fetch media safely: https only
    // with a certificate the system's authorities vouch for (libmpv checks none by default).
    void verifyTls(mpv_handle* handle) const;
    // The system's bundle of certificate authorities; empty when none of the usual places has one.
    static QString systemCaFile();
};

} // namespace ch
