#pragma once

#include <QLoggingCategory>

namespace ch {

// The cache database and its repositories; lines start with "[cache]".
Q_DECLARE_LOGGING_CATEGORY(lcCache)

} // namespace ch
