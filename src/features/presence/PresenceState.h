#pragma once

#include "features/common/PresenceContract.h"

#include <QString>

namespace ch {

// "online", "idle" and "dnd" as themselves; anything else (also "invisible" and none) is offline.
UserStatus presenceFromWire(const QString& text);

} // namespace ch
