/*
 * Builds a ProviderContainer whose preference store, secure store and API client are replaced,
 * then offers short reads of the authentication state held in it. Tests seed tokens or preferences
 * first, then build the notifier through settle() or a router binding, and finally compare the
 * state with what the stores hold. The container and the test share the same store objects, so
 * either side sees what the other wrote.
 */
#pragma once

// Shared by the session tests: a provider container wired to the local service the way the app
// wires it, with a preference file of its own and an in-memory secure store.

#include "support/DevServiceFixture.h"
#include "support/FakeSession.h"
#include "support/LogCapture.h"
#include "support/RequestJournal.h"
#include "support/TaskRunner.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ch::test {

inline const QString demoEmail = QStringLiteral("demo@corvidhall.test");
inline const QString demoPassword = QStringLiteral("demo-password");

class AuthHarness {
public:
    // The container is built here but no provider is read, so a test can still seed stores before
    // start-up begins.
    explicit AuthHarness(DevServiceFixture& service, std::vector<Override> extra = {})
        : preferences(std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.ini")))),
          secure(std::make_shared<InMemorySecureStore>())
    {
        const QString url = service.globalUrl();
        std::vector<Override> overrides{
            overrideWithValue(preferenceStoreProvider, preferences),
            overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(secure)),
            overrideWith(apiClientProvider, [url](Ref& ref) -> std::shared_ptr<ApiClient> {
                // The base URL is passed as a callable, so it is looked up in the container when
                // the client asks; url is copied because the factory outlives this constructor.
                ProviderContainer* c = &ref.container();
                return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, url);
            }),
        };
        // Appended last so that an extra entry for the same provider replaces the default one; the
        // secure store then in use is no longer the secure member.
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        container = std::make_unique<ProviderContainer>(overrides);
    }

    AuthNotifier& notifier() { return container->read(authNotifierProvider.notifier()); }
    const AuthState& state() { return container->read(authNotifierProvider); }
    QString stateName() { return authStateName(state()); }
    QString token() { return container->read(authTokenProvider); }
    std::optional<QString> bootstrapToken() { return container->read(authBootstrapTokenProvider); }
    QString stored(const QString& key) const { return storedToken(key).value; }
    StoredToken storedToken(const QString& key) const
    {
        // A missing key decodes a default-constructed entry, so use hasStored() to tell absent
        // from empty.
        return ResilientSecureStorage::decodeEntry(secure->entries().value(key));
    }
    bool hasStored(const QString& key) const { return secure->entries().contains(key); }
    UserSessionRegistry& registry() { return *container->read(userSessionRegistryProvider); }

    // Builds the notifier and waits until its start-up has settled.
    bool settle()
    {
        AuthNotifier& n = notifier();
        // False after ten seconds without settling, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([&] { return n.startupFinished(); }, 10000);
    }

    // Writes straight to the in-memory store, which leaves the session hint in the preferences as
    // it was. Call it before the notifier is built.
    void storeTokens(const devservice::TokenPair& pair)
    {
        finish(secure->write(ResilientSecureStorage::accessTokenKey, pair.accessToken));
        finish(secure->write(ResilientSecureStorage::refreshTokenKey, pair.refreshToken));
    }

    // Declared before preferences, whose initializer already needs the directory's path.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<InMemorySecureStore> secure;
    // Declared last and so destroyed first, while the stores and the directory still exist.
    std::unique_ptr<ProviderContainer> container;
};

} // namespace ch::test
