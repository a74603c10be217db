/*
 * Watches an engine for QQuickToolTip children and gives them their own bubble and label. One
 * instance per engine sits among the engine's direct children, where install() and style() look it
 * up, and it filters the engine's events. When such a tool tip is added, eventFilter() passes it
 * to style(), which others can also call directly. style() runs "apply" of the look object that
 * look() makes on first use, then builds the two items from that object's component properties.
 */
#include "core/theme/ToolTipTheming.h"

#include "core/theme/ThemeLog.h"

#include <QChildEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace ch {

ToolTipTheming::ToolTipTheming(QQmlEngine* engine)
    : QObject(engine)
    , engine_(engine)
{
    setObjectName(QStringLiteral("toolTipTheming"));
}

void ToolTipTheming::install(QQmlEngine* engine)
{
    // The instance being a direct child of the engine is what marks the engine as done; a second
    // filter would style the shared tool tip twice.
    if (!engine || engine->findChild<ToolTipTheming*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    engine->installEventFilter(new ToolTipTheming(engine));
}

bool ToolTipTheming::style(QObject* tip, bool shared)
{
    QQmlEngine* engine = tip ? qmlEngine(tip) : nullptr;
    auto* theming = engine ? engine->findChild<ToolTipTheming*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // An engine without a watcher gets one here. A null tip gives a null engine, which install()
    // ignores, so the call ends with false.
    if (!theming) {
        install(engine);
        theming = engine ? engine->findChild<ToolTipTheming*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    QObject* look = theming ? theming->look() : nullptr;
    if (!look || !QMetaObject::invokeMethod(look, "apply", Q_ARG(QVariant, QVariant::fromValue(tip)), Q_ARG(QVariant, shared)))
        return false;
    // Made here rather than in QML, so that the tool tip owns them as a QObject parent from the start.
    auto make = [&](const char* name, const QVariantMap& properties) -> QQuickItem* {
        auto* component = look->property(name).value<QQmlComponent*>();
        QObject* object = component ? component->createWithInitialProperties(properties, qmlContext(look)) : nullptr;
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            delete object;
            return nullptr;
        }
        item->setParent(tip);
        return item;
    };
    QQuickItem* bubble = make("bubble", {});
    QQuickItem* label = make("label", {{QStringLiteral("tip"), QVariant::fromValue(tip)}});
    if (!bubble || !label)
        return false;
    tip->setProperty("background", QVariant::fromValue(bubble));
    tip->setProperty("contentItem", QVariant::fromValue(label));
    return true;
}

QObject* ToolTipTheming::look()
{
    if (!look_) {
        QQmlComponent component(engine_, QUrl(QStringLiteral("qrc:/CorvidHall/Theme/ToolTipLook.qml")));
        look_ = component.create();
        if (!look_) {
            qCWarning(lcTheme).noquote() << "[theme] cannot make the tool tip look:" << component.errorString();
            return nullptr;
        }
        // The look goes away with the watcher. After a failed creation look_ stays null, so the
        // next call tries again.
        look_->setParent(this);
    }
    return look_;
}

bool ToolTipTheming::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == engine_ && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child && child->inherits("QQuickToolTip"))
            style(child, true);
    }
    // The event is only observed; returning true would keep it from the engine.
    return false;
}

} // namespace ch
