#include "shared/widgets/message_views/MessageTextNodes.h"

#include "shared/widgets/message_views/EmojiImageCache.h"
#include "shared/widgets/message_views/EmojiTextures.h"
#include "shared/widgets/message_views/MessageTextLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QTextLayout>

#include <algorithm>

// Qt Quick has no public node for laid-out text in this version: its own text node draws glyph
// runs over the window's shared glyph caches, as the Text item does.
#include <QtQuick/private/qquicktextnode_p.h>

#include <functional>

namespace ch {

namespace {

const QColor kFailedImageText(0xFF72767D);

using Piece = TextPiece;

class NodeWriter {
public:
    NodeWriter(QQuickTextNode* node, QQuickItem* owner, const MessageTextLayout& text, const TextNodeStyle& style)
        : node_(node), owner_(owner), text_(text), style_(style)
    {
    }

    void write()
    {
        // Boxes first, then the selection over them, then what stands on them.
        for (const TextParagraph& paragraph : text_.paragraphs())
            if (enter(paragraph))
                backgrounds();
        for (const TextParagraph& paragraph : text_.paragraphs())
            if (enter(paragraph))
                selection();
        for (const TextParagraph& paragraph : text_.paragraphs())
            if (enter(paragraph)) {
                glyphs();
                images();
            }
        for (Glyphs& g : glyphs_) {
            g.run.setGlyphIndexes(g.indexes);
            g.run.setPositions(g.positions);
            g.run.setBoundingRect(g.bounds);
            node_->addGlyphs({}, g.run, g.color);
        }
    }

private:
    bool enter(const TextParagraph& paragraph)
    {
        layout_ = paragraph.layout;
        if (!layout_ || layout_->lineCount() == 0)
            return false;
        origin_ = layout_->position();
        const int at = paragraph.position;
        pieces_ = &paragraph.pieces;
        paragraphText_ = &paragraph.text;
        const int from = std::min(style_.selectionStart, style_.selectionEnd);
        const int to = std::max(style_.selectionStart, style_.selectionEnd);
        selFrom_ = from < 0 || from == to ? 0 : std::clamp(from - at, 0, paragraph.length + 1);
        selTo_ = from < 0 || from == to ? 0 : std::clamp(to - at, 0, paragraph.length + 1);
        return true;
    }

    // Calls `f` with each line's part of [from, to): its line and its left and right edge.
    void spans(int from, int to, const std::function<void(const QTextLine&, qreal, qreal)>& f) const
    {
        for (int i = 0; i < layout_->lineCount(); ++i) {
            const QTextLine line = layout_->lineAt(i);
            const int a = std::max(from, line.textStart());
            const int b = std::min(to, line.textStart() + line.textLength());
            if (a >= b)
                continue;
            const qreal x1 = line.cursorToX(a);
            const qreal x2 = line.cursorToX(b);
            f(line, std::min(x1, x2), std::max(x1, x2));
        }
    }

    void rect(const QRectF& r, const QColor& color)
    {
        if (r.isEmpty() || color.alpha() == 0)
            return;
        QSGRectangleNode* box = owner_->window()->createRectangleNode();
        box->setRect(r);
        box->setColor(color);
        node_->appendChildNode(box);
    }

    QRectF lineBox(const QTextLine& line, qreal x1, qreal x2) const
    {
        return {origin_.x() + x1, origin_.y() + line.y(), x2 - x1, line.height()};
    }

    static bool hasBackground(const QTextCharFormat& format)
    {
        return format.background().style() != Qt::NoBrush;
    }

    QColor textColor(const QTextCharFormat& format) const
    {
        return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : style_.text;
    }

    void backgrounds()
    {
        for (const Piece& piece : *pieces_) {
            if (!hasBackground(piece.format))
                continue;
            const QColor color = piece.format.background().color();
            spans(piece.start, piece.end, [&](const QTextLine& line, qreal x1, qreal x2) {
                rect(lineBox(line, x1, x2), color);
            });
        }
    }

    void selection()
    {
        if (selFrom_ >= selTo_)
            return;
        spans(selFrom_, selTo_, [&](const QTextLine& line, qreal x1, qreal x2) {
            rect(lineBox(line, x1, x2), style_.selection);
        });
    }

    QFont fontOf(const QTextCharFormat& format) const
    {
        return format.font().resolve(text_.font());
    }

    // The glyphs of neighbouring runs of one colour are asked for at once: the layout gives one
    // glyph run per font for them, so a styled paragraph makes a few nodes, not one per run.
    void glyphs()
    {
        struct Stretch {
            int from = 0;
            int to = 0;
            QColor color;
        };
        QList<Stretch> stretches;
        for (const Piece& piece : *pieces_) {
            // An object has no glyphs to give, and blanks of their own format draw nothing: the
            // author line's gap would be a node of a single space.
            if (piece.format.objectType() == kInlineImageObject || blankWithoutLines(piece))
                continue;
            const QColor color = textColor(piece.format);
            // A hidden spoiler is a box in the colour of its text; the name of a user reference
            // is kept clear for the view drawn over it. Neither shows glyphs, selected or not.
            if (color.alpha() <= 1 || (hasBackground(piece.format) && piece.format.background().color() == color))
                continue;
            // The selected part in the selected-text colour.
            const int cuts[] = {piece.start, std::clamp(selFrom_, piece.start, piece.end),
                                std::clamp(selTo_, piece.start, piece.end), piece.end};
            for (int i = 0; i < 3; ++i) {
                if (cuts[i] >= cuts[i + 1])
                    continue;
                const QColor shown = i == 1 ? style_.selectedText : color;
                decorations(piece.format, cuts[i], cuts[i + 1], shown);
                if (!stretches.isEmpty() && stretches.last().to == cuts[i] && stretches.last().color == shown)
                    stretches.last().to = cuts[i + 1];
                else
                    stretches.append({cuts[i], cuts[i + 1], shown});
            }
        }
        for (const Stretch& stretch : stretches)
            for (const QGlyphRun& run : layout_->glyphRuns(stretch.from, stretch.to - stretch.from))
                collect(run, stretch.color);
    }

    // Glyphs of one font and colour are one node for the whole text, whichever paragraph or
    // stretch they come from: every node costs the renderer its own work each frame the list
    // moves (the software renderer its dirty regions too), whatever it draws.
    void collect(const QGlyphRun& run, const QColor& color)
    {
        auto g = std::find_if(glyphs_.begin(), glyphs_.end(), [&](const Glyphs& known) {
            return known.color == color && known.run.flags() == run.flags() && known.run.rawFont() == run.rawFont();
        });
        if (g == glyphs_.end())
            g = glyphs_.insert(glyphs_.end(), {run, color, {}, {}, {}});
        g->indexes += run.glyphIndexes();
        for (const QPointF& p : run.positions())
            g->positions.append(p + origin_);
        g->bounds = g->bounds.united(run.boundingRect().translated(origin_));
    }

    bool blankWithoutLines(const Piece& piece) const
    {
        if (piece.format.fontUnderline() || piece.format.fontStrikeOut())
            return false;
        for (int i = piece.start; i < std::min<qsizetype>(piece.end, paragraphText_->size()); ++i)
            if (!paragraphText_->at(i).isSpace())
                return false;
        return true;
    }

    void decorations(const QTextCharFormat& format, int from, int to, const QColor& color)
    {
        if (!format.fontUnderline() && !format.fontStrikeOut())
            return;
        const QFontMetricsF metrics(fontOf(format));
        const qreal thickness = std::max<qreal>(1, metrics.lineWidth());
        spans(from, to, [&](const QTextLine& line, qreal x1, qreal x2) {
            const qreal baseline = origin_.y() + line.y() + line.ascent();
            if (format.fontUnderline())
                rect({origin_.x() + x1, baseline + metrics.underlinePos(), x2 - x1, thickness}, color);
            if (format.fontStrikeOut())
                rect({origin_.x() + x1, baseline - metrics.strikeOutPos(), x2 - x1, thickness}, color);
        });
    }

    // Each inline image where the layout put it: centred on the middle of the line's small
    // letters, as the document lays out an object aligned to the middle.
    void images()
    {
        for (const Piece& piece : *pieces_) {
            if (piece.format.objectType() != kInlineImageObject)
                continue;
            const QString source = piece.format.stringProperty(ImageSource);
            if (source.isEmpty())
                continue;  // the room of a view drawn over the text
            const QSizeF size(piece.format.doubleProperty(ImageWidth), piece.format.doubleProperty(ImageHeight));
            const qreal ascent = (size.height() + QFontMetricsF(fontOf(piece.format)).xHeight() / 2) / 2;
            for (int pos = piece.start; pos < piece.end; ++pos) {
                const QTextLine line = layout_->lineForTextPosition(pos);
                if (!line.isValid())
                    continue;
                const QRectF at(origin_.x() + line.cursorToX(pos), origin_.y() + line.y() + line.ascent() - ascent,
                                size.width(), size.height());
                image(at, source, piece.format);
            }
        }
    }

    void image(const QRectF& at, const QString& source, const QTextCharFormat& format)
    {
        QQuickWindow* window = owner_->window();
        const int px = qCeil(at.height() * window->effectiveDevicePixelRatio());
        const EmojiImageCache::Entry entry = EmojiImageCache::instance().image(qmlEngine(owner_), source, px, owner_);
        if (entry.state == EmojiImageCache::State::Ready) {
            QSGTexture* texture =
                EmojiTextures::texture(window, QString::number(px) + QLatin1Char('@') + source, entry.image);
            if (!texture)
                return;
            const QSizeF fitted = QSizeF(entry.image.size()).scaled(at.size(), Qt::KeepAspectRatio);
            QSGImageNode* picture = window->createImageNode();
            picture->setTexture(texture);
            picture->setOwnsTexture(false);
            picture->setFiltering(QSGTexture::Linear);
            picture->setRect(QRectF(at.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted));
            node_->appendChildNode(picture);
        } else if (entry.state == EmojiImageCache::State::Failed) {
            // What it stands for (":name:"), small and grey, in the middle of its room.
            QFont font = fontOf(format);
            font.setPixelSize(std::max(8, int(at.height() * 0.4)));
            QTextLayout label(format.stringProperty(ImageCopied), font);
            label.beginLayout();
            QTextLine line = label.createLine();
            label.endLayout();
            if (!line.isValid())
                return;
            const QPointF topLeft(at.center().x() - line.naturalTextWidth() / 2, at.center().y() - line.height() / 2);
            for (const QGlyphRun& run : label.glyphRuns(0, int(label.text().size())))
                node_->addGlyphs(topLeft, run, kFailedImageText);
        }
        // Still loading: nothing yet; the cache asks the owner for a new node when it comes.
    }

    // The glyphs are gathered apart and put into their run once, at the end: growing the run
    // itself would copy all it holds for every stretch added.
    struct Glyphs {
        QGlyphRun run;  // font and flags
        QColor color;
        QList<quint32> indexes;
        QList<QPointF> positions;
        QRectF bounds;
    };

    QQuickTextNode* node_;
    QQuickItem* owner_;
    QList<Glyphs> glyphs_;
    const MessageTextLayout& text_;
    const TextNodeStyle& style_;
    QTextLayout* layout_ = nullptr;
    QPointF origin_;
    const QList<Piece>* pieces_ = nullptr;
    const QString* paragraphText_ = nullptr;
    int selFrom_ = 0;
    int selTo_ = 0;
};

} // namespace

void fillTextNode(QQuickTextNode* node, QQuickItem* owner, const MessageTextLayout& text, const TextNodeStyle& style)
{
    node->deleteContent();
    if (!owner->window())
        return;
    node->setUseNativeRenderer(QQuickWindow::textRenderType() == QQuickWindow::NativeTextRendering);
    NodeWriter(node, owner, text, style).write();
}

} // namespace ch
