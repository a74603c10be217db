#pragma once

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QSet>
#include <QString>

namespace ch {

// The group direct messages with a call running, from the READY snapshot's "active_calls" and
// the later call events of the current global gateway client. A call started in a direct
// message the list knows as one-to-one is not one of them: its "join" would join as a group.
class OngoingCallsNotifier final : public Notifier<QSet<QString>> {
    Q_OBJECT
public:
    explicit OngoingCallsNotifier(Ref& ref);

    void handleEvent(const GatewayEvent& event);

private:
    void follow();
    void drop(const QString& dmChannelId);

    Ref& ref_;
    Subscription gateway_;
};

namespace detail {
std::unique_ptr<OngoingCallsNotifier> buildOngoingCalls(Ref& ref);
}

// Lives as long as the container.
inline const NotifierProvider<OngoingCallsNotifier> ongoingCallsProvider{"ongoingCallsProvider", &detail::buildOngoingCalls};

} // namespace ch
