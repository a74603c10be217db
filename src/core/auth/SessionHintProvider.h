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

// True while start-up holds back the read of the stored session. With a hint that none is stored
// the sign-in page is drawn first, without loading the keychain stack or waiting for the Secret
// Service; the token store is read once the page is up (setting this back to false starts it), so
// that a session stored behind a stale hint is still found.
inline const StateProvider<bool> authStoredSessionReadHeldProvider{"authStoredSessionReadHeldProvider", false};

} // namespace ch
