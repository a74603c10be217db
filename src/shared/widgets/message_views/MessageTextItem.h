#pragma once

#include "shared/widgets/message_views/MessageHtml.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ch {

class MessageTextLayout;

// One text block of a message, laid out and drawn by one item: the runs of the renderer shaped
// with Qt's text layout (kept per width until the runs or the width change), inline emoji
// pictures from the shared emoji image cache, and the pointer work a reader expects: links and
// spoilers take taps and show the hand, a drag selects text and Ctrl+C (or copySelection())
// copies it. User references are not drawn here: `userRefPlaces` says where their room is.
// The text wraps at `availableWidth` and the item takes the size of what it laid out (its
// implicit size).
// Runs of text alone are laid out with Qt's text layout directly; only a block with inline images
// needs a text document (see MessageTextLayout).
// The text goes into the scene graph as glyph nodes over the window's shared glyph caches, the
// boxes of code, chips, spoilers and the selection as rectangles and the emoji as images of
// shared textures: nothing is painted into a picture of its own and uploaded per item. The
// nodes are made anew only when the layout, the selection, the colours or a picture change.
class MessageTextItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The block as MessageViews.render gives it (its "runs").
    Q_PROPERTY(QVariant block READ block WRITE setBlock NOTIFY blockChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontChanged)
    Q_PROPERTY(qreal fontPx READ fontPx WRITE setFontPx NOTIFY fontChanged)
    // Lines are this many times their height apart.
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY fontChanged)
    // False: the text takes no pointer (no selection, links or hand), so what holds it (a
    // sideways flickable) gets the drags.
    Q_PROPERTY(bool selectable READ selectable WRITE setSelectable NOTIFY selectableChanged)
    Q_PROPERTY(QString hoveredLink READ hoveredLink NOTIFY hoveredLinkChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    // [{x, y, height}] of each user reference's room, in the order of the block's userRefs.
    Q_PROPERTY(QVariantList userRefPlaces READ userRefPlaces NOTIFY layoutChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)
    // The height of the laid-out lines as they are (the implicit height rounds it up).
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY layoutChanged)

public:
    explicit MessageTextItem(QQuickItem* parent = nullptr);
    ~MessageTextItem() override;

    QVariant block() const { return QVariant::fromValue(block_); }
    void setBlock(const QVariant& block);
    void setRuns(const QList<TextRun>& runs);
    qreal availableWidth() const { return availableWidth_; }
    void setAvailableWidth(qreal width);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QString fontFamily() const { return family_; }
    void setFontFamily(const QString& family);
    qreal fontPx() const { return fontPx_; }
    void setFontPx(qreal px);
    qreal lineHeight() const { return lineHeight_; }
    void setLineHeight(qreal lineHeight);
    bool selectable() const { return selectable_; }
    void setSelectable(bool selectable);
    QString hoveredLink() const { return hoveredLink_; }
    QString selectedText() const;
    QVariantList userRefPlaces() const;
    int lineCount() const;
    qreal contentHeight() const;

    // The link (or "spoiler:<n>") at a point of the item, "" when none.
    Q_INVOKABLE QString linkAt(qreal x, qreal y) const;
    // The text position (in the laid-out text, images count one) nearest a point.
    Q_INVOKABLE int positionAt(qreal x, qreal y) const;
    // The place of a text position: x, the top and the height of its line (null when none).
    Q_INVOKABLE QRectF positionRect(int position) const;
    Q_INVOKABLE void select(int start, int end);
    Q_INVOKABLE void clearSelection() { select(-1, -1); }
    Q_INVOKABLE void copySelection() const;
    // The laid-out text: runs joined, each image as U+FFFC.
    Q_INVOKABLE QString layoutText() const;

signals:
    void blockChanged();
    void availableWidthChanged();
    void colorChanged();
    void fontChanged();
    void selectableChanged();
    void hoveredLinkChanged();
    void selectionChanged();
    void layoutChanged();
    void linkActivated(const QString& link);

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void relayout();
    void setHovered(const QString& link);

    RenderedBlock block_;
    QColor color_{0xDC, 0xDD, 0xDE};
    QString family_;
    qreal fontPx_ = 14;
    qreal lineHeight_ = 1.15;
    bool selectable_ = true;
    std::unique_ptr<MessageTextLayout> text_;
    QList<int> userRefPositions_;
    QString hoveredLink_;
    int selStart_ = -1;
    int selEnd_ = -1;
    QPointF pressAt_;
    bool dragging_ = false;
    qreal availableWidth_ = -1;
};

} // namespace ch
