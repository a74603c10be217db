/*
 * Draws the text cards in six styles. The constructor settles style, text and emoji; paint() gets
 * the opacities, scale and offset for t from cardFrame() and hands them to the layout method of
 * the style. Layouts with a box around their text measure it first and size the box from that.
 * Methods that change the painter's opacity put it back before they return.
 */
#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/TextCardScene.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace ch::anim {

namespace {

const QColor kRed = QColor::fromRgba(0xFFED4245);
const QColor kAmber = QColor::fromRgba(0xFFFFB74D);

// letterSpacing is in pixels; 0 leaves the spacing of the application font.
QFont fontOf(int px, int weight, double letterSpacing = 0)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(px);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QColor faded(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)) * c.alphaF());
    return c;
}

// Style and text fixed at start; each frame places the style's layout from cardFrame().
class TextCardPainter final : public AnimationPainter {
public:
    TextCardPainter(const QVariantMap& config, const QString& emoji)
    {
        const QString styleName = textOf(config, QStringLiteral("style"), QStringLiteral("subtitle"));
        style_ = cardStyleOf(styleName);
        // The default depends on the style's name, so it is looked up before the cut; a configured
        // text and a default are limited alike.
        text_ = cutText(textOf(config, QStringLiteral("text"), defaultCardText(styleName)), kMaxDrawnTextLength);
        emoji_ = cutText(emoji.isEmpty() ? QStringLiteral("\U0001F3C6") : emoji, kMaxSpriteLength);
    }

    void paint(QPainter& p, QSizeF size, double t) override
    {
        const CardFrame f = cardFrame(style_, t);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        switch (style_) {
        case CardStyle::Subtitle: subtitle(p, size, f); break;
        case CardStyle::Wasted: centred(p, size, f, fontOf(64, 900, 8)); break;
        case CardStyle::Fight: centred(p, size, f, fontOf(80, 900, 4)); break;
        case CardStyle::Achievement: achievement(p, size, f); break;
        case CardStyle::PressF: pressF(p, size, f); break;
        case CardStyle::News: news(p, size, f); break;
        }
    }

private:
    void subtitle(QPainter& p, QSizeF size, const CardFrame& f)
    {
        const QFont font = fontOf(16, 600);
        // Leaves 24 pixels on each side, up to a width of 720: an area of 400 gives 352, one of
        // 1000 gives 720. Below 88 the floor of 40 applies.
        const double maxWidth = std::max(40.0, std::min(size.width() - 48, 720.0));
        // Measured with the same flags as the drawText() below, so both wrap by the same rules.
        // The height of 1e6 leaves room for any number of lines.
        const QRectF textBox = QFontMetricsF(font).boundingRect(QRectF(0, 0, maxWidth, 1e6),
                                                                 Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text_);
        const QSizeF box(textBox.width() + 24, textBox.height() + 12);
        // 0.85 applies to the free space, not to the whole height: a box of 40 in 600 starts at
        // 476 and leaves 84 below, so a box that fits stays inside.
        const QRectF boxRect((size.width() - box.width()) / 2, 0.85 * size.height() - 0.85 * box.height(), box.width(),
                             box.height());
        p.setOpacity(f.textOpacity);
        p.fillRect(boxRect, QColor(0, 0, 0, 153));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(boxRect.adjusted(12, 6, -12, -6), Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text_);
        p.setOpacity(1);
    }

    void centred(QPainter& p, QSizeF size, const CardFrame& f, const QFont& font)
    {
        const QRectF all(QPointF(0, 0), size);
        // Filled before the transform, so the backdrop covers the whole area while only the text
        // scales.
        p.fillRect(all, faded(style_ == CardStyle::Wasted ? QColor(Qt::black) : kRed, f.backdropOpacity));
        p.save();
        // With the origin in the centre, scale() grows the text around the middle instead of away
        // from the top left corner. restore() takes back transform and opacity together.
        p.translate(all.center());
        p.scale(f.textScale, f.textScale);
        p.setOpacity(f.textOpacity);
        p.setFont(font);
        p.setPen(kRed);
        // Relative to the new origin: a width of 800 gives -384 to 384, which leaves 16 pixels on
        // each side at scale 1.
        const QRectF box(-size.width() / 2 + 16, -size.height() / 2, size.width() - 32, size.height());
        p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text_);
        p.restore();
    }

    void achievement(QPainter& p, QSizeF size, const CardFrame& f)
    {
        const QFont emojiFont = fontOf(32, 400);
        const QFont captionFont = fontOf(11, 400);
        const QFont textFont = fontOf(14, 700);
        const QString caption = QStringLiteral("Achievement Unlocked");
        const QFontMetricsF em(emojiFont), cm(captionFont), tm(textFont);
        const double maxText = std::max(40.0, std::min(size.width() - 120, 420.0));
        const QString shown = tm.elidedText(text_, Qt::ElideRight, maxText);
        const double columnWidth = std::max(cm.horizontalAdvance(caption), tm.horizontalAdvance(shown));
        const double emojiWidth = em.horizontalAdvance(emoji_);
        // The taller of the emoji and the two lines decides: an emoji of 38 beside lines of 13 + 2
        // + 17 = 32 gives 38 + 24 = 62.
        const double height = std::max(em.height(), cm.height() + 2 + tm.height()) + 24;
        const double width = 16 + emojiWidth + 12 + columnWidth + 16;
        const QRectF card((size.width() - width) / 2, 24 + f.offsetY, width, height);
        QPainterPath path;
        // Half of a 2 pixel line falls outside its path, so the inset by 1 keeps the border within
        // the card.
        path.addRoundedRect(card.adjusted(1, 1, -1, -1), 10, 10);
        p.setPen(QPen(kAmber, 2));
        p.setBrush(QColor::fromRgba(0xFF262B36));
        p.drawPath(path);
        p.setFont(emojiFont);
        p.setPen(Qt::white);
        p.drawText(QRectF(card.left() + 16, card.top(), emojiWidth + 1, card.height()), Qt::AlignVCenter, emoji_);
        const double x = card.left() + 16 + emojiWidth + 12;
        // Centres both lines as one block: 32 in a card of 62 starts 15 below its top. The ascents
        // are added below because drawText() with a point takes the baseline.
        const double top = card.top() + (card.height() - (cm.height() + 2 + tm.height())) / 2;
        p.setFont(captionFont);
        p.setPen(kAmber);
        p.drawText(QPointF(x, top + cm.ascent()), caption);
        p.setFont(textFont);
        p.setPen(Qt::white);
        p.drawText(QPointF(x, top + cm.height() + 2 + tm.ascent()), shown);
    }

    void pressF(QPainter& p, QSizeF size, const CardFrame& f)
    {
        const QFont keyFont = fontOf(16, 700);
        const QFont textFont = fontOf(14, 400);
        const QFontMetricsF tm(textFont);
        const QString shown = tm.elidedText(text_, Qt::ElideRight, std::max(40.0, size.width() - 120));
        // Margin, key, gap, text and margin: a text of 100 gives 176. As the text is limited to
        // the area's width less 120, the box leaves at least 22 pixels on each side in areas from
        // 160 up.
        const double width = 12 + 36 + 12 + tm.horizontalAdvance(shown) + 16;
        const double height = 36 + 24;
        const QRectF box((size.width() - width) / 2, 0.775 * size.height() - 0.775 * height, width, height);
        p.setOpacity(f.textOpacity);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 191));
        p.drawRoundedRect(box, 6, 6);
        const QRectF key(box.left() + 12, box.top() + 12, 36, 36);
        p.setPen(QPen(QColor::fromRgba(0xFFDCDDDE), 2));
        // Without this the key would be filled with the translucent black a second time.
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(key.adjusted(1, 1, -1, -1), 4, 4);
        p.setFont(keyFont);
        p.setPen(Qt::white);
        p.drawText(key, Qt::AlignCenter, QStringLiteral("F"));
        p.setFont(textFont);
        p.drawText(QRectF(key.right() + 12, box.top(), box.right() - key.right() - 12, box.height()), Qt::AlignVCenter,
                   shown);
        p.setOpacity(1);
    }

    void news(QPainter& p, QSizeF size, const CardFrame& f)
    {
        const QFont tagFont = fontOf(11, 700);
        const QFont textFont = fontOf(14, 700);
        const double height = 44;
        // At offsetY 0 the banner sits on the bottom edge; 44 moves it just out of the area.
        const QRectF banner(0, size.height() - height + f.offsetY, size.width(), height);
        p.fillRect(banner, kRed);
        const QFontMetricsF tagm(tagFont), tm(textFont);
        const QRectF tag(banner.left() + 12, banner.center().y() - (tagm.height() + 6) / 2,
                         tagm.horizontalAdvance(QStringLiteral("LIVE")) + 12, tagm.height() + 6);
        p.fillRect(tag, Qt::black);
        p.setPen(Qt::white);
        p.setFont(tagFont);
        p.drawText(tag, Qt::AlignCenter, QStringLiteral("LIVE"));
        p.setFont(textFont);
        // Keeps 12 pixels free on both sides: in an area of 400 with the tag ending at 52, the
        // text runs from 64 to 388. In a very narrow area the width stops at 0 instead of turning
        // negative.
        const QRectF textBox(tag.right() + 12, banner.top(), std::max(0.0, banner.right() - tag.right() - 24), height);
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, tm.elidedText(text_, Qt::ElideRight, textBox.width()));
    }

    CardStyle style_ = CardStyle::Subtitle;
    QString text_;
    QString emoji_;
};

} // namespace

std::unique_ptr<AnimationPainter> makeTextCardPainter(const QVariantMap& config, const QString& emoji)
{
    return std::make_unique<TextCardPainter>(config, emoji);
}

} // namespace ch::anim
