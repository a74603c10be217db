/*
 * Turns the runs of a text block into paragraphs of placed lines and answers questions about
 * positions, points and links in them. Construction first fills either a set of own QTextLayouts
 * or a QTextDocument, then setWidth() places the lines. Both ways end in the same paragraphs_
 * list, so hit testing, links, copying and the scene graph writer read that list without asking
 * which engine made it. The two ways have to agree on wrapping, on counting one position per
 * paragraph break and on the vertical step between lines.
 */
#include "shared/widgets/message_views/MessageTextLayout.h"

#include "shared/widgets/message_views/MessageTextNodes.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

// Line positions are kept in the text engine's fixed-point steps, as the document keeps them, so
// that both engines place lines on the same pixels.
#include <QtGui/private/qfixed_p.h>

namespace ch {

namespace {

// The inline images of a text keep their room in the layout; what shows in it is drawn into the
// scene graph (fillTextNode), never painted.
class InlineImages : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The document layout asks here for the room of an image; the answer is what formatOf() stored
    // in the image's own format, so no picture has to be loaded to lay out the text.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        return {format.doubleProperty(ImageWidth), format.doubleProperty(ImageHeight)};
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

// Set up to match the lines engine: no margin, so text starts at 0,0, and the same wrap mode that
// optionFor() gives when wrapping.
class Document : public QTextDocument {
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

// Sets only what differs from the base font and colours. A plain run thus gives a format with no
// properties, which buildLines() relies on to skip its range, and a run without a colour leaves
// the foreground unset, so the drawing side can use the style's text colour.
QTextCharFormat formatOf(const TextRun& run, const QFont& base)
{
    QTextCharFormat format;
    // Rounded to whole pixels and kept at 1 or more: 13.6 becomes 14, 0.3 becomes 1 instead of 0.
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
    // Word spacing is added to the font's own space, so the difference is set: with a space of 4
    // px and a blankWidth of 10 it is 6. The space is measured in the run's font, so this has to
    // come after size, weight, italic and family are set.
    if (run.blankWidth > 0) {
        const QFontMetricsF metrics(format.font().resolve(base));
        format.setFontWordSpacing(run.blankWidth - metrics.horizontalAdvance(QLatin1Char(' ')));
    }
    if (run.kind == TextRun::Kind::Image) {
        format.setObjectType(kInlineImageObject);
        format.setProperty(ImageSource, run.image);
        format.setProperty(ImageWidth, double(run.side));
        // An image without a height of its own is square: side 20 and height 0 give 20 by 20.
        format.setProperty(ImageHeight, double(run.height > 0 ? run.height : run.side));
        format.setProperty(ImageCopied, run.text);
        // NodeWriter::images() works out the picture's top from this same alignment; changing it
        // here alone would move the pictures off the room kept for them.
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    }
    return format;
}

// What a line break of a document counts and what it does not: the lines engine splits at '\n'
// only.
bool hasOtherBreaks(const QString& text)
{
    for (QChar c : text)
        if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1
            || c == QChar::ObjectReplacementCharacter)
            return true;
    return false;
}

QTextOption optionFor(const QString& text, bool wraps)
{
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    option.setTextDirection(direction);
    // A right-to-left paragraph starts at the right edge.
    option.setAlignment(Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    return option;
}

} // namespace

// A single run is enough to choose the document for the whole block. "a\nb" with no pixel size
// stays with the lines, the same text with a pixel size of 20 does not.
MessageTextLayout::Engine MessageTextLayout::engineFor(const QList<TextRun>& runs)
{
    for (const TextRun& run : runs)
        if (run.kind == TextRun::Kind::Image || hasOtherBreaks(run.text)
            // An empty paragraph takes its height from the run that broke it.
            || (run.pixelSize > 0 && run.text.contains(QLatin1Char('\n'))))
            return Engine::Document;
    return Engine::Lines;
}

MessageTextLayout::MessageTextLayout(const QList<TextRun>& runs, const QFont& font, qreal lineHeight, qreal width)
    : MessageTextLayout(runs, font, lineHeight, width, engineFor(runs))
{
}

MessageTextLayout::MessageTextLayout(const QList<TextRun>& runs, const QFont& font, qreal lineHeight, qreal width,
                                     Engine engine)
    : font_(font), lineHeight_(lineHeight)
{
    // Both builders read font_, and setWidth() needs what they fill in, so this order is fixed. An
    // engine given by the caller is taken as it is: buildLines() does not look at a run's kind, so
    // an image run would go in as its text and imagePositions() would stay empty.
    if (engine == Engine::Document)
        buildDocument(runs, lineHeight, width);
    else
        buildLines(runs, lineHeight);
    setWidth(width);
}

MessageTextLayout::~MessageTextLayout() = default;

// Splits the runs into paragraphs, where a run may end one and begin the next. Runs "ab\nc" and
// "d" give "ab" at position 0 and "cd" at position 3, the second with pieces [0,1) and [1,2). Only
// the layouts are made here; they have no lines until layoutLines().
void MessageTextLayout::buildLines(const QList<TextRun>& runs, qreal)
{
    struct Building {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        QList<TextPiece> pieces;
        QTextCharFormat broken;  // the format of the run whose break began it
    };
    // Starts with one paragraph, so that an empty list of runs still gives one empty line with a
    // height.
    QList<Building> paragraphs(1);
    for (const TextRun& run : runs) {
        const QTextCharFormat format = formatOf(run, font_);
        const QStringList parts = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                paragraphs.append(Building{});
                paragraphs.last().broken = format;
            }
            Building& p = paragraphs.last();
            const QString& part = parts[i];
            if (part.isEmpty())
                continue;
            const int start = int(p.text.size());
            p.text += part;
            // Every non-empty part gets a piece, even in a plain format, because glyphs are drawn
            // piece by piece; the layout itself needs a range only where the format changes
            // something.
            p.pieces.append(TextPiece{start, int(p.text.size()), format});
            if (!format.properties().isEmpty())
                p.formats.append(QTextLayout::FormatRange{start, int(part.size()), format});
        }
    }
    int position = 0;
    for (Building& p : paragraphs) {
        // An empty paragraph has no character to carry a format, so the font of the run that broke
        // it becomes the layout's font and sets the height of its line.
        const QFont font = p.text.isEmpty() ? p.broken.font().resolve(font_) : font_;
        auto layout = std::make_unique<QTextLayout>(p.text, font);
        layout->setFormats(p.formats);
        // Without the cache QTextLayout drops most of its shaping data at endLayout(), and later
        // cursor and glyph queries would have to do that work again.
        layout->setCacheEnabled(true);
        // The paragraph holds a plain pointer and ownLayouts_ the ownership; moving the unique_ptr
        // does not move the layout itself. The text is copied, not moved, as its size is still
        // needed for the next position.
        paragraphs_.append(TextParagraph{layout.get(), position, int(p.text.size()), std::move(p.pieces), p.text});
        position += int(p.text.size()) + 1;
        ownLayouts_.push_back(std::move(layout));
    }
}

void MessageTextLayout::buildDocument(const QList<TextRun>& runs, qreal lineHeight, qreal width)
{
    document_ = std::make_unique<Document>();
    document_->setDefaultFont(font_);
    // The document lays its text out as it is inserted: at the width it will have, once.
    document_->setTextWidth(width > 0 ? width : -1);
    QTextCursor cursor(document_.get());
    // The edit block gathers all insertions into one change, so the layout is not updated after
    // each run.
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat;
    // Proportional height is given in percent: a lineHeight of 1.25 becomes 125. It is set on the
    // first block before any text, and the blocks that breaks add take it over.
    blockFormat.setLineHeight(lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(blockFormat);
    for (const TextRun& run : runs) {
        const QTextCharFormat format = formatOf(run, font_);
        if (run.kind == TextRun::Kind::Image) {
            // Taken before the insertion, so it is the position of the image's own character:
            // after "ab" it is 2. An image takes one position however long its text is.
            imagePositions_.append(cursor.position());
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        } else {
            cursor.insertText(run.text, format);
        }
    }
    cursor.endEditBlock();
}

void MessageTextLayout::setWidth(qreal width)
{
    width_ = width > 0 ? width : -1;
    if (document_) {
        // Setting the width lays the whole text out again, even at the width it has.
        if (document_->textWidth() != width_)
            document_->setTextWidth(width_);
        // Needed even when the width was left alone: the constructor comes here with the width
        // already set by buildDocument(), and this call is what first fills paragraphs_.
        collectDocument();
        size_ = document_->size();
        idealWidth_ = document_->idealWidth();
        return;
    }
    layoutLines();
}

// As a document lays out a block of proportional line height: each line `lineHeight` times its
// rounded-up height below the one before, the text's width the widest line's.
void MessageTextLayout::layoutLines()
{
    const bool wraps = width_ > 0;
    const QFixed lineWidth = wraps ? QFixed::fromReal(width_) : QFixed(QFIXED_MAX);
    QFixed y;
    QFixed widest;
    for (TextParagraph& p : paragraphs_) {
        QTextLayout* layout = p.layout;
        // Set anew on each pass, since a new width can switch wrapping on or off.
        layout->setTextOption(optionFor(p.text, wraps));
        const QFixed top = y;
        layout->beginLayout();
        while (true) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth.toReal());
            const qreal raw = qCeil(line.ascent() + line.descent() + line.leading());
            line.setPosition(QPointF(0, (y - top).toReal()));
            y += QFixed::fromReal(raw * lineHeight_);
            widest = qMax(widest, QFixed::fromReal(line.x() + line.naturalTextWidth()));
        }
        layout->endLayout();
        layout->setPosition(QPointF(0, top.toReal()));
    }
    // When wrapping, the size takes the whole width given, and only idealWidth_ tells how wide the
    // text is: 80 px of text at width 300 gives a size 300 wide and an ideal width of 80.
    size_ = QSizeF(wraps ? width_ : widest.toReal(), y.toReal());
    idealWidth_ = widest.toReal();
}

void MessageTextLayout::collectDocument()
{
    // The layouts belong to the document's blocks, so ownLayouts_ stays empty here. A block's
    // length counts its separator, hence the 1 taken off.
    paragraphs_.clear();
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        TextParagraph p{block.layout(), block.position(), block.length() - 1, {}, block.text()};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                p.pieces.append(TextPiece{fragment.position() - p.position,
                                          fragment.position() - p.position + fragment.length(), fragment.charFormat()});
        }
        paragraphs_.append(std::move(p));
    }
}

int MessageTextLayout::lineCount() const
{
    int lines = 0;
    for (const TextParagraph& p : paragraphs_)
        lines += p.layout->lineCount();
    return lines;
}

const TextParagraph* MessageTextLayout::paragraphAt(int position) const
{
    // The end is included, so the position of a break belongs to the paragraph before it. With
    // "ab" at 0 and "cd" at 3, position 2 is in the first; ranges never overlap.
    for (const TextParagraph& p : paragraphs_)
        if (position >= p.position && position <= p.position + p.length)
            return &p;
    return nullptr;
}

const TextPiece* MessageTextLayout::pieceAt(const TextParagraph& paragraph, int offset) const
{
    // The end is excluded, so the offset at the end of a paragraph has no piece and gives null.
    for (const TextPiece& piece : paragraph.pieces)
        if (offset >= piece.start && offset < piece.end)
            return &piece;
    return nullptr;
}

QRectF MessageTextLayout::positionRect(int position) const
{
    const TextParagraph* p = paragraphAt(position);
    if (!p)
        return {};
    const int offset = position - p->position;
    const QTextLine line = p->layout->lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    // The width is 0, so isEmpty() is true for a position that was found as well; the height tells
    // the two apart.
    return {line.cursorToX(offset), p->layout->position().y() + line.y(), 0, line.height()};
}

int MessageTextLayout::hitTest(QPointF point) const
{
    const TextParagraph* last = nullptr;
    for (const TextParagraph& p : paragraphs_) {
        const QPointF at = point - p.layout->position();
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            const QTextLine line = p.layout->lineAt(i);
            // The first line whose bottom is below the point takes it, so a point above the text
            // goes to the first line and one in a gap to the line after it. With line boxes 0 to
            // 16 and 20 to 36, y = 18 gives the second line.
            if (at.y() < line.naturalTextRect().bottom())
                return p.position + line.xToCursor(at.x());
        }
        last = &p;
    }
    // The point is below all lines, so the last line answers; -1 comes back only when there is no
    // such line.
    if (!last || last->layout->lineCount() == 0)
        return -1;
    const QTextLine line = last->layout->lineAt(last->layout->lineCount() - 1);
    return last->position + line.xToCursor(point.x() - last->layout->position().x());
}

// A link only under the text itself, as a document's exact hit finds it: the character under the
// point, not the nearest one.
QString MessageTextLayout::anchorAt(QPointF point) const
{
    for (const TextParagraph& p : paragraphs_) {
        const QPointF at = point - p.layout->position();
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            const QTextLine line = p.layout->lineAt(i);
            const QRectF box = line.naturalTextRect();
            // Unlike in hitTest(), a point in the gap between two lines belongs to neither and
            // finds no link.
            if (at.y() < box.top() || at.y() >= box.bottom())
                continue;
            if (at.x() < box.left() || at.x() > box.right())
                return {};
            // Rounding to the nearest gap between characters would give the next offset on the
            // right half of a letter, and the last letter of a link would be only half clickable.
            const TextPiece* piece = pieceAt(p, line.xToCursor(at.x(), QTextLine::CursorOnCharacter));
            return piece ? piece->format.anchorHref() : QString();
        }
    }
    return {};
}

QString MessageTextLayout::text() const
{
    QString out;
    for (const TextParagraph& p : paragraphs_) {
        if (&p != &paragraphs_.first())
            out += QLatin1Char('\n');
        out += p.text;
    }
    // Both replacements are one character for one, so positions in the result still match those of
    // the layout.
    out.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out.replace(QChar::Nbsp, QLatin1Char(' '));
    return out;
}

QString MessageTextLayout::copiedText(int from, int to) const
{
    QString out;
    for (const TextParagraph& p : paragraphs_) {
        const int a = std::max(from, p.position);
        const int b = std::min(to, p.position + p.length);
        // The break before a paragraph sits at its position minus 1, and this asks whether that
        // lies in [from, to). For "ab" at 0 and "cd" at 3, the range [1,4) gives "b\nc", and [3,5)
        // gives "cd" with no break. It comes before the test for an empty part, so that empty
        // paragraphs keep their breaks.
        if (p.position > from && p.position <= to)
            out += QLatin1Char('\n');
        if (a >= b)
            continue;
        const QString& text = p.text;
        for (int i = a - p.position; i < b - p.position; ++i) {
            const QChar c = text[i];
            // The character can also come from the text of a run; only one whose piece is an
            // inline image is replaced by the image's text.
            if (c == QChar::ObjectReplacementCharacter) {
                const TextPiece* piece = pieceAt(p, i);
                out += piece && piece->format.objectType() == kInlineImageObject
                    ? piece->format.stringProperty(ImageCopied)
                    : QString(c);
            } else if (c == QChar::LineSeparator) {
                out += QLatin1Char('\n');
            } else if (c == QChar::Nbsp) {
                out += QLatin1Char(' ');
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace ch

#include "MessageTextLayout.moc"
