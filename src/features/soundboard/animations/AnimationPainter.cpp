/*
 * Turns a registry entry into the painter that draws it, and holds the text cutting and centred
 * text drawing that painters share. Confetti takes no config and text cards no random source, so
 * only what each factory uses is passed on.
 */
#include "features/soundboard/animations/AnimationPainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace ch::anim {

QString cutText(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int n = max;
    // With max 32 and a high surrogate at index 31, its low half would be cut off, so 31 units are
    // kept.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

void drawCentredGlyph(QPainter& painter, const QString& text, QPointF centre, double px, double opacity)
{
    if (px <= 0 || opacity <= 0 || text.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, qRound(px)));
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(text);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setOpacity(std::min(1.0, opacity));
    // drawText takes the baseline origin, so the box's offset from it is subtracted: top -20 and
    // height 24 put the baseline 8 px below the centre.
    painter.drawText(QPointF(centre.x() - box.width() / 2 - box.left(), centre.y() - box.height() / 2 - box.top()), text);
    painter.restore();
}

std::unique_ptr<AnimationPainter> makeAnimationPainter(const AnimationDef& def, const QVariantMap& mergedConfig,
                                                       const QString& emoji, const AnimationRandom& random)
{
    switch (def.overlay) {
    case AnimOverlayKind::Particles: return makeParticlePainter(mergedConfig, emoji, random);
    case AnimOverlayKind::Confetti: return makeConfettiPainter(emoji, random);
    case AnimOverlayKind::ScreenFx: return makeScreenFxPainter(mergedConfig, random);
    case AnimOverlayKind::TextCard: return makeTextCardPainter(mergedConfig, emoji);
    }
    return nullptr;
}

} // namespace ch::anim
