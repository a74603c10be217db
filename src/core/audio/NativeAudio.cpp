/*
 * Starts loading libmpv in the background and defines the audio log category.
 */
#include "core/audio/NativeAudio.h"

#include "core/audio/AudioLog.h"
#include "core/audio/MpvLibrary.h"

Q_LOGGING_CATEGORY(lcAudio, "corvidhall.audio")

namespace ch {

void ensureNativeAudio()
{
    MpvLibrary::loadInBackground();
}

} // namespace ch
