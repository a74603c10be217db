/*
 * Converts the tray and menu structures to and from their D-Bus form, and images into the pixels
 * sent with them. D-Bus structures carry no field names, so each pair of operators must write and
 * read the same fields in the same order. Qt D-Bus finds these operators through
 * registerTrayDBusTypes, which has to run before such values travel as properties or arguments.
 */
#include "platform/tray/TrayDBusTypes.h"

#include <QDBusMetaType>
#include <QImage>
#include <QtEndian>

namespace ch {

// Format_ARGB32 keeps a pixel as one native 32-bit number, so its bytes must be put in network
// order. The pixel 0xFF102030 lies in little-endian memory as 30 20 10 FF and leaves here as FF 10
// 20 30. A null image gives a 0 by 0 pixmap without pixels.
TrayPixmap TrayPixmap::fromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Four bytes a pixel, so 16 by 16 takes 1024. The buffer may start uninitialized because the
    // loops below fill all of it, row after row without gaps.
    TrayPixmap out{argb.width(), argb.height(), QByteArray(qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized)};
    auto* target = reinterpret_cast<quint32*>(out.pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            *target++ = qToBigEndian(row[x]);
    }
    return out;
}

void registerTrayDBusTypes()
{
    // The static initializer runs once, even when several threads arrive together; later calls
    // find it done.
    static const bool registered = [] {
        qDBusRegisterMetaType<TrayPixmap>();
        qDBusRegisterMetaType<TrayPixmaps>();
        qDBusRegisterMetaType<TrayToolTip>();
        qDBusRegisterMetaType<MenuLayoutItem>();
        qDBusRegisterMetaType<MenuItemProperties>();
        qDBusRegisterMetaType<MenuItemPropertiesList>();
        qDBusRegisterMetaType<MenuItemRemovedProperties>();
        qDBusRegisterMetaType<MenuItemRemovedPropertiesList>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEventList>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusArgument& operator<<(QDBusArgument& arg, const TrayPixmap& value)
{
    arg.beginStructure();
    arg << value.width << value.height << value.pixels;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, TrayPixmap& value)
{
    arg.beginStructure();
    arg >> value.width >> value.height >> value.pixels;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const TrayToolTip& value)
{
    arg.beginStructure();
    arg << value.iconName << value.pixmaps << value.title << value.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, TrayToolTip& value)
{
    arg.beginStructure();
    arg >> value.iconName >> value.pixmaps >> value.title >> value.text;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayoutItem& value)
{
    arg.beginStructure();
    arg << value.id << value.properties;
    // The element type is named up front, so an item without children still writes a correctly
    // typed empty array. Variants are needed because a structure that contained itself directly
    // would have no finite signature.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const MenuLayoutItem& child : value.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayoutItem& value)
{
    arg.beginStructure();
    arg >> value.id >> value.properties;
    // The target may hold children from earlier use, and the loop only appends.
    value.children.clear();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        // The cast runs this same operator on the child, so the whole subtree is read depth first.
        value.children << qdbus_cast<MenuLayoutItem>(child.variant());
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemProperties& value)
{
    arg.beginStructure();
    arg << value.id << value.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemProperties& value)
{
    arg.beginStructure();
    arg >> value.id >> value.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemRemovedProperties& value)
{
    arg.beginStructure();
    arg << value.id << value.names;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemRemovedProperties& value)
{
    arg.beginStructure();
    arg >> value.id >> value.names;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& value)
{
    arg.beginStructure();
    arg << value.id << value.eventId << value.data << value.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& value)
{
    arg.beginStructure();
    arg >> value.id >> value.eventId >> value.data >> value.timestamp;
    arg.endStructure();
    return arg;
}

} // namespace ch
