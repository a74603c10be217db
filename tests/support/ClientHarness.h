#pragma once

// One client as the app builds it, against the local service: the real sign-in notifier, REST
// client, gateway clients and cache database, with the preferences, the credential store and the
// cache file of its own (so two harnesses are two devices).

#include "support/DevServiceFixture.h"
#include "support/EndContainer.h"
#include "support/TaskRunner.h"

#include "app/FeatureWiring.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/AppDatabase.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"
#include "core/websocket/GatewayAddress.h"
#include "core/websocket/GatewayProviders.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ch::test {

class ClientHarness {
public:
    explicit ClientHarness(DevServiceFixture& service, std::vector<Override> extra = {})
        : ClientHarness(service.globalUrl(), std::move(extra))
    {
    }
    // Against the service at `url` (one that runs on a thread of its own).
    explicit ClientHarness(const QString& url, std::vector<Override> extra = {})
        : preferences(std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.ini"))))
    {
        std::vector<Override> overrides = featureWiring();
        overrides.insert(overrides.end(), {
            overrideWithValue(preferenceStoreProvider, preferences),
            overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
            overrideWithValue(appDatabasePathProvider, dir.filePath(QStringLiteral("cache.sqlite"))),
            overrideWithValue(globalGatewayAddressProvider, globalGatewayUrl(QUrl(url))),
            overrideWith(apiClientProvider, [url](Ref& ref) -> std::shared_ptr<ApiClient> {
                ProviderContainer* c = &ref.container();
                return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, url);
            }),
        });
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        container = std::make_unique<ProviderContainer>(overrides);
    }
    ~ClientHarness() { endContainer(container); }
    ClientHarness(const ClientHarness&) = delete;
    ClientHarness& operator=(const ClientHarness&) = delete;

    // Signs in through the sign-in notifier; true once signed in.
    bool signIn(const QString& email, const QString& password)
    {
        AuthNotifier& auth = container->read(authNotifierProvider.notifier());
        if (!QTest::qWaitFor([&] { return auth.startupFinished(); }, 10000))
            return false;
        if (finish(auth.login(email, password)))
            return false;
        return std::holds_alternative<AuthAuthenticated>(container->read(authNotifierProvider));
    }

    ProviderContainer& c() { return *container; }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace ch::test
