#pragma once

#include <QLoggingCategory>

namespace ch {

// The look: the icon font and the themed tool tips, tagged "[theme]".
Q_DECLARE_LOGGING_CATEGORY(lcTheme)

} // namespace ch
