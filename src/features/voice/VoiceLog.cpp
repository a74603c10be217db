/*
 * Defines the logging category that the server voice sources write to.
 */
#include "features/voice/VoiceLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcVoiceSession, "corvidhall.voice_session")

} // namespace ch
