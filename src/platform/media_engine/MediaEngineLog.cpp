/*
 * Defines the logging category that filters the media engine's messages.
 */
#include "platform/media_engine/MediaEngineLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcMediaEngine, "corvidhall.media_engine")

} // namespace ch
