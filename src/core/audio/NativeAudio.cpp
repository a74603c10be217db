#include "core/audio/NativeAudio.h"

#include <QLoggingCategory>
#include <mpv/client.h>

Q_LOGGING_CATEGORY(lcAudio, "corvidhall.audio")

namespace ch {

void ensureNativeAudio()
{
    const unsigned long version = mpv_client_api_version();
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialisation failed: client API %1.%2 does not match %3.%4")
                                          .arg(version >> 16).arg(version & 0xffff)
                                          .arg(MPV_CLIENT_API_VERSION >> 16).arg(MPV_CLIENT_API_VERSION & 0xffff);
        return;
    }
    mpv_handle* probe = mpv_create();
    if (!probe) {
        qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialisation failed: mpv_create returned no handle");
        return;
    }
    mpv_destroy(probe);
    qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialised (libmpv client API %1.%2)")
                                      .arg(version >> 16).arg(version & 0xffff);
}

} // namespace ch
