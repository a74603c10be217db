/*
 * Defines the logging category that the cache code writes under.
 */
#include "core/database/DatabaseLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcCache, "corvidhall.cache")

} // namespace ch
