#include "core/audio/MpvLibrary.h"

#include <QLibrary>

namespace ch {
namespace {
MpvLibrary load()
{
    MpvLibrary mpv;
    QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        mpv.error = library.errorString();
        return mpv;
    }
    mpv.clientApiVersion = reinterpret_cast<decltype(mpv.clientApiVersion)>(library.resolve("mpv_client_api_version"));
    mpv.create = reinterpret_cast<decltype(mpv.create)>(library.resolve("mpv_create"));
    mpv.destroy = reinterpret_cast<decltype(mpv.destroy)>(library.resolve("mpv_destroy"));
    if (!mpv.clientApiVersion || !mpv.create || !mpv.destroy) {
        mpv.error = QStringLiteral("libmpv lacks a function the client needs");
        return mpv;
    }
    const unsigned long version = mpv.clientApiVersion();
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16))
        mpv.error = QStringLiteral("libmpv client API %1.%2 does not match %3.%4")
                        .arg(version >> 16).arg(version & 0xffff)
                        .arg(MPV_CLIENT_API_VERSION >> 16).arg(MPV_CLIENT_API_VERSION & 0xffff);
    return mpv;
}
} // namespace

const MpvLibrary& MpvLibrary::get()
{
    static const MpvLibrary library = load();
    return library;
}

} // namespace ch
