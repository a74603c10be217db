#pragma once

#include "models/Soundboard.h"

#include <QCoroTask>

namespace ch {

class ProviderContainer;

// Plays a sound once for its owner to hear. A sound without an address yet asks the service for
// it first (own sounds at the global service, a server's sounds at the server); a failed ask is
// logged and plays nothing.
QCoro::Task<void> previewSound(ProviderContainer* container, SoundboardSound sound, bool own, double volume);

} // namespace ch
