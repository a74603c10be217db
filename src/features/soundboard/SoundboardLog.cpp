#include "features/soundboard/SoundboardLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcSoundboard, "SoundboardNotifier")
Q_LOGGING_CATEGORY(lcSoundboardCache, "SoundboardCache")

} // namespace ch
