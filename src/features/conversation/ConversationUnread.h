#pragma once

// The unread counts live below the features now; this name stays only until the direct-message
// views, which are being reworked, include the new one.
#include "features/common/ConversationUnread.h"
