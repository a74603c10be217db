/*
 * Delivers each event through the base class inside a try block, so an exception thrown by a
 * handler ends here as a report with the receiver's class name and the event type, and delivery
 * returns false.
 */
#include "core/diagnostics/GuardedApplication.h"

#include "core/diagnostics/GuardedTask.h"

#include <QEvent>
#include <QMetaEnum>

namespace ch {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QGuiApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Taken before delivery: the handler may delete the receiver and then throw.
    const QMetaObject* receiverType = receiver ? receiver->metaObject() : nullptr;
    const int eventType = event ? int(event->type()) : -1;
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        QVariantMap context;
        if (receiverType)
            context.insert(QStringLiteral("receiver"), QString::fromLatin1(receiverType->className()));
        // valueToKey gives null for a number without an enum name, such as user event 1001 or the
        // -1 of a null event; the number itself is reported then.
        const char* eventName = QMetaEnum::fromType<QEvent::Type>().valueToKey(eventType);
        context.insert(QStringLiteral("event"),
                       eventName ? QString::fromLatin1(eventName) : QString::number(eventType));
        reportGuardedError(std::current_exception(), context);
        return false;
    }
}

} // namespace ch
