#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace ch {

// A failure of the operating system's notification facility (no service, a refused call).
class LocalNotificationError : public std::runtime_error {
public:
    explicit LocalNotificationError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// One button of a notification and the payload that pressing it hands back.
struct LocalNotificationAction {
    QString key;
    QString label;
    QString payload;
};

// What to show. `id` is the client's own number: showing an id again replaces that notification.
// Tapping the notification hands back `payload` (nothing when it is empty).
struct LocalNotificationRequest {
    int id = 0;
    QString title;
    QString body;
    QString channelId;
    QString payload;
    QList<LocalNotificationAction> actions;
    bool call = false;  // a ringing call: urgent, stays until withdrawn
};

// The operating system's local notifications: one facility per process. Every operation returns
// once the platform has answered and throws LocalNotificationError when it refused or is missing.
// A tap on a notification or one of its actions calls the tap handler with the payload, after the
// application window has been brought forward.
class LocalNotifications : public QObject {
    Q_OBJECT
public:
    using TapHandler = std::function<void(const QString& payload)>;

    // The facility of this platform (on Linux the freedesktop notification service on the session
    // bus), created on first use.
    static LocalNotifications& instance();

    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> show(LocalNotificationRequest request) = 0;
    virtual QCoro::Task<void> cancel(int id) = 0;

    void setTapHandler(TapHandler handler) { m_tapHandler = std::move(handler); }

protected:
    void deliverTap(const QString& payload);

private:
    TapHandler m_tapHandler;
};

} // namespace ch
