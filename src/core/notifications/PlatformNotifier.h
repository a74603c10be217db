#pragma once

#include "core/state/Providers.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ch {

class LocalNotifications;

// A request to show one operating-system notification. `payload` is handed back when it is
// tapped and is the key of its notification id; `channelId` the channel it is posted on.
struct PlatformNotification {
    QString title;
    QString body;
    std::optional<QString> payload;
    QString channelId;
};

// A request to show a ringing call with an accept and a decline action.
struct PlatformCallNotification {
    QString dmChannelId;
    QString title;
    QString body;
    QString acceptLabel;
    QString declineLabel;
};

// Shows, shows as a call and withdraws operating-system notifications. Each operation returns at
// once; a failure is only logged ("[PlatformNotifier] show failed: " …), so callers never learn
// whether a notification appeared.
class PlatformNotifier {
public:
    virtual ~PlatformNotifier() = default;
    virtual void show(const PlatformNotification& notification) = 0;
    virtual void showCall(const PlatformCallNotification& notification) = 0;
    virtual void cancelCall(const QString& dmChannelId) = 0;
    virtual void dispose() = 0;
};

// The desktop notifier over the local notification facility (`facility` for tests).
std::shared_ptr<PlatformNotifier> createPlatformNotifier(LocalNotifications* facility = nullptr);

inline const Provider<std::shared_ptr<PlatformNotifier>> platformNotifierProvider{
    "platformNotifierProvider", [](Ref& ref) {
        std::shared_ptr<PlatformNotifier> notifier = createPlatformNotifier();
        ref.onDispose([notifier] { notifier->dispose(); });
        return notifier;
    }};

// The id of a notification: for a key, its hash reduced to a non-negative 31-bit number (equal
// keys, equal ids); without one, the next number of a process-wide counter.
int notificationIdFor(const std::optional<QString>& key);
// "messages_v" followed by the version.
QString currentMessageChannelId(int version);
// "incall:" followed by the channel id: the payload and key of a call notification.
QString callNotificationKey(const QString& dmChannelId);

// The one routine of the process that receives the payloads of tapped notifications and pressed
// actions; the notification service puts its router here.
void setNotificationTapHandler(std::function<void(const QString& payload)> handler);

// Starts the local notification facility without waiting for it (start-up); a failure is logged.
void initNotifications();
// The desktop asks for no permission to notify: completes at once.
QCoro::Task<void> requestNotificationPermission();
// The payload of the notification whose tap started the process: never one on the desktop.
QCoro::Task<std::optional<QString>> notificationLaunchPayload();

} // namespace ch
