#pragma once

#include <QLoggingCategory>

namespace ch {

// "SoundboardNotifier": playback and the play requests; "SoundboardCache": the clip cache.
Q_DECLARE_LOGGING_CATEGORY(lcSoundboard)
Q_DECLARE_LOGGING_CATEGORY(lcSoundboardCache)

} // namespace ch
