#pragma once

#include <QString>
#include <mpv/client.h>

namespace ch {

// The functions of libmpv that the client uses, resolved from the shared library at run time.
struct MpvLibrary {
    decltype(&mpv_client_api_version) clientApiVersion = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_destroy) destroy = nullptr;

    // Empty when the library is usable; otherwise why not.
    QString error;
    bool usable() const { return error.isEmpty(); }

    // Loads the library (once per process; later callers wait for the first). Thread-safe.
    static const MpvLibrary& get();
};

} // namespace ch
