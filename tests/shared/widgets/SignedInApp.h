/*
 * Builds a provider container around a signed-in test account and makes it the process-wide one
 * until the object is destroyed. The constructor signs in at the service, fills the fake session
 * with the tokens, overrides session, preferences and API client, and selects the server before
 * the container is published. Both handles must exist in the service's world, and only one
 * instance may be alive at a time, since the app pointer is shared.
 */
#pragma once

// The app container of a widget test: one account of the local service signed in, with a
// server selected, so that views reaching ProviderContainer::app() talk to the service.

#include "support/DevServiceFixture.h"
#include "support/FakeSession.h"

#include "app/FeatureWiring.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/storage/PreferenceStore.h"

#include <QTemporaryDir>

#include <memory>

namespace ch::test {

class SignedInApp {
public:
    SignedInApp(DevServiceFixture& service, const QString& handle, const QString& serverHandle)
    {
        const devservice::User* user = service.world().userByHandle(handle);
        for (const devservice::CommunityServer& s : service.world().servers())
            if (s.handle == serverHandle)
                serverId = s.serverId;
        session = std::make_shared<FakeSession>();
        const devservice::TokenPair tokens = service.signIn(user->userId);
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        preferences = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.ini")));
        const QString global = service.globalUrl();
        auto holder = session;
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
            overrideWithValue(preferenceStoreProvider, preferences),
            overrideWith(apiClientProvider, [global, holder](Ref& ref) -> std::shared_ptr<ApiClient> {
                // The client is given a function instead of a URL, so the server is looked up when
                // asked for, not when the client is built.
                ProviderContainer* c = &ref.container();
                auto api = std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, global);
                holder->bare = api->bareGlobalClient().get();
                return api;
            }),
        }));
        csUrl = service.service().csUrl(serverId);
        container->read(selectedCsUrlProvider.notifier()).select(csUrl);
        ProviderContainer::setApp(container.get());
    }
    // Clears the shared pointer before the members, container included, are destroyed.
    ~SignedInApp() { ProviderContainer::setApp(nullptr); }

    // First member, so destroyed last: the folder of the preferences file outlives the store and
    // the container.
    QTemporaryDir dir;
    std::shared_ptr<FakeSession> session;
    std::shared_ptr<PreferenceStore> preferences;
    std::unique_ptr<ProviderContainer> container;
    QString serverId;
    QString csUrl;
};

} // namespace ch::test
