#pragma once

#include <QLoggingCategory>

namespace ch {
// "[AUTH]" lines of the session layer.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
} // namespace ch
