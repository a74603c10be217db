#pragma once

#include <QLoggingCategory>

namespace ch {

// "[voice]": the server voice session (joins, leaves, announcements, failures).
Q_DECLARE_LOGGING_CATEGORY(lcVoiceSession)

} // namespace ch
