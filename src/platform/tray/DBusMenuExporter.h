#pragma once

#include "platform/tray/TrayDBusTypes.h"
#include "platform/tray/TrayIcon.h"

#include <QDBusContext>
#include <QHash>
#include <QObject>

#include <functional>

namespace ch {

// A flat menu exported as "com.canonical.dbusmenu" for the tray host to draw. The root is node 0;
// each keyed entry keeps its node id for the life of the exporter, so a click the host sends for
// an id it read before a rebuild still reaches the same entry (or none, when it is gone).
// Everything the host calls arrives on the UI thread.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    using ClickHandler = std::function<void(const QString& key)>;

    explicit DBusMenuExporter(ClickHandler onClick, QObject* parent = nullptr);

    void setEntries(const QList<TrayMenuEntry>& entries);
    uint revision() const { return revision_; }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, ch::MenuLayoutItem& layout);
    ch::MenuItemPropertiesList GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const ch::MenuEventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void ItemsPropertiesUpdated(const ch::MenuItemPropertiesList& updatedProps,
                                const ch::MenuItemRemovedPropertiesList& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    struct Node {
        int id = 0;
        TrayMenuEntry entry;
    };

    const Node* find(int id) const;
    QVariantMap propertiesOf(int id, const QStringList& names) const;
    // Answers the running call with an error.
    void fail(const QString& name, const QString& text);
    // Handles one event; false when the id names no node.
    bool handleEvent(int id, const QString& eventId);

    ClickHandler onClick_;
    QList<Node> nodes_;
    QHash<QString, int> idsByKey_;
    int nextId_ = 1;
    uint revision_ = 1;
};

} // namespace ch
