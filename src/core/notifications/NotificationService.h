#pragma once

#include "core/notifications/AppNotificationEvent.h"
#include "core/state/Providers.h"

#include <QList>
#include <QString>

namespace ch {

struct NotificationSettings;

// The one consumer of the app event bus. For every event it decides, from the notification
// settings and mute lists, whether the window is in the foreground and which conversation is on
// screen, between a snack bar (foreground), an operating-system notification (background), the
// message sound and nothing; and it turns the payload of a tapped notification into navigation
// or a call action. Every decision reads the current state when the event arrives.
class NotificationService {
public:
    explicit NotificationService(Ref& ref);
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // Cancels the bus subscription.
    void dispose();

    // What a tapped notification's payload does: "dm:<id>", "call:<id>", "incall:<id>",
    // "declinecall:<id>", "ch:<id>", "friends"; anything else does nothing.
    void routePayload(const QString& payload);

    // The body of a message notification: up to 80 characters, or the first 80 followed by "…".
    static QString shortenedBody(const QString& body);

    // How long a mention waits for the server message it stands for.
    static constexpr qint64 mentionPairingMs = 1000;

private:
    void handle(const AppNotificationEvent& event);
    // Shows the event as the settings, the window and the screen say.
    void present(const AppNotificationEvent& event);
    // Whether a mention heard just now is this server message (it is then used up): a message
    // that mentions the user notifies once, as the mention.
    bool takeMention(const NewMessageNotification& message);
    void handleIncomingCall(const IncomingCallNotification& event);
    bool isForeground();

    struct Mentioned {
        QString channelId;
        QString body;
        qint64 atMs = 0;
    };

    Ref& m_ref;
    Subscription m_subscription;
    QList<Mentioned> m_mentioned;
};

inline const Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    "notificationServiceProvider", [](Ref& ref) {
        auto service = std::make_shared<NotificationService>(ref);
        ref.onDispose([service] { service->dispose(); });
        return service;
    }};

} // namespace ch
