#include "shared/widgets/message_views/MessageTextItem.h"

#include "shared/widgets/message_views/EmojiImageCache.h"
#include "shared/widgets/message_views/MessageTextNodes.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextObjectInterface>

// The node type that holds laid-out text (see MessageTextNodes).
#include <QtQuick/private/qquicktextnode_p.h>

namespace ch {

// The inline images of a text keep their room in the layout; what shows in it is drawn into the
// scene graph (fillTextNode), never painted.
class InlineImages : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        return {format.doubleProperty(ImageWidth), format.doubleProperty(ImageHeight)};
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

// The laid-out text.
class MessageTextItem::Document : public QTextDocument {
public:
    Document()
    {
        setDocumentMargin(0);
        setUndoRedoEnabled(false);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setDefaultTextOption(option);
        documentLayout()->registerHandler(kInlineImageObject, &images_);
    }

private:
    InlineImages images_;
};

MessageTextItem::MessageTextItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(QCursor(Qt::IBeamCursor));
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
}

MessageTextItem::~MessageTextItem()
{
    EmojiImageCache::instance().forget(this);
}

void MessageTextItem::setBlock(const QVariant& block)
{
    const RenderedBlock next = block.value<RenderedBlock>();
    if (next == block_ && (doc_ || next.runs.isEmpty() || !isComponentComplete()))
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

void MessageTextItem::componentComplete()
{
    QQuickItem::componentComplete();
    rebuild();
}

// The runs into a fresh document: each run one insertion with its own format, laid out once at
// the end. Made once the item's properties are all set, not for each of them.
void MessageTextItem::rebuild()
{
    if (!isComponentComplete())
        return;
    userRefPositions_.clear();
    selStart_ = selEnd_ = -1;
    if (block_.runs.isEmpty()) {
        doc_.reset();
        setImplicitSize(0, 0);
        emit layoutChanged();
        update();
        return;
    }
    doc_ = std::make_unique<Document>();
    QFont base;
    if (!family_.isEmpty())
        base.setFamily(family_);
    base.setPixelSize(qMax(1, qRound(fontPx_)));
    doc_->setDefaultFont(base);
    doc_->setTextWidth(availableWidth_ > 0 ? availableWidth_ : -1);

    QTextCursor cursor(doc_.get());
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat;
    blockFormat.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(blockFormat);
    QList<int> refRuns;
    for (const RenderedUserRef& ref : block_.userRefs)
        refRuns.append(ref.runIndex);

    for (qsizetype i = 0; i < block_.runs.size(); ++i) {
        const TextRun& run = block_.runs[i];
        QTextCharFormat format;
        if (run.pixelSize > 0)
            format.setProperty(QTextFormat::FontPixelSize, qMax(1, qRound(run.pixelSize)));
        if (run.weight != 400)
            format.setFontWeight(run.weight);
        if (run.italic)
            format.setFontItalic(true);
        if (run.underline)
            format.setFontUnderline(true);
        if (run.strike)
            format.setFontStrikeOut(true);
        if (run.monospace)
            format.setFontFamilies({QStringLiteral("monospace")});
        if (run.color != 0)
            format.setForeground(QColor::fromRgba(run.color));
        if (run.background != 0)
            format.setBackground(QColor::fromRgba(run.background));
        if (!run.href.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(run.href);
        }
        if (run.kind == TextRun::Kind::Image) {
            if (refRuns.contains(int(i)))
                userRefPositions_.append(cursor.position());
            format.setObjectType(kInlineImageObject);
            format.setProperty(ImageSource, run.image);
            format.setProperty(ImageWidth, double(run.side));
            format.setProperty(ImageHeight, double(run.height > 0 ? run.height : run.side));
            format.setProperty(ImageCopied, run.text);
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        } else {
            cursor.insertText(run.text, format);
        }
    }
    cursor.endEditBlock();
    relayout();
    update();
}

void MessageTextItem::relayout()
{
    if (!doc_)
        return;
    // Setting the width lays the whole text out again, even at the width it has.
    const qreal width = availableWidth_ > 0 ? availableWidth_ : -1;
    if (doc_->textWidth() != width)
        doc_->setTextWidth(width);
    setImplicitSize(std::ceil(doc_->idealWidth()), std::ceil(doc_->size().height()));
    emit layoutChanged();
}

QRectF MessageTextItem::positionRect(int position) const
{
    if (!doc_)
        return {};
    const QTextBlock block = doc_->findBlock(position);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    if (!line.isValid())
        return {};
    return {line.cursorToX(position - block.position()), layout->position().y() + line.y(), 0, line.height()};
}

QVariantList MessageTextItem::userRefPlaces() const
{
    QVariantList out;
    for (int pos : userRefPositions_) {
        const QRectF at = positionRect(pos);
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
    if (!doc_)
        return 0;
    int lines = 0;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        lines += b.layout() ? b.layout()->lineCount() : 0;
    return lines;
}

QString MessageTextItem::linkAt(qreal x, qreal y) const
{
    return doc_ ? doc_->documentLayout()->anchorAt(QPointF(x, y)) : QString();
}

int MessageTextItem::positionAt(qreal x, qreal y) const
{
    return doc_ ? doc_->documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit) : -1;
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
    if (!doc_ || selStart_ < 0 || selEnd_ < 0 || selStart_ == selEnd_)
        return {};
    QTextCursor cursor(doc_.get());
    cursor.setPosition(std::min(selStart_, selEnd_));
    cursor.setPosition(std::max(selStart_, selEnd_), QTextCursor::KeepAnchor);
    // Images copy as what they stand for (an emoji, ":name:").
    QString out;
    const QString text = cursor.selection().toPlainText();
    QTextCursor walker(doc_.get());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::ObjectReplacementCharacter) {
            walker.setPosition(std::min(selStart_, selEnd_) + i + 1);
            out += walker.charFormat().stringProperty(ImageCopied);
        } else {
            out += text[i];
        }
    }
    out.replace(QChar(0x2009), QString());
    out.replace(QChar(0x00A0), QLatin1Char(' '));
    out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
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
    return doc_ ? doc_->toPlainText() : QString();
}

QSGNode* MessageTextItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (!doc_) {
        delete old;
        return nullptr;
    }
    auto* node = old ? static_cast<QQuickTextNode*>(old) : new QQuickTextNode(this);
    fillTextNode(node, this, doc_.get(), {color_, QColor(0x7C, 0x4D, 0xFF), Qt::white, selStart_, selEnd_});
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
    pressAt_ = event->position();
    dragging_ = false;
    select(-1, -1);
    event->accept();
}

void MessageTextItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ && (event->position() - pressAt_).manhattanLength() < 4)
        return;
    if (!dragging_) {
        dragging_ = true;
        setKeepMouseGrab(true);
    }
    select(positionAt(pressAt_.x(), pressAt_.y()), positionAt(event->position().x(), event->position().y()));
}

void MessageTextItem::mouseReleaseEvent(QMouseEvent* event)
{
    setKeepMouseGrab(false);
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
    if (event->matches(QKeySequence::Copy) && !selectedText().isEmpty()) {
        copySelection();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

} // namespace ch

#include "MessageTextItem.moc"
