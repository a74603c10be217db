#pragma once

#include <QLoggingCategory>

namespace ch {

// The error-report queue and sender; lines start with "[reports]".
Q_DECLARE_LOGGING_CATEGORY(lcReports)

} // namespace ch
