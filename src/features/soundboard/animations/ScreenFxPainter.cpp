/*
 * Draws the full-area soundboard effects, one of seven per painter. The constructor turns the
 * config's text into an effect; paint() asks the scene functions for geometry and opacities at t
 * and puts them on the painter. Only the falling code has random state: its columns are drawn once
 * at construction, so a frame follows from t, the size and those columns, and frames may come in
 * any order.
 */
#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/AnimationCurves.h"
#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/ScreenFxScene.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>

namespace ch::anim {

namespace {

// Multiplies the alpha the colour already has: a half-opaque red at opacity 0.5 ends at 0.25.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)) * c.alphaF());
    return c;
}

// A gradient that is clear up to `clearUntil` of the radius and then rises to `colour`, which
// also fills everything beyond the radius.
void fillEdgeGradient(QPainter& painter, QSizeF size, QPointF centre, double radius, double clearUntil, QColor colour)
{
    if (colour.alphaF() <= 0 || radius <= 0)
        return;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, withOpacity(colour, 0));
    gradient.setColorAt(clearUntil, withOpacity(colour, 0));
    gradient.setColorAt(1, colour);
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

class ScreenFxPainter final : public AnimationPainter {
public:
    ScreenFxPainter(const QVariantMap& config, const AnimationRandom& random)
        : effect_(screenEffectOf(textOf(config, QStringLiteral("effect"), QStringLiteral("nuke"))))
    {
        if (effect_ == ScreenEffect::Matrix)
            columns_ = makeMatrixColumns(random);
    }

    void paint(QPainter& painter, QSizeF size, double t) override
    {
        const QRectF all(QPointF(0, 0), size);
        const double m = std::min(size.width(), size.height());
        switch (effect_) {
        case ScreenEffect::Nuke: {
            painter.fillRect(all, withOpacity(Qt::white, nukeFlashOpacity(t)));
            const ShockRing ring = nukeRing(t, size);
            if (ring.opacity > 0 && ring.radius > 0) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(withOpacity(Qt::white, ring.opacity), ring.lineWidth));
                painter.drawEllipse(all.center(), ring.radius, ring.radius);
            }
            break;
        }
        case ScreenEffect::VignettePulse:
        case ScreenEffect::Heartbeat:
            // m is the shorter side. At 800 by 600 the middle stays clear for 0.55 * 660 = 363
            // pixels, and a corner, 500 pixels out, gets about 46% of the edge colour. That colour
            // itself peaks at alpha 0.55.
            fillEdgeGradient(painter, size, all.center(), 1.1 * m, 0.55,
                             withOpacity(QColor::fromRgba(0xFFED4245), 0.55 * clamp01(pulseIntensity(effect_, t))));
            break;
        case ScreenEffect::Spotlight:
            // The light is the part left clear: at a shorter side of 600 it reaches 126 pixels
            // from the moving centre, and the full darkness starts at 210.
            fillEdgeGradient(painter, size, spotlightCentre(t, size), 0.35 * m, 0.6,
                             withOpacity(Qt::black, 0.85 * spotlightDarkness(t)));
            break;
        case ScreenEffect::Glitch: {
            const double opacity = glitchOpacity(t);
            for (const GlitchBar& bar : glitchBars(t, size.height()))
                painter.fillRect(QRectF(bar.shift, bar.y, size.width(), bar.height), withOpacity(bar.colour, opacity));
            break;
        }
        case ScreenEffect::CrtOff: {
            const CrtFrame f = crtOffFrame(t, size);
            // The cover goes down first: the white picture exists only from t = 0.5 on, when the
            // black is already opaque and would hide anything below it.
            painter.fillRect(all, withOpacity(Qt::black, f.blackOpacity));
            if (f.white)
                painter.fillRect(*f.white, withOpacity(Qt::white, f.whiteOpacity));
            break;
        }
        case ScreenEffect::Matrix: {
            QFont font = QGuiApplication::font();
            font.setPixelSize(int(kMatrixGlyphPx));
            painter.setFont(font);
            const QColor green = QColor::fromRgba(0xFF00E676);
            const double ascent = QFontMetricsF(font).ascent();
            for (const MatrixGlyph& g : matrixGlyphs(columns_, t, size)) {
                painter.setPen(withOpacity(g.head ? QColor(Qt::white) : green, g.opacity));
                // drawText() takes a point on the baseline, while the scene gives the glyph's top
                // left corner, so the ascent is added.
                painter.drawText(g.topLeft + QPointF(0, ascent), g.glyph);
            }
            break;
        }
        }
    }

private:
    ScreenEffect effect_;
    QVector<MatrixColumn> columns_;
};

} // namespace

std::unique_ptr<AnimationPainter> makeScreenFxPainter(const QVariantMap& config, const AnimationRandom& random)
{
    return std::make_unique<ScreenFxPainter>(config, random);
}

} // namespace ch::anim
