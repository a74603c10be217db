#pragma once

#include <QLoggingCategory>

namespace ch {
// The view routines' lines.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
} // namespace ch
