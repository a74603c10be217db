/*
 * Lays out, paints and hit-tests a row of reaction pills inside a single item. New pills, a new
 * width and a new padding all lead to relayout(), which writes the rectangles that painting,
 * pillAt() and the hover properties read. Painting can feed back into layout: a picture that fails
 * turns its pill into text and queues another relayout(). Taps are reported through toggled()
 * only; counts change when a new list is set.
 */
#include "features/chat/ReactionPills.h"

#include "core/theme/AppTheme.h"
#include "shared/widgets/message_views/EmojiImageCache.h"

#include <QFontMetricsF>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace ch {

namespace {

constexpr qreal kHeight = 24;
constexpr qreal kGap = 4;           // between pills, both ways
constexpr qreal kPadding = 6;       // inside a pill, left and right
constexpr qreal kEmojiGap = 3;      // between the emoji and the count
constexpr qreal kGlyphSide = 16;    // a standard emoji's picture (the 14 px text it stands for)
constexpr qreal kCustomSide = 18;   // a custom emoji's image
constexpr QRgb kAccent = AppTheme::primary;
constexpr QRgb kMineFill = 0x337C4DFF;
constexpr QRgb kBorder = 0xFF3F4147;
constexpr QRgb kCountColor = AppTheme::textSmall;
constexpr QRgb kFallbackColor = AppTheme::text;

// Built on first use and shared by relayout() and paint(): measuring and drawing must use the same
// font, or the text would no longer fit its pill.
const QFont& countFont()
{
    static const QFont font = [] {
        QFont f(AppTheme::fontFamily());
        f.setPixelSize(11);
        return f;
    }();
    return font;
}

// A picture that cannot be had is drawn as text: the emoji itself, or ":name:" for a custom one.
const QFont& fallbackFont()
{
    static const QFont font = [] {
        QFont f(AppTheme::fontFamily());
        f.setPixelSize(14);
        return f;
    }();
    return font;
}

QString fallbackText(const QString& key, const QString& name, bool custom)
{
    return custom ? QLatin1Char(':') + name + QLatin1Char(':') : key;
}

} // namespace

ReactionPills::ReactionPills(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
}

ReactionPills::~ReactionPills()
{
    // pictureOf() hands this item to the shared cache, so the cache must drop it before the item
    // is gone.
    EmojiImageCache::instance().forget(this);
}

void ReactionPills::setPills(const QVariantList& pills)
{
    // Setting an equal list again costs no layout and keeps the hover as it is.
    if (pills == source_)
        return;
    source_ = pills;
    pills_.clear();
    pills_.reserve(pills.size());
    for (const QVariant& v : pills) {
        const QVariantMap m = v.toMap();
        Pill p;
        p.key = m.value(QStringLiteral("key")).toString();
        p.count = m.value(QStringLiteral("count")).toInt();
        p.countText = QString::number(p.count);
        p.mine = m.value(QStringLiteral("mine")).toBool();
        p.emojiId = m.value(QStringLiteral("emojiId")).toString();
        p.name = m.value(QStringLiteral("name")).toString();
        p.tooltip = m.value(QStringLiteral("tooltip")).toString();
        const QString imageUrl = m.value(QStringLiteral("imageUrl")).toString();
        // The image address alone decides whether a pill is custom; emojiId is just carried along
        // for toggled().
        p.custom = !imageUrl.isEmpty();
        // Only web images are fetched; anything else shows its name.
        if (p.custom && !imageUrl.startsWith(QLatin1String("http")))
            p.pictureFailed = true;
        else if (p.custom)
            p.source = raritySource(0, 'i', imageUrl);
        else
            p.source = raritySource(0, 'g', p.key);
        pills_.append(p);
    }
    // New pills (another message, or a changed count after a tap): the pointer tells anew which
    // pill it is on, so that a reused row shows no tooltip of the message it showed before.
    hovered_ = -1;
    relayout();
    emit pillsChanged();
}

void ReactionPills::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(width, availableWidth_))
        return;
    availableWidth_ = width;
    relayout();
    emit availableWidthChanged();
}

void ReactionPills::setTopPadding(qreal padding)
{
    if (qFuzzyCompare(padding, topPadding_))
        return;
    topPadding_ = padding;
    relayout();
    emit layoutChanged();
}

QString ReactionPills::hoveredTooltip() const
{
    return hovered_ >= 0 && hovered_ < pills_.size() ? pills_[hovered_].tooltip : QString();
}

void ReactionPills::relayout()
{
    // Cleared first, so that a picture failing after this layout can queue the next one.
    relayoutQueued_ = false;
    const QFontMetricsF countMetrics(countFont());
    const QFontMetricsF fallbackMetrics(fallbackFont());
    qreal x = 0, y = topPadding_, right = 0;
    for (Pill& p : pills_) {
        const qreal emojiWidth = p.pictureFailed
            ? fallbackMetrics.horizontalAdvance(fallbackText(p.key, p.name, p.custom))
            : (p.custom ? kCustomSide : kGlyphSide);
        // Rounded up to whole pixels, so pills start on whole x positions. A standard emoji with a
        // count 6.2 px wide takes 6 + 16 + 3 + 6.2 + 6 = 37.2, hence 38.
        const qreal width = qCeil(kPadding + emojiWidth + kEmojiGap + countMetrics.horizontalAdvance(p.countText) + kPadding);
        // The x > 0 test keeps a pill wider than the available width on the line it starts,
        // instead of leaving an empty line above it. With 100 px available and pills of 38, the
        // third would span 84 to 122, so it moves to x = 0, 28 px lower.
        if (x > 0 && x + width > availableWidth_) {
            x = 0;
            y += kHeight + kGap;
        }
        p.rect = QRectF(x, y, width, kHeight);
        const qreal emojiHeight = p.pictureFailed ? kHeight : (p.custom ? kCustomSide : kGlyphSide);
        // Centred vertically: a 16 px glyph sits 4 px below the pill's top, an 18 px custom image
        // 3 px. Fallback text gets the full pill height.
        p.emojiRect = QRectF(x + kPadding, y + (kHeight - emojiHeight) / 2, emojiWidth, emojiHeight);
        right = std::max(right, x + width);
        x += width + kGap;
    }
    // `right` is the widest line, not the last. Without pills the height is 0 and the top padding
    // is dropped too, so an empty row takes no space.
    const qreal height = pills_.isEmpty() ? 0 : y + kHeight;
    setImplicitSize(right, height);
    setSize(QSizeF(right, height));
    // The place of the pill under the pointer may have moved.
    if (hovered_ >= pills_.size())
        hovered_ = -1;
    // Sent even when the index is unchanged, because hoveredRect and hoveredTooltip share this
    // signal and the pill itself may have moved or changed.
    emit hoveredChanged();
    update();
    emit layoutChanged();
}

int ReactionPills::pillAt(qreal x, qreal y) const
{
    for (int i = 0; i < pills_.size(); ++i)
        if (pills_[i].rect.contains(x, y))
            return i;
    return -1;
}

QRectF ReactionPills::pillRect(int index) const
{
    return index >= 0 && index < pills_.size() ? pills_[index].rect : QRectF();
}

void ReactionPills::setHovered(int index)
{
    if (index == hovered_)
        return;
    hovered_ = index;
    emit hoveredChanged();
}

// Returns a null image both while the picture is loading and once it has failed;
// pill.pictureFailed tells the two apart, so paint() must read it after this call. The size asked
// for is in device pixels: a 16 px glyph at a ratio of 1.5 is requested at 24.
QImage ReactionPills::pictureOf(Pill& pill, qreal dpr)
{
    if (pill.pictureFailed)
        return {};
    const EmojiImageCache::Entry entry =
        EmojiImageCache::instance().image(qmlEngine(this), pill.source, qCeil(pill.emojiRect.height() * dpr), this);
    if (entry.state == EmojiImageCache::State::Failed) {
        // Its text takes another width: lay out again on the item's own thread.
        pill.pictureFailed = true;
        // Several pills may fail during one paint; the flag folds them into one queued layout.
        if (!relayoutQueued_) {
            relayoutQueued_ = true;
            QMetaObject::invokeMethod(this, &ReactionPills::relayout, Qt::QueuedConnection);
        }
    }
    return entry.state == EmojiImageCache::State::Ready ? entry.image : QImage();
}

void ReactionPills::paint(QPainter* painter)
{
    const qreal dpr = painter->device()->devicePixelRatioF();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (Pill& p : pills_) {
        painter->setPen(QPen(QColor::fromRgba(p.mine ? kAccent : kBorder), 1));
        painter->setBrush(QColor::fromRgba(p.mine ? kMineFill : AppTheme::surface));
        // The half-pixel inset puts the 1 px outline on pixel centres and inside the rectangle.
        // The radius of 12 is half of kHeight, which makes the ends round, so change the two
        // together.
        painter->drawRoundedRect(p.rect.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

        const QImage picture = pictureOf(p, dpr);
        if (!picture.isNull()) {
            // Pictures that are not square keep their shape: 32 × 16 in a 16 px square is drawn at
            // 16 × 8, centred.
            const QSizeF fitted = QSizeF(picture.size()).scaled(p.emojiRect.size(), Qt::KeepAspectRatio);
            painter->drawImage(QRectF(p.emojiRect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                               picture);
        } else if (p.pictureFailed) {
            // A picture still loading leaves its place blank. In the paint where a failure is
            // first seen, the text is drawn in the old, narrower rectangle, unclipped, until the
            // queued layout runs.
            painter->setFont(fallbackFont());
            painter->setPen(QColor::fromRgba(kFallbackColor));
            painter->drawText(p.emojiRect, Qt::AlignCenter | Qt::TextDontClip, fallbackText(p.key, p.name, p.custom));
        }

        const QRectF countRect(p.emojiRect.right() + kEmojiGap, p.rect.top(), p.rect.right() - kPadding - p.emojiRect.right() - kEmojiGap,
                               p.rect.height());
        painter->setFont(countFont());
        painter->setPen(QColor::fromRgba(p.mine ? kAccent : kCountColor));
        painter->drawText(countRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, p.countText);
    }
}

void ReactionPills::hoverMoveEvent(QHoverEvent* event)
{
    setHovered(pillAt(event->position().x(), event->position().y()));
    // Left unaccepted so that items beneath can follow the pointer as well.
    event->ignore();
}

void ReactionPills::hoverLeaveEvent(QHoverEvent* event)
{
    setHovered(-1);
    event->ignore();
}

void ReactionPills::mousePressEvent(QMouseEvent* event)
{
    pressed_ = pillAt(event->position().x(), event->position().y());
    // A press between pills is the row's.
    if (pressed_ < 0)
        event->ignore();
}

void ReactionPills::mouseReleaseEvent(QMouseEvent* event)
{
    const int at = pillAt(event->position().x(), event->position().y());
    // Reset before the signal, so no stale press survives whatever the handler does. A tap needs
    // press and release on the same index; sliding to another pill cancels it. `at` was found in
    // the current list, so it is a valid index even if the pills changed in between.
    const int pressed = std::exchange(pressed_, -1);
    if (pressed >= 0 && at == pressed) {
        // Copies: the answer may replace the pills while the signal is still being delivered.
        const QString key = pills_[at].key;
        const QString emojiId = pills_[at].emojiId;
        emit toggled(key, emojiId);
    }
}

void ReactionPills::mouseUngrabEvent()
{
    // Another item, such as a list that starts to flick, may take the mouse over; the press must
    // then not end as a tap.
    pressed_ = -1;
}

} // namespace ch
