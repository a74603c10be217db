/*
 * Exports one C-linkage function that returns a table of plain function pointers.
 */
#include "core/media/MediaModule.h"
#include "core/media/qt/FfiMediaEngine.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const ch::media::MediaModuleApi* corvidhall_media_module()
{
    // Static, so the returned pointer stays valid; objects made through it belong to the caller.
    static const ch::media::MediaModuleApi api{
        [] () -> ch::media::MediaEngine* { return new ch::media::FfiMediaEngine(); },
        [] () -> ch::VoiceRecorder* { return ch::createPlatformVoiceRecorder().release(); },
        &ch::media::FfiMediaEngine::shutDown,
    };
    return &api;
}
