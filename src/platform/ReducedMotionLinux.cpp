#include "platform/ReducedMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace ch {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant v)
{
    while (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// Hears the portal's SettingChanged signal.
class PortalListener : public QObject {
    Q_OBJECT
public:
    explicit PortalListener(ReducedMotion* motion) : QObject(motion), motion_(motion) {}

public slots:
    void settingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
    {
        const QVariant v = unwrap(value.variant());
        if (ns == kNamespace && key == kKey && v.typeId() == QMetaType::Bool)
            motion_->setPlatformValue(!v.toBool());
    }

private:
    ReducedMotion* motion_;
};

} // namespace

// Reads org.gnome.desktop.interface enable-animations through the desktop's settings portal and
// follows its changes. Without a session bus or a portal, nothing changes.
void ReducedMotion::startWatching()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* listener = new PortalListener(this);
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError())
            return;
        const QVariant value = unwrap(reply.value().variant());
        if (value.typeId() == QMetaType::Bool)
            setPlatformValue(!value.toBool());
    });
}

} // namespace ch

#include "ReducedMotionLinux.moc"
