/*
 * Defines the logging category for failures of notifications and sounds.
 */
#include "core/notifications/NotificationsLog.h"

Q_LOGGING_CATEGORY(lcNotifications, "corvidhall.notifications")
