#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// Where the features meet: every feature contract (features/common) bound to the store of the
// feature that owns it. The client's container is made with these; so is every test container in
// which one feature reads another's.
// `extra` follows the wiring, so that its overrides win (a test's fakes).
std::vector<Override> featureWiring(const std::vector<Override>& extra = {});

} // namespace ch
