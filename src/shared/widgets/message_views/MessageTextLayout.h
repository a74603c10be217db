#pragma once

#include "shared/widgets/message_views/MessageHtml.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QTextCharFormat>

#include <memory>

class QTextDocument;
class QTextLayout;

namespace ch {

// One stretch of a paragraph in one format, in positions of that paragraph's layout.
struct TextPiece {
    int start = 0;
    int end = 0;
    QTextCharFormat format;
};

// A paragraph of laid-out text: its layout, where it starts in the whole text (each paragraph
// break counts one position, as in a text document) and its pieces.
struct TextParagraph {
    QTextLayout* layout = nullptr;
    int position = 0;
    int length = 0;
    QList<TextPiece> pieces;
    QString text;
};

// The runs of one text block laid out at a width. Runs of text alone (the common message, the
// author line, code) are laid out with Qt's text layout directly, one per paragraph; a text
// document is made only for a block with inline images, whose room and line heights its layout
// of objects gives. Both place every character alike: lines are `lineHeight` times their height
// apart, as a document does with proportional line heights.
class MessageTextLayout {
public:
    enum class Engine { Lines, Document };

    // Laid out at `width` (<= 0 for no wrapping).
    MessageTextLayout(const QList<TextRun>& runs, const QFont& font, qreal lineHeight, qreal width);
    // The engine the runs need: a document only for inline images and for breaks of a kind the
    // lines would count differently (carriage returns, paragraph separators).
    static Engine engineFor(const QList<TextRun>& runs);
    // For comparing the two engines.
    MessageTextLayout(const QList<TextRun>& runs, const QFont& font, qreal lineHeight, qreal width, Engine engine);
    ~MessageTextLayout();
    MessageTextLayout(const MessageTextLayout&) = delete;
    MessageTextLayout& operator=(const MessageTextLayout&) = delete;

    Engine engine() const { return document_ ? Engine::Document : Engine::Lines; }
    // Lays the text out again; <= 0 for no wrapping.
    void setWidth(qreal width);
    qreal width() const { return width_; }
    QSizeF size() const { return size_; }
    // The width of the longest line.
    qreal idealWidth() const { return idealWidth_; }
    const QFont& font() const { return font_; }
    const QList<TextParagraph>& paragraphs() const { return paragraphs_; }
    // Where each image run went, in the order of the runs.
    const QList<int>& imagePositions() const { return imagePositions_; }

    int lineCount() const;
    // x, the top and the height of the line of a position (empty when none).
    QRectF positionRect(int position) const;
    // The nearest position to a point.
    int hitTest(QPointF point) const;
    // The link of the character under a point, "" when none.
    QString anchorAt(QPointF point) const;
    // The laid-out text: paragraphs joined with '\n', each image as U+FFFC.
    QString text() const;
    // [from, to) as a copy gives it: images as what they stand for.
    QString copiedText(int from, int to) const;

private:
    void buildLines(const QList<TextRun>& runs, qreal lineHeight);
    void buildDocument(const QList<TextRun>& runs, qreal lineHeight, qreal width);
    void layoutLines();
    void collectDocument();
    const TextParagraph* paragraphAt(int position) const;
    const TextPiece* pieceAt(const TextParagraph& paragraph, int offset) const;

    QFont font_;
    qreal lineHeight_ = 1;
    qreal width_ = -1;
    QSizeF size_;
    qreal idealWidth_ = 0;
    std::unique_ptr<QTextDocument> document_;
    std::vector<std::unique_ptr<QTextLayout>> ownLayouts_;
    QList<TextParagraph> paragraphs_;
    QList<int> imagePositions_;
};

} // namespace ch
