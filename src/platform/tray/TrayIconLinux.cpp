// The tray on Linux desktops: a StatusNotifierItem registered with the desktop's
// StatusNotifierWatcher, its menu exported over the session bus for the tray host to draw. The
// item has a bus connection of its own, so its name and object paths belong to it alone.
#include "platform/tray/DBusMenuExporter.h"
#include "platform/tray/StatusNotifierItem.h"
#include "platform/tray/TrayIcon.h"

#include <QCoreApplication>
#include <QCoroDBusPendingReply>
#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPointer>

#include <atomic>
#include <stdexcept>

namespace ch {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

QString errorText(const QDBusError& error)
{
    return error.name() + QStringLiteral(": ") + error.message();
}

// Availability passes through three stages: the objects are exported on the bus (exported_), the
// watcher has accepted the item (registered_), and a tray host is there to draw it (available_).
// The first happens once in show(); the other two are worked out again whenever the watcher comes
// back.
class StatusNotifierTray final : public TrayIcon {
    Q_OBJECT
public:
    // The counter gives each tray its own connection name, such as corvidhall-tray-1 and
    // corvidhall-tray-2; connectToBus would hand out the existing connection for a name already in
    // use. Members are initialized in declaration order, so index_ must stay ahead of
    // connectionName_, and that ahead of bus_.
    StatusNotifierTray()
        : index_(++instances_),
          connectionName_(QStringLiteral("corvidhall-tray-%1").arg(index_)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)),
          item_([this] { emit activated(); }),
          menu_([this](const QString& key) { emit menuItemClicked(key); })
    {
        item_.setTitle(QGuiApplication::applicationDisplayName());
    }

    ~StatusNotifierTray() override
    {
        // The objects leave the bus while item_ and menu_ still exist, since members are destroyed
        // after this body.
        if (exported_) {
            bus_.unregisterObject(StatusNotifierItem::kPath);
            bus_.unregisterObject(StatusNotifierItem::kMenuPath);
            // The connection's own name belongs to the bus and cannot be released, so only a name
            // that was requested is given back.
            if (!serviceName_.isEmpty() && serviceName_ != bus_.baseService())
                bus_.unregisterService(serviceName_);
        }
        QDBusConnection::disconnectFromBus(connectionName_);
    }

    void setIconFile(const QString& path) override
    {
        QImageReader reader(path);
        TrayPixmaps pixmaps;
        // The reader starts at the first image, so it reads before it jumps. An image that fails
        // to decode is skipped and the other sizes are kept.
        do {
            const QImage image = reader.read();
            if (!image.isNull())
                pixmaps << TrayPixmap::fromImage(image);
        } while (reader.jumpToNextImage());
        // Thrown before setIcon, so a bad file leaves the previous icon in place.
        if (pixmaps.isEmpty())
            throw std::runtime_error("cannot read the tray icon " + path.toStdString() + ": "
                                     + reader.errorString().toStdString());
        item_.setIcon(pixmaps);
    }

    void setToolTip(const QString& text) override { item_.setToolTipText(text); }

    void setMenu(const QList<TrayMenuEntry>& entries) override { menu_.setEntries(entries); }

    bool isAvailable() const override { return available_; }

    void show() override
    {
        if (exported_)
            return;
        if (!bus_.isConnected()) {
            setAvailable(false, QStringLiteral("no session bus: ") + errorText(bus_.lastError()));
            return;
        }
        constexpr auto flags = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                               | QDBusConnection::ExportAllProperties;
        if (!bus_.registerObject(StatusNotifierItem::kPath, &item_, flags)
            || !bus_.registerObject(StatusNotifierItem::kMenuPath, &menu_, flags)) {
            setAvailable(false, QStringLiteral("cannot export the tray item: ") + errorText(bus_.lastError()));
            return;
        }
        // Set only when both objects are on the bus; from then on show() does nothing.
        exported_ = true;
        // The conventional name; the connection's own name serves when that cannot be had.
        serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(index_);
        if (!bus_.registerService(serviceName_))
            serviceName_ = bus_.baseService();

        // The watcher comes and goes with the desktop's tray host (its NameOwnerChanged).
        watcher_ = new QDBusServiceWatcher(kWatcherService, bus_,
                                           QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                           this);
        // Covers a watcher that starts later or restarts, which knows nothing of an earlier
        // registration.
        connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerWithWatcher(); });
        connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            // Makes answers still under way from the old watcher stale, so they cannot mark the
            // icon available again.
            ++generation_;
            registered_ = false;
            setAvailable(false, QStringLiteral("the tray host went away"));
        });
        // This form of connect finds the slot by its name at run time, so onHostRegistered must
        // remain a declared slot.
        bus_.connect(kWatcherService, kWatcherPath, kWatcherInterface, QStringLiteral("StatusNotifierHostRegistered"),
                     this, SLOT(onHostRegistered()));
        // Comes last, so a watcher or host that appears during the call is already being listened
        // for.
        registerWithWatcher();
    }

private slots:
    void onHostRegistered()
    {
        // A host that appears before the item is accepted is not lost: the registration goes on to
        // ask the watcher whether it has one.
        if (registered_)
            setAvailable(true, {});
    }

private:
    void setAvailable(bool available, const QString& reason)
    {
        // available_ starts out false, so reported_ lets a first "unavailable" through. After that
        // only a change is announced; a new reason for the same state is not.
        if (available == available_ && reported_)
            return;
        available_ = available;
        reported_ = true;
        emit availableChanged(available, reason);
    }

    // Registers the item; an answer to an earlier attempt that arrives after the watcher
    // changed is dropped.
    QCoro::Task<void> registerWithWatcherTask()
    {
        // If attempt 1 is waiting when the watcher goes away (2) and returns (3), its answer finds
        // 1 against 3 and stops.
        const quint64 generation = ++generation_;
        // The tray can be destroyed while the coroutine is suspended. The pointer lives in the
        // coroutine's own frame, and must be tested before generation_, which is a member of the
        // tray.
        QPointer<StatusNotifierTray> self(this);
        QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherInterface,
                                                           QStringLiteral("RegisterStatusNotifierItem"));
        call << serviceName_;
        QDBusPendingReply<> registered = bus_.asyncCall(call);
        co_await registered;
        if (!self || generation != generation_)
            co_return;
        if (registered.isError()) {
            registered_ = false;
            setAvailable(false, QStringLiteral("no StatusNotifierWatcher on the session bus (") + errorText(registered.error()) + u')');
            co_return;
        }
        // Set before the second wait, so that a host signal arriving meanwhile already counts.
        registered_ = true;
        QDBusMessage ask = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask << kWatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
        QDBusPendingReply<QDBusVariant> host = bus_.asyncCall(ask);
        co_await host;
        if (!self || generation != generation_)
            co_return;
        // A watcher that cannot say whether a host is there is taken at its word that one is.
        if (host.isError() || host.value().variant().toBool())
            setAvailable(true, {});
        else
            setAvailable(false, QStringLiteral("the StatusNotifierWatcher has no tray host"));
    }

    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    void registerWithWatcher() { registerWithWatcherTask(); }

    static inline std::atomic<int> instances_{0};

    const int index_;
    QString connectionName_;
    QDBusConnection bus_;
    StatusNotifierItem item_;
    DBusMenuExporter menu_;
    QDBusServiceWatcher* watcher_ = nullptr;
    QString serviceName_;
    quint64 generation_ = 0;
    bool exported_ = false;
    bool registered_ = false;
    bool available_ = false;
    bool reported_ = false;
};

} // namespace

std::unique_ptr<TrayIcon> createTrayIcon()
{
    return std::make_unique<StatusNotifierTray>();
}

} // namespace ch

#include "TrayIconLinux.moc"
