#pragma once

// Finding items of a Qt Quick scene by object name, through the visual children: delegates of
// views and repeaters are not QObject children of what shows them.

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

} // namespace ch::test
