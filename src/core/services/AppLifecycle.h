#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>

#include <memory>

namespace ch {

// The application's lifecycle as background services see it: resumed (active), inactive, hidden
// or suspended. Follows the GUI application's state when there is one; tests call notify().
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    AppLifecycle();

    Qt::ApplicationState state() const { return state_; }
    void notify(Qt::ApplicationState state);

signals:
    void stateChanged(Qt::ApplicationState state);

private:
    Qt::ApplicationState state_ = Qt::ApplicationActive;
};

inline const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider{
    "appLifecycleProvider", [](Ref&) { return std::make_shared<AppLifecycle>(); }};

} // namespace ch
