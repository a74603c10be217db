/*
 * Declares the logging category that the admin code writes to.
 */
#pragma once

#include <QLoggingCategory>

namespace ch {
Q_DECLARE_LOGGING_CATEGORY(lcAdmin)
}
