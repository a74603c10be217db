#pragma once

#include "core/state/Providers.h"
#include "core/storage/ResilientSecureStorage.h"

namespace ch {

// True while start-up has not yet found a stored session and the hint kept with the preferences
// says that none is stored: the sign-in page then shows at once, while the token store is still
// being read. A session that turns up after all sets it back to false, and start-up goes on as
// without the hint.
inline const StateProvider<bool> authNoSessionExpectedProvider{
    "authNoSessionExpectedProvider", std::function<bool(Ref&)>([](Ref& ref) {
        return ResilientSecureStorage::sessionHint(*ref.read(preferenceStoreProvider))
               == ResilientSecureStorage::SessionHint::NoSession;
    })};

} // namespace ch
