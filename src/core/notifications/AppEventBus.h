#pragma once

#include "core/notifications/AppNotificationEvent.h"
#include "core/state/EventStream.h"

namespace ch {

// The one bus of the process between the features that notice news and the notification service.
// Delivery is asynchronous (after the emitter's current step, in emission order, once per
// listener) and nothing is kept: an event added while nobody listens is lost.
class AppEventBus {
public:
    // Created on first use and never replaced.
    static AppEventBus& instance();

    // Hands the event to every listener subscribed now; returns at once and never fails.
    void add(AppNotificationEvent event) { m_stream.add(std::move(event)); }
    EventStream<AppNotificationEvent>& stream() { return m_stream; }

private:
    AppEventBus() = default;
    EventStream<AppNotificationEvent> m_stream;
};

} // namespace ch
