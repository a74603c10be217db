#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "core/ui/ViewResult.h"

namespace ch {

// Lets the content of a view opened through the view routines close it with a value:
//   Button { text: qsTr("OK"); onClicked: ViewRoute.close(true) }
class ViewRouteAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ViewRouteAttached(QObject* attachee);

    // The result of the enclosing view, or null outside one.
    Q_INVOKABLE ch::ViewResult* result() const;
    // Closes the enclosing view with `value`; false outside a view.
    Q_INVOKABLE bool close(const QVariant& value = {});

private:
    QObject* m_attachee;
};

class ViewRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ViewRoute is only available as an attached object")
    QML_ATTACHED(ch::ViewRouteAttached)
public:
    static ViewRouteAttached* qmlAttachedProperties(QObject* object) { return new ViewRouteAttached(object); }

    // The result of the view that shows `object`, or null. Views mark the item that holds
    // their content with a `chRoute` property.
    static ViewResult* resultFor(QObject* object);
};

} // namespace ch
