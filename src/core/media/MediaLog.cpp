/*
 * Defines the two logging categories that voice and room code write to.
 */
#include "core/media/MediaLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcVoice, "corvidhall.voice")
Q_LOGGING_CATEGORY(lcVoiceRoom, "corvidhall.voice_room")

} // namespace ch
