/*
 * Draws the particle overlays by asking the scene code where each glyph is at progress t and
 * painting it there. The particles are set up once in the constructor, so a frame changes nothing
 * but the glyph image cache. Zoom has a single glyph and bypasses that cache.
 */
#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/ParticleScene.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace ch::anim {

namespace {

// Each glyph is laid out once per whole font size and then only blitted: a frame draws up to
// kMaxParticles of them.
class ParticlePainter final : public AnimationPainter {
public:
    ParticlePainter(const QVariantMap& config, const QString& emoji, const AnimationRandom& random)
        : setup_(setupParticles(config, emoji, random))
    {
        // The cut covers a sprite from the config as well as the emoji, and must happen before the
        // first glyph is drawn, as cached images are not redrawn.
        setup_.sprite = cutText(setup_.sprite, kMaxSpriteLength);
    }

    void paint(QPainter& painter, QSizeF size, double t) override
    {
        // The zoom glyph changes size as it animates, so caching would store an image for each
        // size passed through.
        if (setup_.mode == ParticleMode::Zoom) {
            if (const auto g = zoomGlyph(t, size))
                drawCentredGlyph(painter, setup_.sprite, QPointF(g->x, g->y), g->size, g->opacity);
            return;
        }
        for (const Particle& p : setup_.particles) {
            const auto g = placeParticle(p, setup_.mode, t, setup_.durationS, size);
            if (!g)
                continue;
            // A particle keeps its size for its whole life, so it uses one cached image. Rain
            // sizes run from 24 to 40 px, which gives at most 17 images.
            const QImage& image = glyph(qRound(g->size), painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
            if (image.isNull())
                continue;
            // Positions are in logical pixels: an image 60 pixels wide at ratio 2 is 30 wide here,
            // so it is shifted left by 15.
            const QSizeF logical = image.deviceIndependentSize();
            painter.setOpacity(std::min(1.0, g->opacity));
            painter.drawImage(QPointF(g->x - logical.width() / 2, g->y - logical.height() / 2), image);
        }
        painter.setOpacity(1.0);
    }

private:
    // The reference points into the hash and may dangle after a later insertion, so use it before
    // asking for another glyph.
    const QImage& glyph(int px, qreal dpr)
    {
        auto it = glyphs_.find(px);
        if (it != glyphs_.end())
            return *it;
        QImage image;
        if (px > 0 && !setup_.sprite.isEmpty()) {
            QFont font = QGuiApplication::font();
            font.setPixelSize(px);
            const QRectF box = QFontMetricsF(font).boundingRect(setup_.sprite);
            const QSize pixels(std::max(1, int(std::ceil(box.width() * dpr))), std::max(1, int(std::ceil(box.height() * dpr))));
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            // A new QImage has uninitialised pixels, so it must be cleared before the text is
            // drawn.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QPointF(-box.left(), -box.top()), setup_.sprite);
        }
        return *glyphs_.insert(px, image);
    }

    ParticleSetup setup_;
    QHash<int, QImage> glyphs_;
};

} // namespace

std::unique_ptr<AnimationPainter> makeParticlePainter(const QVariantMap& config, const QString& emoji,
                                                      const AnimationRandom& random)
{
    return std::make_unique<ParticlePainter>(config, emoji, random);
}

} // namespace ch::anim
