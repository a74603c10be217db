#pragma once

#include <QLoggingCategory>

namespace ch {

// The channel state logs its unread-count work with the tag "[unread]".
Q_DECLARE_LOGGING_CATEGORY(lcUnread)
// The channel list and its actions, tagged "[channels]".
Q_DECLARE_LOGGING_CATEGORY(lcChannels)

} // namespace ch
