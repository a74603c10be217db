/*
 * Lays out a block of runs as text, hands it to the scene graph and turns pointer and key input
 * into selection, copying and link taps. Changes to runs or font go through rebuild(), which makes
 * a new layout and ends in relayout(); a change of width needs relayout() alone, and a change of
 * colour or selection only a repaint. Until the component is complete, setters just store their
 * values and no layout exists, so the readers answer with empty values. Selection ends and user
 * reference places are positions in the current layout and mean nothing in another one.
 */
#include "shared/widgets/message_views/MessageTextItem.h"

#include "shared/widgets/message_views/EmojiImageCache.h"
#include "shared/widgets/message_views/MessageTextLayout.h"
#include "shared/widgets/message_views/MessageTextNodes.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

// The node type that holds laid-out text (see MessageTextNodes).
#include <QtQuick/private/qquicktextnode_p.h>

namespace ch {

MessageTextItem::MessageTextItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode() and nothing would be
    // drawn.
    setFlag(ItemHasContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(QCursor(Qt::IBeamCursor));
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
}

MessageTextItem::~MessageTextItem()
{
    // The cache is shared between items, so it must not go on holding this item's address once it
    // is gone.
    EmojiImageCache::instance().forget(this);
}

void MessageTextItem::setBlock(const QVariant& block)
{
    // An equal block is skipped unless it has runs, the item is complete and there is still no
    // layout; then it goes on to build one.
    const RenderedBlock next = block.value<RenderedBlock>();
    if (next == block_ && (text_ || next.runs.isEmpty() || !isComponentComplete()))
        return;
    block_ = next;
    rebuild();
    emit blockChanged();
}

void MessageTextItem::setRuns(const QList<TextRun>& runs)
{
    RenderedBlock next;
    next.runs = runs;
    setBlock(QVariant::fromValue(next));
}

void MessageTextItem::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(width, availableWidth_))
        return;
    availableWidth_ = width;
    relayout();
    update();
    emit availableWidthChanged();
}

void MessageTextItem::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    // The colour is passed in when the nodes are filled, so the layout stays as it is.
    update();
    emit colorChanged();
}

void MessageTextItem::setFontFamily(const QString& family)
{
    if (family == family_)
        return;
    family_ = family;
    rebuild();
    emit fontChanged();
}

void MessageTextItem::setFontPx(qreal px)
{
    if (qFuzzyCompare(px, fontPx_))
        return;
    fontPx_ = px;
    rebuild();
    emit fontChanged();
}

void MessageTextItem::setLineHeight(qreal lineHeight)
{
    if (qFuzzyCompare(lineHeight, lineHeight_))
        return;
    lineHeight_ = lineHeight;
    rebuild();
    emit fontChanged();
}

void MessageTextItem::setSelectable(bool selectable)
{
    if (selectable == selectable_)
        return;
    selectable_ = selectable;
    setAcceptHoverEvents(selectable);
    setAcceptedMouseButtons(selectable ? Qt::LeftButton : Qt::NoButton);
    if (selectable)
        setCursor(QCursor(Qt::IBeamCursor));
    else
        unsetCursor();
    select(-1, -1);
    emit selectableChanged();
}

void MessageTextItem::componentComplete()
{
    // The base call comes first: it marks the item complete, and rebuild() returns early until
    // then.
    QQuickItem::componentComplete();
    rebuild();
}

// The runs laid out afresh, once the item's properties are all set rather than for each of them.
void MessageTextItem::rebuild()
{
    if (!isComponentComplete())
        return;
    userRefPositions_.clear();
    // The old ends index the text of the previous layout and could point past the end of the new
    // one.
    selStart_ = selEnd_ = -1;
    // With no runs relayout() is not reached, so this branch resets the size and emits
    // layoutChanged itself; the repaint then drops the old node.
    if (block_.runs.isEmpty()) {
        text_.reset();
        setImplicitSize(0, 0);
        emit layoutChanged();
        update();
        return;
    }
    QFont base;
    if (!family_.isEmpty())
        base.setFamily(family_);
    // A font's pixel size must be above zero: 14.4 becomes 14, and 0.3 rounds to 0 and is raised
    // to 1.
    base.setPixelSize(qMax(1, qRound(fontPx_)));
    text_ = std::make_unique<MessageTextLayout>(block_.runs, base, lineHeight_, availableWidth_);
    // The image runs in order, of which the user references are some.
    int image = 0;
    // Turns each reference's run index into a text position by counting image runs. With the runs
    // text, emoji, avatar, name, a reference with runIndex 2 meets image == 1 and takes the second
    // entry of imagePositions().
    for (qsizetype i = 0; i < block_.runs.size(); ++i) {
        if (block_.runs[i].kind != TextRun::Kind::Image)
            continue;
        for (const RenderedUserRef& ref : block_.userRefs)
            if (ref.runIndex == int(i))
                userRefPositions_.append(text_->imagePositions().value(image));
        ++image;
    }
    relayout();
    update();
}

void MessageTextItem::relayout()
{
    if (!text_)
        return;
    // Zero or a negative width means no limit, passed on as -1.
    const qreal width = availableWidth_ > 0 ? availableWidth_ : -1;
    if (text_->width() != width)
        text_->setWidth(width);
    // Rounded up so that a fraction of a pixel is not cut off: a width of 100.2 gives 101.
    setImplicitSize(std::ceil(text_->idealWidth()), std::ceil(text_->size().height()));
    emit layoutChanged();
}

QRectF MessageTextItem::positionRect(int position) const
{
    return text_ ? text_->positionRect(position) : QRectF();
}

QVariantList MessageTextItem::userRefPlaces() const
{
    QVariantList out;
    for (int pos : userRefPositions_) {
        const QRectF at = positionRect(pos);
        // A reference without a place still gets an empty entry, so that indexes keep matching the
        // block's userRefs.
        if (at.height() <= 0)
            out.append(QVariant());
        else
            out.append(QVariantMap{{QStringLiteral("x"), at.x()}, {QStringLiteral("y"), at.y()},
                                   {QStringLiteral("height"), at.height()}});
    }
    return out;
}

int MessageTextItem::lineCount() const
{
    return text_ ? text_->lineCount() : 0;
}

qreal MessageTextItem::contentHeight() const
{
    return text_ ? text_->size().height() : 0;
}

QString MessageTextItem::linkAt(qreal x, qreal y) const
{
    return text_ ? text_->anchorAt(QPointF(x, y)) : QString();
}

int MessageTextItem::positionAt(qreal x, qreal y) const
{
    return text_ ? text_->hitTest(QPointF(x, y)) : -1;
}

void MessageTextItem::select(int start, int end)
{
    if (start == selStart_ && end == selEnd_)
        return;
    selStart_ = start;
    selEnd_ = end;
    update();
    emit selectionChanged();
}

QString MessageTextItem::selectedText() const
{
    // A selection dragged backwards has its start after its end, say 9 and 4; the smaller and
    // larger of the two give the range 4 to 9.
    if (!text_ || selStart_ < 0 || selEnd_ < 0 || selStart_ == selEnd_)
        return {};
    // Images copy as what they stand for (an emoji, ":name:").
    QString out = text_->copiedText(std::min(selStart_, selEnd_), std::max(selStart_, selEnd_));
    // Thin spaces are taken out of the copy, whichever run they came from.
    out.replace(QChar(0x2009), QString());
    return out;
}

void MessageTextItem::copySelection() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QString MessageTextItem::layoutText() const
{
    return text_ ? text_->text() : QString();
}

QSGNode* MessageTextItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // Returning null after deleting the old node leaves the item with nothing drawn. The cast
    // below holds because this method creates no other node type.
    if (!text_) {
        delete old;
        return nullptr;
    }
    auto* node = old ? static_cast<QQuickTextNode*>(old) : new QQuickTextNode(this);
    fillTextNode(node, this, *text_, {color_, QColor(0x7C, 0x4D, 0xFF), Qt::white, selStart_, selEnd_});
    return node;
}

void MessageTextItem::setHovered(const QString& link)
{
    if (link == hoveredLink_)
        return;
    hoveredLink_ = link;
    setCursor(QCursor(link.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor));
    emit hoveredLinkChanged();
}

void MessageTextItem::hoverMoveEvent(QHoverEvent* event)
{
    // Runs on each move, but setHovered() changes the cursor and signals only when the link
    // differs.
    setHovered(linkAt(event->position().x(), event->position().y()));
    event->ignore();
}

void MessageTextItem::hoverLeaveEvent(QHoverEvent* event)
{
    setHovered({});
    event->ignore();
}

void MessageTextItem::mousePressEvent(QMouseEvent* event)
{
    // The press point is kept as the fixed end of a possible drag. Accepting the press is what
    // makes the later move and release events come here.
    pressAt_ = event->position();
    dragging_ = false;
    select(-1, -1);
    event->accept();
}

void MessageTextItem::mouseMoveEvent(QMouseEvent* event)
{
    // Movement under 4 pixels, across plus down, still counts as a tap: (2, 1) is ignored, (2, 2)
    // starts a drag. Once dragging, smaller distances count too, so the selection can shrink back.
    if (!dragging_ && (event->position() - pressAt_).manhattanLength() < 4)
        return;
    if (!dragging_) {
        dragging_ = true;
        // Keeps a flickable around the text from taking over the drag.
        setKeepMouseGrab(true);
    }
    select(positionAt(pressAt_.x(), pressAt_.y()), positionAt(event->position().x(), event->position().y()));
}

void MessageTextItem::mouseReleaseEvent(QMouseEvent* event)
{
    setKeepMouseGrab(false);
    // A drag ends by taking focus, so that the copy shortcut reaches keyPressEvent(), and never
    // opens the link it ends on.
    if (dragging_) {
        dragging_ = false;
        forceActiveFocus(Qt::MouseFocusReason);
        return;
    }
    const QString link = linkAt(event->position().x(), event->position().y());
    if (!link.isEmpty())
        emit linkActivated(link);
}

void MessageTextItem::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected the shortcut goes to the base class, leaving the clipboard as it was
    // and the key free for a parent item.
    if (event->matches(QKeySequence::Copy) && !selectedText().isEmpty()) {
        copySelection();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

} // namespace ch

