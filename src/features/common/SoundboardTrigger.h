#pragma once

#include "models/Enum.h"

namespace ch {

// The soundboard's automatic triggers, in this order; voice raises selfMute, selfUnmute,
// screenshareStart and screenshareStop.
CH_ENUM(SoundboardTrigger, anyJoin, anyLeave, selfMute, selfUnmute, selfServerMuted, screenshareStart, screenshareStop,
        channelEmpty, specificUserJoins);

} // namespace ch
