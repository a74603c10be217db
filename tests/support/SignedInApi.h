#pragma once

// The real REST client against the local service, signed in through a stand-in session, as the
// tests of the REST areas use it.

#include "support/DevServiceFixture.h"
#include "support/FakeSession.h"

#include "app/FeatureWiring.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"

#include <memory>

namespace ch::test {

// The demo user signed in (access and refresh token, refreshed on the bare global client), with
// the community server at `csIndex` among the service's listeners selected as the app selects one.
class SignedInApi {
public:
    explicit SignedInApi(DevServiceFixture& service, int csIndex = 0) : service_(service)
    {
        user = service.world().userByHandle(QStringLiteral("demo"));
        session = std::make_shared<FakeSession>();
        std::vector<Override> overrides = featureWiring();
        overrides.push_back(overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)));
        container = std::make_unique<ProviderContainer>(overrides);
        ProviderContainer* held = container.get();
        api = std::make_shared<RealApiClient>(*held, [held] { return activeCsBaseUrl(*held); }, service.globalUrl());
        session->bare = api->bareGlobalClient().get();
        select(service.csUrls().at(csIndex));
        signInAs(user->userId);
    }

    // Fresh tokens for another account of the world (or the demo user again).
    void signInAs(const QString& userId)
    {
        const devservice::TokenPair tokens = service_.signIn(userId);
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        session->signedIn = true;
    }

    // No token at all, as after a sign-out: a refusal cannot be refreshed away.
    void signOut()
    {
        session->access.clear();
        session->refresh.clear();
    }

    void select(const QString& csUrl) { container->read(selectedCsUrlProvider.notifier()).select(csUrl); }
    void selectNone() { container->read(selectedCsUrlProvider.notifier()).clear(); }

    devservice::User* user = nullptr;
    std::shared_ptr<FakeSession> session;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<RealApiClient> api;

private:
    DevServiceFixture& service_;
};

} // namespace ch::test
