/*
 * Mirrors Qt's application state and passes on its changes; without a QGuiApplication it stays
 * active until notify() is called, which stores before it emits.
 */
#include "core/services/AppLifecycle.h"

#include <QGuiApplication>

namespace ch {

AppLifecycle::AppLifecycle()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        state_ = QGuiApplication::applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::notify);
    }
}

void AppLifecycle::notify(Qt::ApplicationState state)
{
    state_ = state;
    emit stateChanged(state);
}

} // namespace ch
