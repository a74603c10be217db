#include "app/RootServices.h"

#include "core/api/real/RealAttachmentApi.h"
#include "core/auth/UserSession.h"
#include "core/database/AppDatabase.h"
#include "core/notifications/BackgroundService.h"
#include "core/notifications/NotificationHooks.h"
#include "core/notifications/NotificationService.h"
#include "core/notifications/SoundService.h"
#include "core/services/BatteryReports.h"
#include "core/services/ErrorReportSender.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/AttachmentUploads.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/common/ConversationUnread.h"
#include "features/dms/DmListNotifier.h"
#include "features/friends/FriendNotifier.h"
#include "features/mentions/MentionsNotifier.h"
#include "features/mentions/SelfHeldRolesNotifier.h"
#include "features/presence/PresenceNotifier.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/overlay/GameOverlayBinding.h"
#include "app/SoundboardVoiceLink.h"
#include "features/calls/CallLinks.h"

namespace ch {
namespace {

// Listening keeps a provider built and rebuilds it as soon as what it watches changes.
template <class P>
Subscription keep(ProviderContainer& container, const P& provider)
{
    return container.listen(provider, [](const auto*, const auto&) {});
}

} // namespace

std::vector<Subscription> startRootServices(ProviderContainer& container)
{
    const std::shared_ptr<UserSessionRegistry> registry = container.read(userSessionRegistryProvider);
    ProviderContainer* c = &container;
    registry->setCacheClearer([c] { return clearCacheDatabase(*c); });
    // Signed download addresses must not pass to the next user.
    registry->registerPerUserProvider(100, QStringLiteral("attachmentUrlCache"),
                                      [](ProviderContainer&) { RealAttachmentApi::clearUrlCache(); });
    // The open conversations, the one on screen, the unread counts and the pending uploads.
    registry->registerPerUserProvider(40, QStringLiteral("conversations"), [](ProviderContainer& pc) {
        pc.invalidate(activeConversationProvider);
        pc.invalidate(conversationProvider);
        pc.invalidate(unreadCountsProvider);
        pc.invalidate(attachmentUploadProvider);
    });
    // The inbox, the held roles and their updates belong to the user who signed out.
    registry->registerPerUserProvider(42, QStringLiteral("mentions"), [](ProviderContainer& pc) {
        pc.invalidate(mentionsProvider);
        pc.invalidate(selfHeldRolesProvider);
        pc.invalidate(ownRoleUpdatesProvider);
    });
    registry->addGatewayDisconnector([c] {
        c->read(qorGatewayClientProvider)->disconnect();
        if (const CsGatewayClientsPtr clients = c->read(csGatewayClientsProvider)) {
            for (const auto& entry : clients->entries)
                entry.second->disconnect();
        }
    });

    // The notification service asks which conversation is on screen (the chat screens set it
    // only while they are visible in a shown window), so that it pops no snack bar over it.
    NotificationHooks hooks = container.read(notificationHooksProvider);
    hooks.onScreenChannelId = [c]() -> std::optional<QString> {
        if (const std::optional<ConversationRef>& active = c->read(activeConversationProvider))
            return conversationIdOf(*active);
        return std::nullopt;
    };
    container.read(notificationHooksProvider.notifier()).set(std::move(hooks));

    std::vector<Subscription> kept;
    kept.push_back(keep(container, errorReportSenderProvider));
    kept.push_back(keep(container, batteryReportSenderProvider));
    kept.push_back(keep(container, qorGatewayClientProvider));
    kept.push_back(keep(container, csGatewayClientsProvider));
    kept.push_back(keep(container, soundServiceProvider));
    kept.push_back(keep(container, notificationServiceProvider));
    kept.push_back(keep(container, backgroundServiceControllerProvider));
    // Rosters are collected from the first gateway session on, also while no roster is shown.
    kept.push_back(keep(container, voicePresenceProvider));
    kept.push_back(keep(container, voiceNotifierProvider));
    // The speaker overlay follows server voice for the whole run.
    kept.push_back(keep(container, gameOverlayBindingProvider));
    // The people stores follow the global gateway for the whole session; they also put the
    // notifications of direct messages, calls and friend requests on the app event bus.
    kept.push_back(keep(container, dmListProvider));
    kept.push_back(keep(container, friendProvider));
    kept.push_back(keep(container, presenceNotifierProvider));
    // The mentions inbox follows every gateway for the whole session and keeps the rail's count.
    kept.push_back(keep(container, mentionsProvider));
    for (Subscription& s : linkSoundboardToVoice(container))
        kept.push_back(std::move(s));
    // The call controller, the ringing and the ongoing calls, and the call notification's actions.
    for (Subscription& s : linkDmCalls(container))
        kept.push_back(std::move(s));
    return kept;
}

} // namespace ch
