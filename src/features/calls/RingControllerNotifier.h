#pragma once

#include "core/calls/RingController.h"
#include "core/state/ProviderContainer.h"

#include <functional>
#include <memory>

namespace ch {

// The ringing of the client: the ring controller over the events of the current global gateway
// client, with the ringtone chosen in the notification settings, silent while the own status is
// do-not-disturb, and quiet for the direct message whose call the user is in.
class RingControllerNotifier final : public Notifier<RingState> {
    Q_OBJECT
public:
    explicit RingControllerNotifier(Ref& ref);
    ~RingControllerNotifier() override;

    // Stops the ringing, whatever the user did about it (accept or decline).
    QCoro::Task<void> answer();

private:
    void follow();

    Ref& ref_;
    std::unique_ptr<ClipPlayer> player_;
    EventStream<GatewayEvent> forward_;
    std::unique_ptr<RingController> controller_;
    Subscription gateway_;
    bool closed_ = false;
};

// Makes the ringtone's player; tests put a player of their own here.
inline const Provider<std::function<std::unique_ptr<ClipPlayer>()>> ringtonePlayerFactoryProvider{
    "ringtonePlayerFactoryProvider", [](Ref&) { return std::function<std::unique_ptr<ClipPlayer>()>(&createPlatformMediaPlayer); }};

namespace detail {
std::unique_ptr<RingControllerNotifier> buildRingController(Ref& ref);
}

// Lives as long as the container.
inline const NotifierProvider<RingControllerNotifier> ringControllerProvider{"ringControllerProvider",
                                                                             &detail::buildRingController};

} // namespace ch
