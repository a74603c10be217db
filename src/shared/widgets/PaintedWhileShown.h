#pragma once

#include <QQuickPaintedItem>

namespace ch {

// A painted item that holds its picture only while it is shown. Qt Quick builds and keeps the
// picture of a painted item (an image as large as the item, its copy for the renderer and a
// painter) whether the item is visible or not, and a screen hides many such items until they
// are wanted (drop places shown only during a drag, the tile a drag carries). This one lets its
// picture go when it is hidden and paints afresh, in the same frame, when it is shown again.
class PaintedWhileShown : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit PaintedWhileShown(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
};

} // namespace ch
