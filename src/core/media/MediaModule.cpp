/*
 * Opens the media module at most once and routes recorder creation and shutdown through the
 * function table its entry symbol returns. `mediaModule` keeps the outcome of `open`; after a
 * failed load, callers get a recorder that has no microphone.
 */
#include "core/media/MediaModule.h"

#include "core/media/MediaLog.h"
#include "core/utils/ModuleFile.h"

#include <QLibrary>

namespace ch::media {

namespace {

// Set once the entry symbol resolves, so asking about the module never loads it.
bool loaded = false;

const MediaModuleApi* open()
{
    QLibrary library(moduleFile(QStringLiteral("libcorvidhall_media.so"), CH_MEDIA_MODULE_BUILD_DIR));
    const auto entry = reinterpret_cast<MediaModuleEntry>(library.resolve(mediaModuleEntry));
    if (!entry) {
        qCWarning(lcVoice) << "the media module cannot be loaded:" << library.errorString();
        return nullptr;
    }
    // The library stays loaded for the life of the process (QLibrary does not unload on destruction).
    loaded = true;
    return entry();
}

// Without the module: no microphone, and a start that says why.
class UnavailableVoiceRecorder final : public VoiceRecorder {
public:
    QCoro::Task<bool> hasPermission() override { co_return false; }
    QCoro::Task<void> start() override
    {
        // The co_return below makes this a coroutine, so the exception reaches the caller through
        // the task.
        throw VoiceRecorderError(QStringLiteral("the media module is not installed"));
        co_return;
    }
    QCoro::Task<VoiceRecording> stop() override { co_return VoiceRecording{}; }
    QCoro::Task<void> cancel() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }
};

} // namespace

const MediaModuleApi* mediaModule()
{
    // A failed open is remembered too: the null stays and no second attempt is made.
    static const MediaModuleApi* api = open();
    return api;
}

bool mediaModuleLoaded()
{
    return loaded;
}

std::unique_ptr<VoiceRecorder> createVoiceRecorder()
{
    if (const MediaModuleApi* api = mediaModule())
        return std::unique_ptr<VoiceRecorder>(api->createVoiceRecorder());
    return std::make_unique<UnavailableVoiceRecorder>();
}

void shutDownMediaModule()
{
    // Without this check, quitting would load the module only to shut it down.
    if (loaded)
        mediaModule()->shutDown();
}

} // namespace ch::media
