#pragma once

// One signed-in client as the app builds it, on its own fake media engine, with a sound service
// that only notes its plays: the voice tests run two or three of them against one local service.

#include "core/media/MediaEngineProvider.h"
#include "core/notifications/FakeClipPlayer.h"
#include "core/notifications/SoundService.h"
#include "core/servers/ServerState.h"
#include "core/websocket/GatewayProviders.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include <QTest>

#include <memory>
#include <vector>

namespace ch::test {

struct VoiceClient {
    static constexpr int waitMs = 10000;

    std::shared_ptr<FakeMediaEngine> engine = std::make_shared<FakeMediaEngine>();
    std::shared_ptr<PlayerLog> sounds = std::make_shared<PlayerLog>();
    std::unique_ptr<ClientHarness> harness;
    std::vector<Subscription> keep;

    VoiceClient(DevServiceFixture& service, const QString& email, const QString& password)
    {
        engine->identityFromToken = true;
        auto log = sounds;
        harness = std::make_unique<ClientHarness>(
            service, std::vector<Override>{
                         overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine)),
                         overrideWith(soundServiceProvider, [log](Ref&) {
                             return std::make_shared<SoundService>([log] { return std::make_unique<FakeClipPlayer>(log); });
                         }),
                     });
        QVERIFY(harness->signIn(email, password));
        keep.push_back(c().listen(voiceNotifierProvider, [](const auto*, const auto&) {}));
    }

    ProviderContainer& c() { return harness->c(); }
    VoiceNotifier& voice() { return c().read(voiceNotifierProvider.notifier()); }
    const VoiceChannelState& state() { return c().read(voiceNotifierProvider); }

    // Selects the server, loads its channels and waits for its gateway.
    void select(const QString& serverId)
    {
        QTRY_VERIFY_WITH_TIMEOUT(c().read(serverProvider).find(serverId), waitMs);
        c().read(serverProvider.notifier()).selectServer(serverId);
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(serverId)));
        QTRY_VERIFY_WITH_TIMEOUT(c().read(activeCsGatewayClientProvider)
                                     && c().read(activeCsGatewayClientProvider)->state() == GatewayConnectionState::connected,
                                 waitMs);
    }
};

} // namespace ch::test
