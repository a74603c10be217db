#pragma once

#include "core/state/Providers.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace ch {

// What the notification service needs of features above core: the channel of the conversation on
// screen (the direct-message channel of a direct message, the channel of a server channel) and the
// direct-message call actions. The root services fill them in from the conversation and call
// features; each one left empty means: nothing is on screen, no call can be joined, nothing rings.
struct NotificationHooks {
    std::function<std::optional<QString>()> onScreenChannelId;
    // Starts joining the call of the channel (as a group call or one-to-one) without waiting.
    std::function<void(const QString& dmChannelId, bool isGroup)> joinCall;
    // Stops the ringing of an incoming call.
    std::function<QCoro::Task<void>()> answerRinging;
};

inline const StateProvider<NotificationHooks> notificationHooksProvider{"notificationHooksProvider",
                                                                        NotificationHooks{}};

} // namespace ch
