#pragma once

#include <QLoggingCategory>

namespace ch {

// "SoundboardNotifier": playback and the play requests; "SoundboardCache": the clip cache.
Q_DECLARE_LOGGING_CATEGORY(lcSoundboard)
Q_DECLARE_LOGGING_CATEGORY(lcSoundboardCache)
// "SoundUploadSheet": analysis, upload and polling of a new sound; "SoundUpload": its preview.
Q_DECLARE_LOGGING_CATEGORY(lcSoundUploadSheet)
Q_DECLARE_LOGGING_CATEGORY(lcSoundUpload)
// "SoundboardShortcuts": the stored shortcuts and triggers.
Q_DECLARE_LOGGING_CATEGORY(lcSoundboardShortcuts)

} // namespace ch
