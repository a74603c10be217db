/*
 * Shows and withdraws desktop notifications through the local facility and routes taps back to one
 * process-wide handler. Requests are translated into the facility's form, with ids computed from
 * keys, so no table of shown notifications is kept. Operations run as detached coroutines whose
 * exceptions end in the log.
 */
#include "core/notifications/PlatformNotifier.h"

#include "core/notifications/NotificationsLog.h"
#include "platform/notifications/LocalNotifications.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <atomic>

namespace ch {
namespace {

std::function<void(const QString&)>& tapHandler()
{
    // Created on first use and returned by reference, so the setter can replace the handler in
    // place.
    static std::function<void(const QString&)> handler;
    return handler;
}

void installTapForwarding(LocalNotifications& facility)
{
    // Looks the handler up at the time of the tap, so it may be set or replaced after this
    // installation. A tap with no handler set is dropped.
    facility.setTapHandler([](const QString& payload) {
        if (tapHandler())
            tapHandler()(payload);
    });
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

template <class Start>
QCoro::Task<void> logFailure(const char* what, Start start)
{
    // `start` is a by-value parameter and so lives in the coroutine frame, keeping its captured
    // request alive across the wait.
    try {
        co_await start();
    } catch (...) {
        qCDebug(lcNotifications).noquote()
            << QStringLiteral("[PlatformNotifier] %1 failed: ").arg(QLatin1String(what)) + errorText(std::current_exception());
    }
}

// Runs one platform operation in the background and logs its failure under `what`.
template <class Start>
void runLogged(const char* what, Start start)
{
    // Dropping the task does not cancel it: a QCoro coroutine runs on without its task object.
    [[maybe_unused]] auto task = logFailure(what, std::move(start));
}

// The desktop's notifier: notifications of the local facility, with our ids derived from keys.
class LocalNotifier final : public PlatformNotifier {
public:
    explicit LocalNotifier(LocalNotifications& facility) : m_facility(facility) { installTapForwarding(facility); }

    void show(const PlatformNotification& n) override
    {
        LocalNotificationRequest request{notificationIdFor(n.payload), n.title, n.body, n.channelId,
                                         n.payload.value_or(QString()), {}, false};
        // Captures the facility and a copy of the request instead of `this`, so the operation can
        // outlive the notifier. The facility itself is not owned and must live longer.
        runLogged("show", [f = &m_facility, request] { return f->show(request); });
    }

    void showCall(const PlatformCallNotification& n) override
    {
        // For channel "42", the notification and its accept action carry "incall:42", while
        // decline carries "declinecall:42".
        const QString key = callNotificationKey(n.dmChannelId);
        LocalNotificationRequest request{notificationIdFor(key), n.title, n.body, QStringLiteral("calls"), key,
                                         {{QStringLiteral("accept"), n.acceptLabel, key},
                                          {QStringLiteral("decline"), n.declineLabel,
                                           QStringLiteral("declinecall:") + n.dmChannelId}},
                                         true};
        runLogged("showCall", [f = &m_facility, request] { return f->show(request); });
    }

    void cancelCall(const QString& dmChannelId) override
    {
        // Derives the id from the same key as showCall(), which is how it finds the notification
        // to withdraw. Changing the key in one place only would leave calls on screen.
        const int id = notificationIdFor(callNotificationKey(dmChannelId));
        runLogged("cancelCall", [f = &m_facility, id] { return f->cancel(id); });
    }

    void dispose() override {}

private:
    LocalNotifications& m_facility;
};

} // namespace

std::shared_ptr<PlatformNotifier> createPlatformNotifier(LocalNotifications* facility)
{
    return std::make_shared<LocalNotifier>(facility ? *facility : LocalNotifications::instance());
}

int notificationIdFor(const std::optional<QString>& key)
{
    static std::atomic<int> counter{1};
    if (!key)
        return counter.fetch_add(1);
    const QByteArray digest = QCryptographicHash::hash(key->toUtf8(), QCryptographicHash::Sha1);
    // Takes the first four digest bytes as a big-endian number and clears the top bit, so
    // 0x80000001 becomes 1 and the id never turns negative.
    return int(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffffu);
}

QString currentMessageChannelId(int version)
{
    return QStringLiteral("messages_v%1").arg(version);
}

QString callNotificationKey(const QString& dmChannelId)
{
    return QStringLiteral("incall:") + dmChannelId;
}

void setNotificationTapHandler(std::function<void(const QString&)> handler)
{
    tapHandler() = std::move(handler);
}

void initNotifications()
{
    // Also done by the LocalNotifier constructor; doing it here lets taps be forwarded before any
    // notifier is created.
    installTapForwarding(LocalNotifications::instance());
    runLogged("initialise", [] { return LocalNotifications::instance().initialize(); });
}

QCoro::Task<void> requestNotificationPermission()
{
    co_return;
}

QCoro::Task<std::optional<QString>> notificationLaunchPayload()
{
    co_return std::nullopt;
}

} // namespace ch
