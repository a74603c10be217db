#pragma once

#include <QGuiApplication>

namespace ch {

// The client's application object. Every exception that escapes a slot or an event handler
// during event delivery is caught here and reported through the guarded zone (level "fatal");
// the event is treated as unhandled and the event loop goes on.
class GuardedApplication : public QGuiApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ch
