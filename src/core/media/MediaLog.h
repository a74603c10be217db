#pragma once

#include <QLoggingCategory>

namespace ch {

// "[voice]": connecting rooms; "[VoiceRoom]": what the room wrapper does with tracks.
Q_DECLARE_LOGGING_CATEGORY(lcVoice)
Q_DECLARE_LOGGING_CATEGORY(lcVoiceRoom)

} // namespace ch
