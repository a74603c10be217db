// Local notifications on Linux: the freedesktop notification service (org.freedesktop.Notifications)
// on the session bus.
#include "platform/notifications/LocalNotifications.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>

namespace ch {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// What the service handed back for one of our notifications.
struct Shown {
    // 0 tells Notify that there is nothing to replace, so a default-made Shown stands for "not
    // shown yet".
    uint serverId = 0;
    QString owner;  // the unique bus name of the service that showed it
    QString payload;
    QList<LocalNotificationAction> actions;
};

// Requests name a notification by our id, the service's signals by its own, so two maps are kept
// in step: show() fills both and forget() clears both. QDBusContext lets the slots read who sent a
// signal.
class FreedesktopNotifications final : public LocalNotifications, protected QDBusContext {
    Q_OBJECT
public:
    QCoro::Task<void> initialize() override
    {
        // Nothing is awaited between this check and setting the flag, so overlapping callers
        // cannot subscribe twice. A missing bus leaves the flag false, and the next call tries
        // again.
        if (m_connected)
            co_return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            throw LocalNotificationError(QStringLiteral("no session bus"));
        // Only the owner of the service name reaches these (and each is checked again below).
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onClosed(uint, uint)));
        m_connected = true;
    }

    QCoro::Task<void> show(LocalNotificationRequest request) override
    {
        co_await initialize();
        QStringList actions;
        // Actions are a flat list of key and label pairs; "default" is the key reported for a
        // click on the notification itself. Payload "p" with one button (k, L) gives "default",
        // "", "k", "L". Without a payload there is nothing to hand back, so the pair is left out.
        if (!request.payload.isEmpty())
            actions << QStringLiteral("default") << QString();
        for (const LocalNotificationAction& action : request.actions)
            actions << action.key << action.label;
        QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("corvidhall")},
                          {QStringLiteral("category"), request.call ? QStringLiteral("call.incoming")
                                                                    : QStringLiteral("im.received")}};
        if (request.call) {
            // The specification wants a byte here, and a plain int would go out as another D-Bus
            // type. 2 is critical urgency; "resident" keeps the notification after one of its
            // buttons is pressed.
            hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
            hints.insert(QStringLiteral("resident"), true);
        }
        // If our id 7 was shown as the service's 42, showing 7 again sends 42 and replaces it. An
        // unknown id yields 0 and a new notification.
        const uint replaces = m_shown.value(request.id).serverId;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        // The D-Bus signature follows from the C++ types streamed here, so their types and order
        // matter. An expiry of 0 means never, -1 leaves it to the service.
        call << QCoreApplication::applicationName() << replaces << QString() << request.title << request.body
             << actions << hints << (request.call ? 0 : -1);
        QDBusPendingReply<uint> reply = QDBusConnection::sessionBus().asyncCall(call);
        co_await reply;
        if (reply.isError())
            throw LocalNotificationError(reply.error().name() + QStringLiteral(": ") + reply.error().message());
        // The reply's sender is the unique bus name of the service, which the signal handlers
        // compare with later.
        Shown shown{reply.value(), reply.reply().service(), request.payload, request.actions};
        m_serverIds.insert(shown.serverId, request.id);
        m_shown.insert(request.id, shown);
    }

    QCoro::Task<void> cancel(int id) override
    {
        co_await initialize();
        const auto it = m_shown.constFind(id);
        if (it == m_shown.constEnd())
            throw LocalNotificationError(QStringLiteral("no notification %1 is shown").arg(id));
        // Copied first, because forget() removes the entry the iterator points to.
        const uint serverId = it->serverId;
        // Forgotten before the call goes out, so a button pressed while the answer is awaited is
        // ignored, and the closing signal finds nothing left to remove.
        forget(serverId);
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << serverId;
        QDBusPendingReply<> reply = QDBusConnection::sessionBus().asyncCall(call);
        co_await reply;
        if (reply.isError())
            throw LocalNotificationError(reply.error().name() + QStringLiteral(": ") + reply.error().message());
    }

private slots:
    void onActionInvoked(uint serverId, const QString& actionKey)
    {
        // Anyone on the bus can send a signal that looks like the service's: only the service
        // that showed this notification of ours may press its buttons.
        const auto known = m_serverIds.constFind(serverId);
        if (known == m_serverIds.constEnd())
            return;
        const Shown shown = m_shown.value(*known);
        if (!calledFromDBus() || message().service() != shown.owner)
            return;
        QString payload;
        if (actionKey == QLatin1String("default")) {
            payload = shown.payload;
        } else {
            // An unknown key leaves the payload empty and ends at the check below, without raising
            // the window.
            for (const LocalNotificationAction& action : shown.actions) {
                if (action.key == actionKey)
                    payload = action.payload;
            }
        }
        if (payload.isEmpty())
            return;
        bringWindowForward();
        deliverTap(payload);
    }

    // The reason for closing is not used: however it was closed, the notification can no longer be
    // replaced or tapped.
    void onClosed(uint serverId, uint)
    {
        const auto known = m_serverIds.constFind(serverId);
        if (known != m_serverIds.constEnd() && calledFromDBus() && message().service() == m_shown.value(*known).owner)
            forget(serverId);
    }

private:
    void forget(uint serverId)
    {
        // The reverse entry supplies our id, so it is erased last.
        if (const auto it = m_serverIds.constFind(serverId); it != m_serverIds.constEnd()) {
            m_shown.remove(*it);
            m_serverIds.erase(it);
        }
    }

    static void bringWindowForward()
    {
        // A plain QCoreApplication has no windows to raise.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            // testFlag needs all the bits of Qt::Popup; tool windows and tooltips carry them too
            // and are passed over. The first window left is the one raised.
            if (window->transientParent() || window->flags().testFlag(Qt::Popup))
                continue;
            // Only a minimized or hidden window is restored; a maximized one keeps its size.
            if (window->visibility() == QWindow::Minimized || !window->isVisible())
                window->showNormal();
            window->raise();
            window->requestActivate();
            return;
        }
    }

    bool m_connected = false;
    QHash<int, Shown> m_shown;       // by our id
    QHash<uint, int> m_serverIds;    // the service's id to ours
};

} // namespace

LocalNotifications& LocalNotifications::instance()
{
    // Never deleted, so no destructor runs during static destruction, after the application object
    // is gone.
    static auto* facility = new FreedesktopNotifications;
    return *facility;
}

void LocalNotifications::deliverTap(const QString& payload)
{
    // Without a handler the tap is dropped, not kept for one set later.
    if (m_tapHandler)
        m_tapHandler(payload);
}

} // namespace ch

#include "LocalNotificationsLinux.moc"
