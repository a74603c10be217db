#pragma once

#include <QLoggingCategory>

namespace ch {
// The authentication screens; lines carry the "[AUTH]" tag.
Q_DECLARE_LOGGING_CATEGORY(lcAuthScreens)
} // namespace ch
