/*
 * Gives each kind of notification event its name by its position in the variant.
 */
#include "core/notifications/AppNotificationEvent.h"

#include <array>

namespace ch {

QString notificationEventName(const AppNotificationEvent& event)
{
    // The order must match the variant's alternatives, because index() picks the entry: a
    // MentionNotification has index 1 and gets the second name.
    static const std::array<QString, std::variant_size_v<AppNotificationEvent>> names{
        QStringLiteral("NewMessageNotification"),   QStringLiteral("MentionNotification"),
        QStringLiteral("FriendRequestNotification"), QStringLiteral("FriendAcceptedNotification"),
        QStringLiteral("IncomingCallNotification"), QStringLiteral("CallStartedNotification"),
        QStringLiteral("CallDismissNotification")};
    return names[event.index()];
}

} // namespace ch
