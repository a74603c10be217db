#pragma once

#include <QLoggingCategory>

namespace ch {

// "[media-engine]": loading, start-up and disposal of the native engine, and its own log lines.
Q_DECLARE_LOGGING_CATEGORY(lcMediaEngine)

} // namespace ch
