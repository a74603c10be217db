/*
 * Connects direct-message calls with the rest of the program in two steps. installDmCalls only
 * registers provider overrides, so it has to run before those providers are first read;
 * linkDmCalls then fills in the notification hooks and builds the call notifiers.
 */
#include "features/calls/CallLinks.h"

#include "core/notifications/NotificationHooks.h"
#include "features/calls/CallsLog.h"
#include "features/calls/DmCallNotifier.h"
#include "features/calls/OngoingCallsNotifier.h"
#include "features/calls/RingControllerNotifier.h"
#include "features/common/VoiceContract.h"

namespace ch {

void installDmCalls(ProviderContainer& container)
{
    container.addOverride(overrideWith(endDmCallForServerVoiceProvider, [](Ref& ref) -> std::function<void()> {
        // Read, not watched: the callback needs the notifier itself and need not be rebuilt when
        // the call state changes.
        DmCallNotifier* calls = &ref.read(dmCallNotifierProvider.notifier());
        return [calls] { runCallTask(calls->endForServerVoice(), "DmCallNotifier.endForServerVoice"); };
    }));
    container.addOverride(overrideWith(dmCallSessionViewProvider, [](Ref& ref) -> std::optional<VoiceSessionView> {
        // Watched, so the view is computed again with each change of the call state; an idle phase
        // means no session.
        const DmCallState& s = ref.watch(dmCallNotifierProvider);
        if (s.phase == DmCallPhase::idle)
            return std::nullopt;
        VoiceSessionView view;
        view.kind = VoiceSessionKind::dm;
        view.connecting = s.phase == DmCallPhase::connecting;
        view.calling = s.phase == DmCallPhase::calling;
        view.selfMuted = s.selfMuted;
        view.selfDeafened = s.selfDeafened;
        view.cameraOn = s.cameraOn;
        view.screensharing = s.screensharing;
        return view;
    }));
}

std::vector<Subscription> linkDmCalls(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    // A copy is changed and set back as a whole, which keeps the hooks not assigned here. The new
    // ones hold a pointer to the container, so it must outlive them.
    NotificationHooks hooks = container.read(notificationHooksProvider);
    hooks.joinCall = [c](const QString& dmChannelId, bool isGroup) {
        // The inner lambda captures nothing and takes the id by value, because a coroutine keeps
        // its parameters but not the closure it was called on.
        runCallTask(
            [](DmCallNotifier& calls, QString id, bool group) -> QCoro::Task<void> { co_await calls.joinCall(id, group); }(
                c->read(dmCallNotifierProvider.notifier()), dmChannelId, isGroup),
            "DmCallNotifier.joinCall");
    };
    hooks.answerRinging = [c]() -> QCoro::Task<void> { return c->read(ringControllerProvider.notifier()).answer(); };
    container.read(notificationHooksProvider.notifier()).set(std::move(hooks));

    // Built now, so that they follow the gateway from the first event on; none of them is
    // disposed while unwatched.
    container.read(dmCallNotifierProvider.notifier());
    container.read(ringControllerProvider.notifier());
    container.read(ongoingCallsProvider.notifier());
    std::vector<Subscription> kept;
    return kept;
}

} // namespace ch
