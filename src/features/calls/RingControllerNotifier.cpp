/*
 * Feeds gateway events through a stream of its own into a ring controller and republishes the
 * controller's states. Because that stream stays the same when the gateway client changes, the
 * controller is built once and follow() merely swaps the source behind it. On disposal forwarding
 * stops first, and then the controller and the player are handed to a task that closes them in
 * that order.
 */
#include "features/calls/RingControllerNotifier.h"

#include "core/auth/AuthNotifier.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/websocket/GatewayProviders.h"
#include "features/calls/CallsLog.h"
#include "features/calls/DmCallNotifier.h"
#include "features/common/PresenceContract.h"

namespace ch {

namespace detail {
std::unique_ptr<RingControllerNotifier> buildRingController(Ref& ref)
{
    return std::make_unique<RingControllerNotifier>(ref);
}
} // namespace detail

RingControllerNotifier::RingControllerNotifier(Ref& ref)
    : Notifier(RingState::idle()), ref_(ref), player_(ref.read(ringtonePlayerFactoryProvider)())
{
    RingController::Hooks hooks;
    // The hooks are functions, so the ringtone, the status and the current call are looked up when
    // the controller asks, not fixed at construction.
    hooks.ringtone = [this] { return ref_.read(ringtoneChoiceProvider); };
    hooks.doNotDisturb = [this] {
        const std::optional<QString> me = ref_.read(currentUserIdProvider);
        // With nobody signed in the answer is false, so ringing is not held back.
        return me && ref_.read(sharedPresenceProvider).getPresence(*me) == UserStatus::dnd;
    };
    hooks.inCallFor = [this](const QString& dmChannelId) { return ref_.read(dmCallNotifierProvider).isActiveFor(dmChannelId); };
    controller_ = std::make_unique<RingController>(*player_, forward_, std::move(hooks));
    own(controller_->states().listen([this](const RingState& s) { setState(s); }));
    follow();
    ref.listen(qorGatewayClientProvider,
               [this](const std::shared_ptr<QorGatewayClient>*, const std::shared_ptr<QorGatewayClient>&) { follow(); });
    ref.onDispose([this] {
        gateway_.cancel();
        closed_ = true;
        // The controller and the player go with this notifier once both are quiet.
        [](std::unique_ptr<RingController> controller, std::unique_ptr<ClipPlayer> player) -> QCoro::Task<void> {
            // Both owners are parameters of a lambda without captures, so they live in the
            // coroutine's frame across the waits, even after the notifier is gone. The controller
            // was given this player by reference and therefore has to be finished before it.
            try {
                co_await controller->dispose();
                co_await player->dispose();
            } catch (const std::exception& e) {
                qCDebug(lcCalls) << "[ring] dispose:" << e.what();
            }
        }(std::move(controller_), std::move(player_));
    });
}

RingControllerNotifier::~RingControllerNotifier() = default;

void RingControllerNotifier::follow()
{
    gateway_.cancel();
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider)) {
        gateway_ = client->events().listen([this](const GatewayEvent& e) {
            if (!closed_)
                forward_.add(e);
        });
    }
}

QCoro::Task<void> RingControllerNotifier::answer()
{
    // Disposal moves the controller away, so an answer arriving after that does nothing.
    if (controller_) {
        controller_->stop();
        // The overlay goes at once, not with the controller's next delivery.
        setState(controller_->state());
    }
    co_return;
}

} // namespace ch
