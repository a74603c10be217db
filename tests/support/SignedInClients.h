#pragma once

// The local service with clients signed in to it, for tests that start where a user has just
// signed in: each account on a client of its own (so two accounts are two devices), its server
// list loaded, a server selected, and the providers the test watches kept alive. Destroyed in
// the order the app tears down: subscriptions, then clients, then the service.

#include "support/ClientHarness.h"

#include "core/servers/ServerState.h"

#include <QTest>

#include <memory>
#include <vector>

namespace ch::test {

class SignedInClients {
public:
    static constexpr int waitMs = 10000;

    explicit SignedInClients(DevServiceFixture::Seed seed = DevServiceFixture::Seed::Communities)
        : m_service(std::make_unique<DevServiceFixture>(seed))
    {
    }
    ~SignedInClients()
    {
        kept.clear();
        while (!clients.empty())
            clients.pop_back();
        m_service.reset();
    }
    SignedInClients(const SignedInClients&) = delete;
    SignedInClients& operator=(const SignedInClients&) = delete;

    // A new client, not signed in yet (as the app starts); it lives as long as the fixture.
    ClientHarness& addClient(std::vector<Override> extra = {})
    {
        clients.push_back(std::make_unique<ClientHarness>(*m_service, std::move(extra)));
        return *clients.back();
    }
    // Signs an account of the demo world in on the client ("handle@corvidhall.test" with the
    // password "handle-password"); false when the sign-in fails.
    static bool signInAs(ClientHarness& client, const QString& handle)
    {
        return client.signIn(handle + QStringLiteral("@corvidhall.test"), handle + QStringLiteral("-password"));
    }
    // The account signed in on a new client; null when the sign-in fails.
    ClientHarness* signIn(const QString& handle = QStringLiteral("demo"), std::vector<Override> extra = {})
    {
        ClientHarness& client = addClient(std::move(extra));
        return signInAs(client, handle) ? &client : nullptr;
    }

    // Waits for the client's server list: `count` servers, or any when `count` is negative.
    static bool serversLoaded(ClientHarness& client, int count = -1)
    {
        return QTest::qWaitFor([&] {
            const auto& servers = client.c().read(serverProvider).servers;
            return count < 0 ? !servers.isEmpty() : servers.size() == count;
        }, waitMs);
    }

    // Selects a server of the world by its name on the client.
    void select(ClientHarness& client, const QString& serverName)
    {
        client.c().read(serverProvider.notifier()).selectServer(m_service->serverNamed(serverName).serverId);
    }

    // Keeps the provider alive on the client (as a screen watching it would) until the end.
    template<typename P>
    void keep(ClientHarness& client, const P& provider)
    {
        kept.push_back(client.c().listen(provider, [](const auto*, const auto&) {}));
    }
    void keep(Subscription subscription) { kept.push_back(std::move(subscription)); }

    DevServiceFixture& service() { return *m_service; }

private:
    std::unique_ptr<DevServiceFixture> m_service;
    std::vector<std::unique_ptr<ClientHarness>> clients;
    std::vector<Subscription> kept;
};

} // namespace ch::test
