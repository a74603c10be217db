#pragma once

// Finding items of a Qt Quick scene by object name, through the visual children: delegates of
// views and repeaters are not QObject children of what shows them.

#include <QList>
#include <QStringList>
#include <QQuickItem>
#include <QString>

namespace ch::test {

inline QQuickItem* findQuickItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findQuickItem(child, name))
            return found;
    return nullptr;
}

// Every visible item of the name below `root` (not `root` itself), in tree order.
inline QList<QQuickItem*> visibleQuickItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    if (!root)
        return out;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            out.append(child);
        out.append(visibleQuickItems(child, name));
    }
    return out;
}

// The first of them, or null.
inline QQuickItem* findVisibleQuickItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = findVisibleQuickItem(child, name))
            return found;
    }
    return nullptr;
}

// The scene point at the centre of an item, where a click on it lands.
inline QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The texts of the visible text items below `root` (not `root` itself), in tree order.
inline QStringList visibleTexts(QQuickItem* root)
{
    QStringList out;
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText"))
            out.append(child->property("text").toString());
        out += visibleTexts(child);
    }
    return out;
}

// The texts that the window's open popups show (a tooltip among them), in tree order.
inline QStringList popupTexts(QQuickItem* windowContent)
{
    QStringList out;
    for (QQuickItem* child : windowContent->childItems())
        if (child->inherits("QQuickOverlay") && child->isVisible()) {
            if (child->inherits("QQuickText"))
                out.append(child->property("text").toString());
            out += visibleTexts(child);
        }
    return out;
}

} // namespace ch::test
