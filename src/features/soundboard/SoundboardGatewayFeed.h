#pragma once

#include "core/state/EventStream.h"
#include "core/state/Subscription.h"
#include "core/websocket/GatewayEvent.h"

#include <QString>

#include <functional>
#include <optional>

namespace ch {

class SoundboardNotifier;

// Passes the soundboard operations of a gateway client's events to the store `store()` gives at
// that moment (none: dropped), with the channel the user is in now; `currentChannel` gives none
// while the user is in no channel or is deafened, so nothing plays then.
Subscription feedSoundboard(EventStream<GatewayEvent>& events, std::function<SoundboardNotifier*()> store,
                            std::function<std::optional<QString>()> currentChannel);

} // namespace ch
