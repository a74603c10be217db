#pragma once

#include "core/media/MediaEngine.h"
#include "core/media/VoiceRecorder.h"

#include <memory>

namespace ch::media {

// What the media module (Qt Multimedia and the native engine's client, loaded on first use so that
// a start-up that plays no sound does not map them) gives the client.
struct MediaModuleApi {
    MediaEngine* (*createEngine)();
    VoiceRecorder* (*createVoiceRecorder)();
    // Ends the native engine if it was loaded (at quit).
    void (*shutDown)();
};

// The module's one exported symbol: a function returning its MediaModuleApi.
inline constexpr char mediaModuleEntry[] = "corvidhall_media_module";
using MediaModuleEntry = const MediaModuleApi* (*)();

// Opens the media module on the first call; nullptr (logged once) when it cannot be opened.
const MediaModuleApi* mediaModule();
// Whether the module has been opened in this process.
bool mediaModuleLoaded();

// The process's voice recorder over Qt Multimedia, loading the module on first use. Without the
// module a recorder that has no microphone.
std::unique_ptr<VoiceRecorder> createVoiceRecorder();

// Ends the native engine at quit, when the module was opened.
void shutDownMediaModule();

} // namespace ch::media
