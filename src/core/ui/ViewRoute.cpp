#include "core/ui/ViewRoute.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include "core/ui/ViewResult.h"

namespace ch {

namespace {

ViewResult* markedResult(QObject* object)
{
    static const char* const marker = "chRoute";
    for (QObject* current = object; current;) {
        if (auto* result = qobject_cast<ViewResult*>(current->property(marker).value<QObject*>()))
            return result;
        auto* item = qobject_cast<QQuickItem*>(current);
        current = item && item->parentItem() ? item->parentItem() : current->parent();
    }
    return nullptr;
}

} // namespace

ViewRouteAttached::ViewRouteAttached(QObject* attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
}

ViewResult* ViewRouteAttached::result() const
{
    return ViewRoute::resultFor(m_attachee);
}

bool ViewRouteAttached::close(const QVariant& value)
{
    ViewResult* route = result();
    if (!route || route->isDone())
        return false;
    route->close(value);
    return true;
}

ViewResult* ViewRoute::resultFor(QObject* object)
{
    if (auto* result = markedResult(object))
        return result;
    // Items of a popup declared inside the content are shown on the window's overlay, outside
    // the content's item tree; the objects of their QML file lead back into it.
    for (QQmlContext* context = qmlContext(object); context; context = context->parentContext()) {
        if (QObject* contextObject = context->contextObject(); contextObject && contextObject != object) {
            if (auto* result = markedResult(contextObject))
                return result;
        }
    }
    return nullptr;
}

} // namespace ch
