#pragma once

#include "core/state/ProviderContainer.h"

#include <functional>
#include <memory>

namespace ch {

// What the report senders need of the authentication state: whether a user is signed in (the
// state is AuthAuthenticated), and a call after every replacement of the state, including one
// signed-in state replacing another (after a profile update, for example).
class SignInStatus {
public:
    virtual ~SignInStatus() = default;
    virtual bool isSignedIn() const = 0;
    virtual Subscription onStateReplaced(std::function<void(bool signedIn)> callback) = 0;
};

// Over the authentication notifier of the container.
std::shared_ptr<SignInStatus> makeAuthSignInStatus(Ref& ref);

inline const Provider<std::shared_ptr<SignInStatus>> signInStatusProvider{
    "signInStatusProvider", [](Ref& ref) { return makeAuthSignInStatus(ref); }};

} // namespace ch
