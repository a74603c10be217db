#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QImage;

namespace ch {

// The structures the tray speaks on the session bus, with their wire signatures.

// One icon size (iiay): width, height and the pixels as ARGB32 in network byte order.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;

    static TrayPixmap fromImage(const QImage& image);
};
using TrayPixmaps = QList<TrayPixmap>;

// The item's tooltip (sa(iiay)ss): icon name, icon pixmaps, title, body text.
struct TrayToolTip {
    QString iconName;
    TrayPixmaps pixmaps;
    QString title;
    QString text;
};

// A menu node with its properties and its children (ia{sv}av); each child travels as a variant.
struct MenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayoutItem> children;
};

// The properties of one menu node (ia{sv}).
struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

// The names of properties a node no longer has (ias).
struct MenuItemRemovedProperties {
    int id = 0;
    QStringList names;
};
using MenuItemRemovedPropertiesList = QList<MenuItemRemovedProperties>;

// One event of a group (isvu): node, event name, data, time stamp.
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

// Makes the types above known to Qt D-Bus; safe to call more than once.
void registerTrayDBusTypes();

QDBusArgument& operator<<(QDBusArgument& arg, const TrayPixmap& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, TrayPixmap& value);
QDBusArgument& operator<<(QDBusArgument& arg, const TrayToolTip& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, TrayToolTip& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayoutItem& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayoutItem& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemProperties& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemProperties& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemRemovedProperties& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemRemovedProperties& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& value);

} // namespace ch

Q_DECLARE_METATYPE(ch::TrayPixmap)
Q_DECLARE_METATYPE(ch::TrayToolTip)
Q_DECLARE_METATYPE(ch::MenuLayoutItem)
Q_DECLARE_METATYPE(ch::MenuItemProperties)
Q_DECLARE_METATYPE(ch::MenuItemRemovedProperties)
Q_DECLARE_METATYPE(ch::MenuEvent)
