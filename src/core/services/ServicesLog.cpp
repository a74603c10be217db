/*
 * Defines the logging category that the header declares for reports.
 */
#include "core/services/ServicesLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcReports, "corvidhall.reports")

} // namespace ch
