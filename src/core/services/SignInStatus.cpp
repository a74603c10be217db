/*
 * Answers whether a user is signed in by reading the authentication notifier through the
 * container, and reduces each new state to a bool for the callback.
 */
#include "core/services/SignInStatus.h"

#include "core/auth/AuthNotifier.h"

namespace ch {

namespace {

class AuthNotifierSignInStatus final : public SignInStatus {
public:
    explicit AuthNotifierSignInStatus(ProviderContainer& container) : container_(container) {}

    bool isSignedIn() const override { return isAuthenticated(container_.read(authNotifierProvider)); }

    Subscription onStateReplaced(std::function<void(bool)> callback) override
    {
        // The previous state is ignored, so the callback can get true twice in a row.
        return container_.listen(authNotifierProvider, [callback = std::move(callback)](const AuthState*, const AuthState& next) {
            callback(isAuthenticated(next));
        });
    }

private:
    // Held by reference, so the container must outlive this object.
    ProviderContainer& container_;
};

} // namespace

std::shared_ptr<SignInStatus> makeAuthSignInStatus(Ref& ref)
{
    return std::make_shared<AuthNotifierSignInStatus>(ref.container());
}

} // namespace ch
