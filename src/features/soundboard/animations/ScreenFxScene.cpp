/*
 * Computes what each screen effect shows at progress t from 0 to 1, without drawing. The functions
 * keep no state that changes between calls: the glitch seeds its randomness from t, and the
 * falling code gets its columns, made once beforehand, passed back in. Length and effect are both
 * found through screenEffectOf(), so they agree for any name.
 */
#include "features/soundboard/animations/ScreenFxScene.h"

#include "features/soundboard/animations/AnimationCurves.h"

#include <cmath>
#include <random>

namespace ch::anim {

namespace {
constexpr double kPi = 3.14159265358979323846;
const QColor kRed = QColor::fromRgba(0xFFED4245);
const QColor kGreen = QColor::fromRgba(0xFF00E676);
const QColor kViolet = QColor::fromRgba(0xFF7C4DFF);
} // namespace

ScreenEffect screenEffectOf(const QString& effect)
{
    if (effect == QLatin1String("vignette_pulse"))
        return ScreenEffect::VignettePulse;
    if (effect == QLatin1String("heartbeat"))
        return ScreenEffect::Heartbeat;
    if (effect == QLatin1String("spotlight"))
        return ScreenEffect::Spotlight;
    if (effect == QLatin1String("glitch"))
        return ScreenEffect::Glitch;
    if (effect == QLatin1String("crt_off"))
        return ScreenEffect::CrtOff;
    if (effect == QLatin1String("matrix"))
        return ScreenEffect::Matrix;
    return ScreenEffect::Nuke;
}

int screenFxDurationMs(const QString& effect)
{
    switch (screenEffectOf(effect)) {
    case ScreenEffect::CrtOff: return 900;
    case ScreenEffect::Glitch: return 1200;
    case ScreenEffect::VignettePulse:
    case ScreenEffect::Heartbeat: return 1500;
    case ScreenEffect::Matrix:
    case ScreenEffect::Spotlight: return 3000;
    case ScreenEffect::Nuke: return 2000;
    }
    return 2000;
}

double nukeFlashOpacity(double t)
{
    return clamp01(1 - t / 0.4);
}

ShockRing nukeRing(double t, QSizeF size)
{
    return {easeOut(t) * 0.7 * std::max(size.width(), size.height()), 6 + 18 * t, 0.7 * clamp01(1 - t)};
}

double pulseIntensity(ScreenEffect effect, double t)
{
    // Starting a quarter turn back makes the wave begin at 0. The vignette peaks once, with 0.85
    // at t = 0.5; the heartbeat twice, with 0.925 at 0.25 and 0.775 at 0.75.
    const double a = effect == ScreenEffect::Heartbeat ? 4 * kPi * t - kPi / 2 : 2 * kPi * t - kPi / 2;
    return (std::sin(a) + 1) / 2 * (1 - 0.3 * t);
}

double spotlightDarkness(double t)
{
    double d = 1.0;
    if (t < 0.15)
        d = t / 0.15;
    else if (t > 0.85)
        d = 1 - (t - 0.85) / 0.15;
    return clamp01(d);
}

QPointF spotlightCentre(double t, QSizeF size)
{
    return {(0.5 + 0.12 * std::cos(2 * kPi * t)) * size.width(), (0.45 + 0.08 * std::sin(2 * kPi * t)) * size.height()};
}

QVector<GlitchBar> glitchBars(double t, double height)
{
    // A fresh engine seeded with the step number repeats the bars within a step: t = 0.5 and t =
    // 0.52 both seed 12. The order of the draws below is part of the result.
    std::mt19937 engine(quint32(std::max(0.0, std::floor(24 * clamp01(t)))));
    const auto r = [&engine] {
        // Some standard libraries can return 1.0 here; pulling it just below keeps count within 4
        // to 8.
        const double v = std::generate_canonical<double, 32>(engine);
        return v >= 1.0 ? std::nextafter(1.0, 0.0) : v;
    };
    const int count = 4 + int(r() * 5);
    QVector<GlitchBar> bars;
    bars.reserve(count);
    for (int i = 0; i < count; ++i) {
        GlitchBar bar;
        bar.y = r() * height;
        bar.height = 4 + 28 * r();
        bar.shift = (r() - 0.5) * 40;
        const int pick = int(r() * 3);
        bar.colour = pick == 0 ? kViolet : pick == 1 ? kRed : kGreen;
        bars.push_back(bar);
    }
    return bars;
}

double glitchOpacity(double t)
{
    return 0.5 * clamp01(1 - t);
}

CrtFrame crtOffFrame(double t, QSizeF size)
{
    CrtFrame f;
    const double W = size.width(), H = size.height();
    f.blackOpacity = clamp01(t / 0.5);
    if (t >= 0.5) {
        const double v = clamp01((t - 0.5) / 0.35);
        const double c = clamp01((t - 0.85) / 0.15);
        const double d = 1 - c;
        // The height shrinks first, then the width: at 800 by 600, t = 0.675 gives 800 by 302, and
        // t = 0.925 gives 400 by 2 at opacity 0.5. The inner std::max keeps the upper bound at 2
        // or more, as std::clamp needs ordered bounds.
        const double w = std::clamp(d * W, 2.0, std::max(2.0, W));
        const double h = std::clamp((1 - v) * H + 2, 2.0, std::max(2.0, H));
        f.white = QRectF((W - w) / 2, (H - h) / 2, w, h);
        f.whiteOpacity = clamp01(d);
    }
    return f;
}

QVector<MatrixColumn> makeMatrixColumns(const AnimationRandom& random)
{
    static const QString kGlyphs = QStringLiteral("アカサタナハマヤラワイキシチニヒミリabcdef0123456789");
    QVector<MatrixColumn> cols;
    cols.reserve(kMatrixColumns);
    for (int i = 0; i < kMatrixColumns; ++i) {
        MatrixColumn c;
        c.x = (i + 0.5) / kMatrixColumns;
        c.speed = 0.7 + 0.8 * random();
        c.delay = 0.3 * random();
        // The index is valid only for draws from 0 up to but not including 1. One UTF-16 unit is
        // taken per glyph, so each character of kGlyphs must fit in one.
        for (int g = 0; g < 10; ++g)
            c.glyphs.push_back(kGlyphs.at(int(random() * kGlyphs.size())));
        cols.push_back(c);
    }
    return cols;
}

QVector<MatrixGlyph> matrixGlyphs(const QVector<MatrixColumn>& columns, double t, QSizeF size)
{
    const double W = size.width(), H = size.height();
    const double fade = t > 0.8 ? 1 - (t - 0.8) / 0.2 : 1.0;
    QVector<MatrixGlyph> out;
    for (const auto& col : columns) {
        const double c = clamp01((t - col.delay) * col.speed);
        // 154 is seven glyph heights, so a column that completes its path has even its last glyph
        // below the area. At speed 0.7 it covers at most 0.7 of the way by t = 1; the fade from t
        // = 0.8 on takes it out instead.
        const double e = c * (154 + H);
        for (int k = 0; k <= 6; ++k) {
            const double y = e - kMatrixGlyphPx * k;
            if (y < -kMatrixGlyphPx || y > H)
                continue;
            MatrixGlyph g;
            g.topLeft = QPointF(col.x * W, y);
            // The index moves on every 22 pixels, so the characters change while falling: the head
            // shows entry 4 at e = 100 and entry 5 at e = 122.
            const int index = (int(std::floor(e / kMatrixGlyphPx)) + k) % 10;
            g.glyph = col.glyphs.value(index);
            g.head = k == 0;
            g.opacity = g.head ? fade : clamp01((1 - k / 7.0) * 0.6 * fade);
            out.push_back(g);
        }
    }
    return out;
}

} // namespace ch::anim
