/*
 * Defines the soundboard's logging categories; the quoted names are what Qt's logging filter rules
 * match.
 */
#include "features/soundboard/SoundboardLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcSoundboard, "SoundboardNotifier")
Q_LOGGING_CATEGORY(lcSoundboardCache, "SoundboardCache")
Q_LOGGING_CATEGORY(lcSoundUploadSheet, "SoundUploadSheet")
Q_LOGGING_CATEGORY(lcSoundUpload, "SoundUpload")
Q_LOGGING_CATEGORY(lcSoundboardShortcuts, "SoundboardShortcuts")

} // namespace ch
