/*
 * Defines the logging category for messages about the display language.
 */
#include "core/locale/LocaleLog.h"

namespace ch {
Q_LOGGING_CATEGORY(lcLocale, "corvidhall.locale")
}
