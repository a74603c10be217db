#include "core/audio/NativeAudio.h"

#include <QLoggingCategory>
#include <thread>

#include "core/audio/MpvLibrary.h"

Q_LOGGING_CATEGORY(lcAudio, "corvidhall.audio")

namespace ch {

namespace {
// Joined when the process ends, so the load never runs on while the process tears down.
struct Loader {
    std::thread thread;
    ~Loader()
    {
        if (thread.joinable())
            thread.join();
    }
};
} // namespace

void ensureNativeAudio()
{
    static Loader loader;
    if (loader.thread.joinable())
        return;
    loader.thread = std::thread([] {
        const MpvLibrary& mpv = MpvLibrary::get();
        mpv_handle* probe = mpv.usable() ? mpv.create() : nullptr;
        if (!probe) {
            qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialisation failed: ")
                    + (mpv.usable() ? QStringLiteral("mpv_create returned no handle") : mpv.error);
            return;
        }
        mpv.destroy(probe);
        qCDebug(lcAudio).noquote() << QStringLiteral("[audio] media engine initialised");
    });
}

} // namespace ch
