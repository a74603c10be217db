#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/router/Router.h"

namespace ch {

// Gives every page of an engine its router: the root RouterView sets it, pages read
// `Navigation.router` (its location and query, go(), pop()). One per QML engine.
class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ch::Router* router READ router WRITE setRouter NOTIFY routerChanged)
public:
    using QObject::QObject;

    Router* router() const { return m_router; }
    void setRouter(Router* router);

signals:
    void routerChanged();

private:
    QPointer<Router> m_router;
};

} // namespace ch
