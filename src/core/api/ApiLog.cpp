#include "core/api/ApiLog.h"

namespace ch {
Q_LOGGING_CATEGORY(lcApi, "corvidhall.api")
} // namespace ch
