/*
 * Keeps a set of channel ids in step with the gateway's events. The READY snapshot replaces the
 * whole set, and later start, end and cancel events add or remove single ids. The events arrive
 * through one subscription that is renewed when the gateway client changes. A change is made on a
 * copy of the set, which setState then publishes.
 */
#include "features/calls/OngoingCallsNotifier.h"

#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/DmListContract.h"

#include <QJsonArray>

namespace ch {

namespace detail {
std::unique_ptr<OngoingCallsNotifier> buildOngoingCalls(Ref& ref)
{
    return std::make_unique<OngoingCallsNotifier>(ref);
}
} // namespace detail

OngoingCallsNotifier::OngoingCallsNotifier(Ref& ref) : Notifier(QSet<QString>{}), ref_(ref)
{
    follow();
    ref.listen(qorGatewayClientProvider,
               [this](const std::shared_ptr<QorGatewayClient>*, const std::shared_ptr<QorGatewayClient>&) { follow(); });
    ref.onDispose([this] { gateway_.cancel(); });
}

void OngoingCallsNotifier::follow()
{
    // Cancelling first cuts off the replaced client before the new one is heard. Without a client
    // nothing is followed and the set keeps its last contents.
    gateway_.cancel();
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        gateway_ = client->events().listen([this](const GatewayEvent& e) { handleEvent(e); });
}

void OngoingCallsNotifier::drop(const QString& dmChannelId)
{
    // An id that was never entered, such as that of a one-to-one call, publishes no new state.
    if (!state().contains(dmChannelId))
        return;
    QSet<QString> next = state();
    next.remove(dmChannelId);
    setState(std::move(next));
}

void OngoingCallsNotifier::handleEvent(const GatewayEvent& event)
{
    std::visit(Overloaded{
                   [this](const ReadyEvent& e) {
                       const QJsonValue calls = e.data.value(QLatin1String("active_calls"));
                       // A snapshot without the array leaves the set alone, while an empty array
                       // goes on and clears it.
                       if (!calls.isArray())
                           return;
                       QSet<QString> next;
                       for (const QJsonValue& v : calls.toArray()) {
                           const QJsonObject call = v.toObject();
                           const QJsonValue id = call.value(QLatin1String("dm_channel_id"));
                           // toObject() yields an empty object for any other kind of value, so a
                           // malformed entry is skipped without spoiling the rest.
                           if (v.isObject() && call.value(QLatin1String("is_group")).toBool() && id.isString())
                               next.insert(id.toString());
                       }
                       setState(std::move(next));
                   },
                   [this](const CallStartedEvent& e) {
                       if (state().contains(e.dmChannelId))
                           return;
                       const DmChannel* known = ref_.read(sharedDmListProvider).find(e.dmChannelId);
                       // A channel the list does not know yet is let in, since nothing shows it to
                       // be one-to-one.
                       if (known && !known->isGroup())
                           return;
                       QSet<QString> next = state();
                       next.insert(e.dmChannelId);
                       setState(std::move(next));
                   },
                   [this](const CallEndedEvent& e) { drop(e.dmChannelId); },
                   [this](const CallCancelEvent& e) { drop(e.dmChannelId); },
                   [](const auto&) {},
               },
               event);
}

} // namespace ch
