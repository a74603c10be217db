#pragma once

// A feature contract: a provider declared here, below the features, that one feature reads and
// the feature owning the data supplies. The owner offers overrides for its contracts and the app
// installs them when it composes the container (app/FeatureWiring.h); the contract's own build
// only says that nobody wired it, which is a programming error.

namespace ch {

[[noreturn]] void unwiredContract(const char* providerName);

} // namespace ch
