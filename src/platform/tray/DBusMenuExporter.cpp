/*
 * Serves a flat tray menu over D-Bus in the com.canonical.dbusmenu form. setEntries gives the
 * entries numeric ids, raises the revision and announces the change; the tray host then reads the
 * menu through the layout and property calls, which build their maps in propertiesOf. Clicks come
 * back by id through handleEvent, which queues the click handler with the entry's key. Id 0 stands
 * for the root, which has no node of its own.
 */
#include "platform/tray/DBusMenuExporter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>

namespace ch {

namespace {

const QString kUnknownId = QStringLiteral("com.canonical.dbusmenu.UnknownId");

QVariantMap filtered(const QVariantMap& all, const QStringList& names)
{
    // An empty list of names asks for all properties; names that are not present are skipped
    // without an error.
    if (names.isEmpty())
        return all;
    QVariantMap out;
    for (const QString& name : names) {
        const auto it = all.constFind(name);
        if (it != all.constEnd())
            out.insert(name, *it);
    }
    return out;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(ClickHandler onClick, QObject* parent)
    : QObject(parent), onClick_(std::move(onClick))
{
    registerTrayDBusTypes();
}

void DBusMenuExporter::setEntries(const QList<TrayMenuEntry>& entries)
{
    QList<Node> next;
    // Separators carry no key; they take fresh ids on each rebuild.
    for (const TrayMenuEntry& entry : entries) {
        int id = 0;
        if (entry.isSeparator()) {
            id = nextId_++;
        } else {
            // A key keeps its id across rebuilds, even after being absent for a while, so a click
            // based on an older layout still reaches the same entry. With nextId_ at 5, a known
            // key of id 2, a separator and a new key get 2, 5 and 6.
            auto it = idsByKey_.find(entry.key);
            if (it == idsByKey_.end())
                it = idsByKey_.insert(entry.key, nextId_++);
            id = *it;
        }
        next << Node{id, entry};
    }
    nodes_ = std::move(next);
    // Raised before the signal, so the announced number matches what GetLayout returns. The 0
    // names the root: the whole menu is to be read again.
    ++revision_;
    emit LayoutUpdated(revision_, 0);
}

// The pointer goes into nodes_ and holds only until the next setEntries.
const DBusMenuExporter::Node* DBusMenuExporter::find(int id) const
{
    for (const Node& node : nodes_) {
        if (node.id == id)
            return &node;
    }
    return nullptr;
}

QVariantMap DBusMenuExporter::propertiesOf(int id, const QStringList& names) const
{
    // An unknown id gives an empty map, so callers that must tell it from an item lacking the
    // named properties ask find() as well.
    QVariantMap all;
    if (id == 0) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (const Node* node = find(id)) {
        if (node->entry.isSeparator()) {
            all.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            all.insert(QStringLiteral("type"), QStringLiteral("standard"));
            all.insert(QStringLiteral("label"), node->entry.label);
            all.insert(QStringLiteral("enabled"), node->entry.enabled);
        }
        all.insert(QStringLiteral("visible"), true);
    }
    return filtered(all, names);
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, MenuLayoutItem& layout)
{
    if (parentId != 0 && !find(parentId)) {
        fail(kUnknownId, QStringLiteral("no menu item %1").arg(parentId));
        return revision_;
    }
    layout = MenuLayoutItem{parentId, propertiesOf(parentId, propertyNames), {}};
    // The menu is flat: only the root has children, and a depth of 0 asks for none.
    if (parentId == 0 && recursionDepth != 0) {
        // Any depth but 0, such as 1 or -1, gives this same single level.
        for (const Node& node : nodes_)
            layout.children << MenuLayoutItem{node.id, propertiesOf(node.id, propertyNames), {}};
    }
    return revision_;
}

MenuItemPropertiesList DBusMenuExporter::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
{
    MenuItemPropertiesList out;
    for (int id : ids) {
        // Unknown ids are left out of the answer and do not fail the call.
        if (id == 0 || find(id))
            out << MenuItemProperties{id, propertiesOf(id, propertyNames)};
    }
    return out;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name)
{
    const QVariantMap properties = propertiesOf(id, {name});
    // The id is checked first, so a missing item is not reported as a missing property. Asking for
    // the "label" of a separator gives UnknownProperty.
    if (id != 0 && !find(id))
        fail(kUnknownId, QStringLiteral("no menu item %1").arg(id));
    else if (!properties.contains(name))
        fail(QStringLiteral("com.canonical.dbusmenu.UnknownProperty"), name);
    return QDBusVariant(properties.value(name));
}

void DBusMenuExporter::fail(const QString& name, const QString& text)
{
    // An error reply takes the place of the method's return value on the bus. A direct call from
    // C++ has no message to answer and just gets the return value.
    if (calledFromDBus())
        sendErrorReply(name, text);
}

// The result says whether the id exists, not whether anything was done: hovering over an entry or
// clicking a disabled one also gives true.
bool DBusMenuExporter::handleEvent(int id, const QString& eventId)
{
    const Node* node = find(id);
    if (id != 0 && !node)
        return false;
    // Unknown ids have already returned, so a null node here is the root. The enabled check also
    // stops a click sent before the host saw the entry disabled.
    if (!node || eventId != QLatin1String("clicked") || node->entry.isSeparator() || !node->entry.enabled)
        return true;
    // Acted on after this call has been answered: the action may end the process.
    QMetaObject::invokeMethod(this, [this, key = node->entry.key] {
        // The key was captured by value, since setEntries may replace the nodes before this queued
        // call runs.
        if (onClick_)
            onClick_(key);
    }, Qt::QueuedConnection);
    return true;
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp)
{
    Q_UNUSED(data);
    Q_UNUSED(timestamp);
    if (!handleEvent(id, eventId))
        fail(kUnknownId, QStringLiteral("no menu item %1").arg(id));
}

QList<int> DBusMenuExporter::EventGroup(const MenuEventList& events)
{
    QList<int> errors;
    for (const MenuEvent& event : events) {
        if (!handleEvent(event.id, event.eventId))
            errors << event.id;
    }
    // The call fails only if every event named an unknown id. One unknown among three is returned
    // in the list; three of three give the error. An empty group is no error.
    if (!events.isEmpty() && errors.size() == events.size())
        fail(kUnknownId, QStringLiteral("no menu item of the group exists"));
    return errors;
}

bool DBusMenuExporter::AboutToShow(int id)
{
    Q_UNUSED(id);
    // The menu is always current: every change already announced a new layout.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    for (int id : ids) {
        if (id != 0 && !find(id))
            idErrors << id;
    }
    // The returned list names menus that need a refresh and stays empty, as in AboutToShow;
    // unknown ids go out through idErrors.
    return {};
}

} // namespace ch
