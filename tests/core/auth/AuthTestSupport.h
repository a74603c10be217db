#pragma once

// Shared by the session tests: a provider container wired to the local service the way the app
// wires it, with a preference file of its own and an in-memory secure store.

#include "core/api/ApiTestSupport.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ch::test {

inline const QString demoEmail = QStringLiteral("demo@corvidhall.test");
inline const QString demoPassword = QStringLiteral("demo-password");

namespace detail {
inline QCoro::Task<bool> completed(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}
} // namespace detail

// Runs a task without a value to its end: null, or the failure it threw.
inline std::exception_ptr finish(QCoro::Task<void> task)
{
    return runToEnd(detail::completed(std::move(task))).error;
}

class AuthHarness {
public:
    explicit AuthHarness(DevServiceFixture& service, std::vector<Override> extra = {})
        : preferences(std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.ini")))),
          secure(std::make_shared<InMemorySecureStore>())
    {
        const QString url = service.globalUrl();
        std::vector<Override> overrides{
            overrideWithValue(preferenceStoreProvider, preferences),
            overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(secure)),
            overrideWith(apiClientProvider, [url](Ref& ref) -> std::shared_ptr<ApiClient> {
                ProviderContainer* c = &ref.container();
                return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, url);
            }),
        };
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        container = std::make_unique<ProviderContainer>(overrides);
    }

    AuthNotifier& notifier() { return container->read(authNotifierProvider.notifier()); }
    const AuthState& state() { return container->read(authNotifierProvider); }
    QString stateName() { return authStateName(state()); }
    QString token() { return container->read(authTokenProvider); }
    std::optional<QString> bootstrapToken() { return container->read(authBootstrapTokenProvider); }
    QString stored(const QString& key) const { return secure->entries().value(key); }
    bool hasStored(const QString& key) const { return secure->entries().contains(key); }
    UserSessionRegistry& registry() { return *container->read(userSessionRegistryProvider); }

    // Builds the notifier and waits until its start-up has settled.
    bool settle()
    {
        AuthNotifier& n = notifier();
        return QTest::qWaitFor([&] { return n.startupFinished(); }, 10000);
    }

    void storeTokens(const devservice::TokenPair& pair)
    {
        finish(secure->write(ResilientSecureStorage::accessTokenKey, pair.accessToken));
        finish(secure->write(ResilientSecureStorage::refreshTokenKey, pair.refreshToken));
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<InMemorySecureStore> secure;
    std::unique_ptr<ProviderContainer> container;
};

// Every message of a scope, for the tests that check what reaches the log.
class LogCapture {
public:
    LogCapture()
    {
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (current())
                current()->lines.append(message);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QString all() const { return lines.join(u'\n'); }

    QStringList lines;

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace ch::test
