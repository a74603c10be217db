#pragma once

#include "features/soundboard/animations/AnimationRandom.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>

#include <optional>

namespace ch::anim {

enum class ScreenEffect { Nuke, VignettePulse, Heartbeat, Spotlight, Glitch, CrtOff, Matrix };

// Any text but the seven names counts as the nuke.
ScreenEffect screenEffectOf(const QString& effect);
int screenFxDurationMs(const QString& effect);

// Nuke: the white flash and the shock ring.
double nukeFlashOpacity(double t);
struct ShockRing {
    double radius = 0, lineWidth = 0, opacity = 0;
};
ShockRing nukeRing(double t, QSizeF size);

// Red vignette and heartbeat: how strongly the edges glow.
double pulseIntensity(ScreenEffect effect, double t);

// Spotlight: how dark the window is and where the light is.
double spotlightDarkness(double t);
QPointF spotlightCentre(double t, QSizeF size);

// Glitch: the bars of the step ⌊24t⌋, the same for every frame of that step.
struct GlitchBar {
    double y = 0, height = 0, shift = 0;
    QColor colour;
};
QVector<GlitchBar> glitchBars(double t, double height);
double glitchOpacity(double t);

// TV off: the black cover and the collapsing white picture.
struct CrtFrame {
    double blackOpacity = 0;
    std::optional<QRectF> white;
    double whiteOpacity = 0;
};
CrtFrame crtOffFrame(double t, QSizeF size);

// Falling code.
constexpr int kMatrixColumns = 18;
constexpr double kMatrixGlyphPx = 22;
struct MatrixColumn {
    double x = 0, speed = 1, delay = 0;
    QStringList glyphs;  // 10 one-character texts
};
QVector<MatrixColumn> makeMatrixColumns(const AnimationRandom& random);
struct MatrixGlyph {
    QPointF topLeft;
    QString glyph;
    bool head = false;
    double opacity = 0;
};
QVector<MatrixGlyph> matrixGlyphs(const QVector<MatrixColumn>& columns, double t, QSizeF size);

} // namespace ch::anim
