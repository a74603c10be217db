#pragma once

// One signed-in client per account against the local service, as the app assembles it: the REST
// client, the gateway clients of the user's servers with one selected, a cache database of its
// own, and the conversation notifiers opened on it.

#include "app/FeatureWiring.h"
#include "support/DevServiceFixture.h"
#include "support/EndContainer.h"
#include "support/FakeSession.h"
#include "support/TaskRunner.h"

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/AppDatabase.h"
#include "core/servers/ServerState.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"
#include "core/websocket/GatewayProviders.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/common/ConversationUnread.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ch::test {

class Client {
public:
    // `cacheFile` empty: a cache database of its own; given: that one, as a restarted client has.
    Client(DevServiceFixture& service, const QString& handle, const QString& serverId, QString cacheFile = {})
    {
        const devservice::User* user = service.world().userByHandle(handle);
        userId = user->userId;
        session = std::make_shared<FakeSession>();
        const QString global = service.globalUrl();
        if (cacheFile.isEmpty())
            cacheFile = dir.filePath(QStringLiteral("cache.sqlite"));
        this->cacheFile = cacheFile;
        auto holder = session;
        const devservice::TokenPair tokens = service.signIn(userId);
        // The suite's tests share one keyring: a token another test stored there must not
        // become this client's session. The client's own holds its pair, so that a view that
        // makes the sign-in notifier (permission checks do) finds the session signed in, as the
        // app's is, instead of signing out and taking the gateways down with the token.
        auto keyring = std::make_shared<InMemorySecureStore>();
        finish(keyring->write(ResilientSecureStorage::accessTokenKey, tokens.accessToken));
        finish(keyring->write(ResilientSecureStorage::refreshTokenKey, tokens.refreshToken));
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
            overrideWithValue(globalGatewayAddressProvider, DevServiceFixture::gatewayUrl(global).toString()),
            overrideWithValue(appDatabasePathProvider, cacheFile),
            overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(keyring)),
            overrideWithValue(currentUserIdProvider, std::optional<QString>(userId)),
            // No sign-in flow here: the session above is the whole of it.
            overrideWithValue(currentUserProvider, std::optional<User>()),
            overrideWith(apiClientProvider,
                         [global, holder](Ref& ref) -> std::shared_ptr<ApiClient> {
                             ProviderContainer* c = &ref.container();
                             auto api = std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, global);
                             holder->bare = api->bareGlobalClient().get();
                             return api;
                         }),
        }));
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        csUrl = service.service().csUrl(serverId);
        container->read(selectedCsUrlProvider.notifier()).select(csUrl);
        container->read(serverProvider.notifier()).setServers({Server::fromJson(QJsonObject{
            {QStringLiteral("server_id"), serverId}, {QStringLiteral("name"), serverId}, {QStringLiteral("cs_url"), csUrl}})});
        container->read(serverProvider.notifier()).selectServer(serverId);
        container->read(authTokenProvider.notifier()).set(tokens.accessToken);
    }
    ~Client()
    {
        // A token refresh the gateways started runs on the container's client: it lands first.
        if (!QTest::qWaitFor([&] { return session->refreshesInFlight == 0; }, 10000))
            qWarning() << "a token refresh is still running";
        keep.clear();
        endContainer(container);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Waits until both gateways are connected and subscribes the channel, as the channel list would.
    bool connect(const QString& channelId, const QString& dmChannelId)
    {
        const bool up = QTest::qWaitFor([&] {
            auto cs = container->read(activeCsGatewayClientProvider);
            auto qor = container->read(qorGatewayClientProvider);
            return cs && qor && cs->state() == GatewayConnectionState::connected && cs->sessionId()
                && qor->state() == GatewayConnectionState::connected && qor->sessionId();
        }, 10000);
        if (!up) {
            auto cs = container->read(activeCsGatewayClientProvider);
            auto qor = container->read(qorGatewayClientProvider);
            qWarning() << "not connected:" << csUrl << (cs ? int(cs->state()) : -1) << (qor ? int(qor->state()) : -1);
            return false;
        }
        container->read(activeCsGatewayClientProvider)->subscribe(channelId, std::nullopt);
        container->read(qorGatewayClientProvider)->dmSubscribe(dmChannelId);
        QTest::qWait(100);  // the SUBSCRIBE frames reach the service
        return true;
    }

    // The conversation on screen in the active window (its messages are acknowledged), or none.
    void onScreen(const std::optional<ConversationRef>& ref)
    {
        container->read(activeConversationProvider.notifier()).set(ref);
    }

    // Opens the conversation and keeps it open while the subscription lives.
    ConversationNotifier& open(const ConversationRef& ref)
    {
        keep.push_back(container->listen(conversationProvider(ref), [](const auto*, const auto&) {}));
        return container->read(conversationProvider(ref).notifier());
    }
    void closeAll() { keep.clear(); }

    const ConversationState& state(const ConversationRef& ref) { return container->read(conversationProvider(ref)); }

    QTemporaryDir dir;
    QString cacheFile;
    QString userId;
    QString csUrl;
    std::shared_ptr<FakeSession> session;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> keep;
};

// The ids of the messages in order.
inline QStringList idsOf(const QList<Message>& messages)
{
    QStringList out;
    for (const Message& m : messages)
        out.append(m.messageId());
    return out;
}

inline QStringList contentsOf(const QList<Message>& messages)
{
    QStringList out;
    for (const Message& m : messages)
        out.append(m.content());
    return out;
}

} // namespace ch::test
