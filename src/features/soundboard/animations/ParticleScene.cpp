/*
 * Computes particle animations without drawing them. setupParticles reads the merged config once,
 * picks the mode and spawns the particles in fractions of the overlay's size; placeParticle then
 * works out a position from those values and t alone, so frames may be asked for in any order and
 * at any size. Zoom spawns nothing and is placed by zoomGlyph instead. The random source is used
 * only while spawning.
 */
#include "features/soundboard/animations/ParticleScene.h"

#include "features/soundboard/animations/AnimationCurves.h"
#include "features/soundboard/animations/AnimationRegistry.h"

#include <cmath>

namespace ch::anim {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A single burst sits at a fixed point and draws no random numbers for it; with several, each
// takes three for its centre and delay, shared by all its particles. Reordering the draws changes
// the picture a given seed produces.
QVector<Particle> burstSpawn(int bursts, int perBurst, const AnimationRandom& r)
{
    QVector<Particle> out;
    out.reserve(bursts * perBurst);
    for (int b = 0; b < bursts; ++b) {
        double cx = 0.5, cy = 0.45, delay = 0.0;
        if (bursts != 1) {
            cx = 0.2 + 0.6 * r();
            cy = 0.2 + 0.4 * r();
            delay = 0.4 * r();
        }
        for (int i = 0; i < perBurst; ++i) {
            Particle p;
            p.x = cx;
            p.y = cy;
            p.delay = delay;
            const double angle = 2 * kPi * r();
            const double speed = 250 + 250 * r();
            p.vx = speed * std::cos(angle);
            p.vy = speed * std::sin(angle);
            p.size = 18 + 12 * r();
            out.push_back(p);
        }
    }
    return out;
}

// Swaying particles take six random numbers each and the others five, because the sway width is
// drawn only when needed.
QVector<Particle> verticalSpawn(int count, bool downwards, bool sway, const AnimationRandom& r)
{
    QVector<Particle> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.x = r();
        p.size = sway ? 16 + 16 * r() : 24 + 16 * r();
        p.delay = sway ? 0.5 * r() : 0.35 * r();
        p.speed = sway ? 0.85 + 0.3 * r() : 0.7 + 0.6 * r();
        p.swayAmp = sway ? 12 + 24 * r() : 0.0;
        p.phase = 2 * kPi * r();
        p.rises = !downwards;
        out.push_back(p);
    }
    return out;
}

QVector<Particle> fountainSpawn(int count, const AnimationRandom& r)
{
    QVector<Particle> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.x = 0.5;
        p.y = 1.0;
        // Angles run from 70 to 110 degrees, with 90 straight up. The sine is negated below
        // because y grows downwards.
        const double angle = (70 + 40 * r()) * kPi / 180.0;
        const double speed = 400 + 300 * r();
        p.vx = speed * std::cos(angle);
        p.vy = -speed * std::sin(angle);
        p.size = 20 + 16 * r();
        p.delay = 0.2 * r();
        out.push_back(p);
    }
    return out;
}

} // namespace

// Names are matched exactly, including case, so "Drift" counts as rain.
ParticleMode particleModeOf(const QString& mode)
{
    if (mode == QLatin1String("drift"))
        return ParticleMode::Drift;
    if (mode == QLatin1String("rise"))
        return ParticleMode::Rise;
    if (mode == QLatin1String("burst"))
        return ParticleMode::Burst;
    if (mode == QLatin1String("fountain"))
        return ParticleMode::Fountain;
    if (mode == QLatin1String("zoom"))
        return ParticleMode::Zoom;
    return ParticleMode::Rain;
}

int particleDurationMs(const QString& mode)
{
    switch (particleModeOf(mode)) {
    case ParticleMode::Fountain: return 2000;
    case ParticleMode::Zoom: return 1500;
    case ParticleMode::Drift: return 4500;
    case ParticleMode::Rise: return 3500;
    case ParticleMode::Burst: return 2500;
    case ParticleMode::Rain: return 3000;
    }
    return 3000;
}

int configCount(const QVariantMap& config, const QString& key, int fallback)
{
    const QVariant v = config.value(key);
    bool ok = false;
    double d = 0;
    // Only numeric types are accepted: the text "12" or a boolean gives the fallback, although
    // QVariant could convert both.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        d = v.toDouble(&ok);
        break;
    default:
        return fallback;
    }
    if (!ok || !std::isfinite(d))
        return fallback;
    // The clamp is done on the double because converting an out-of-range double to int is
    // undefined: 1e12 becomes 200, -3 becomes 0 and 7.9 becomes 7.
    return int(std::clamp(std::trunc(d), 0.0, double(kMaxParticles)));
}

ParticleSetup setupParticles(const QVariantMap& config, const QString& emoji, const AnimationRandom& random)
{
    ParticleSetup s;
    s.mode = particleModeOf(textOf(config, QStringLiteral("mode"), QStringLiteral("rain")));
    s.sprite = textOf(config, QStringLiteral("sprite"), emoji);
    s.durationS = particleDurationMs(textOf(config, QStringLiteral("mode"), QStringLiteral("rain"))) / 1000.0;
    switch (s.mode) {
    case ParticleMode::Burst: {
        const int bursts = configCount(config, QStringLiteral("bursts"), 1);
        int perBurst = configCount(config, QStringLiteral("count"), 14);
        // Each count is at most 200 on its own, so the product cannot overflow, but it can pass
        // the limit. 3 bursts of 100 are cut to 66 each, 198 in total. The test for bursts above 0
        // also guards the division.
        if (bursts > 0 && bursts * perBurst > kMaxParticles)
            perBurst = kMaxParticles / bursts;
        s.particles = burstSpawn(bursts, perBurst, random);
        break;
    }
    case ParticleMode::Fountain:
        s.particles = fountainSpawn(configCount(config, QStringLiteral("count"), 12), random);
        break;
    case ParticleMode::Drift:
    case ParticleMode::Rise:
        // Drift and rise differ only in direction; both sway.
        s.particles = verticalSpawn(configCount(config, QStringLiteral("lanes"), 22), s.mode == ParticleMode::Drift,
                                    true, random);
        break;
    case ParticleMode::Rain:
        s.particles = verticalSpawn(configCount(config, QStringLiteral("lanes"), 8), true, false, random);
        break;
    case ParticleMode::Zoom:
        break;
    }
    return s;
}

std::optional<GlyphPlacement> placeParticle(const Particle& p, ParticleMode mode, double t, double durationS,
                                            QSizeF size)
{
    const double W = size.width(), H = size.height();
    GlyphPlacement g;
    g.size = p.size;
    switch (mode) {
    case ParticleMode::Rain:
    case ParticleMode::Drift:
    case ParticleMode::Rise: {
        // Time since the particle's own start, still as a share of the whole timeline: with a
        // delay of 0.3 it ends at 0.7, not at 1.
        const double b = clamp01(t - p.delay);
        if (b <= 0)
            return std::nullopt;
        const double travel = clamp01(b * p.speed);
        if (mode == ParticleMode::Rain) {
            g.x = p.x * W;
            // The centre goes from one font size above the top edge to one below the bottom: with
            // H 600 and size 30, from -30 to 630.
            g.y = -p.size + (2 * p.size + H) * travel;
            g.opacity = 1.0;
        } else {
            const double e = (2 * p.size + H) * travel;
            g.y = p.rises ? H + p.size - e : -p.size + e;
            // The sine would make two full swings over a whole timeline, so a delayed particle
            // makes fewer.
            g.x = p.x * W + p.swayAmp * std::sin(4 * kPi * b + p.phase);
            // Fades over the last fifth of the path: at travel 0.9 the opacity is 0.5.
            g.opacity = travel > 0.8 ? clamp01(1 - (travel - 0.8) * 5) : 1.0;
        }
        break;
    }
    case ParticleMode::Burst:
    case ParticleMode::Fountain: {
        const double c = clamp01(t - p.delay);
        if (c <= 0)
            return std::nullopt;
        // Full opacity for the first half of the timeline after the start, then a linear fade: 0.5
        // at c = 0.75.
        g.opacity = c <= 0.5 ? 1.0 : 1 - (c - 0.5) * 2;
        // Velocities are in px per second, so the fraction is turned into seconds: 0.5 of a 2.5 s
        // burst is 1.25 s.
        const double s = c * durationS;
        g.x = p.x * W + p.vx * s;
        // The 450 is half of a downward pull of 900 px/s². A particle thrown straight up at 600
        // px/s peaks after about 0.67 s, 200 px above its start.
        g.y = p.y * H + p.vy * s + 450 * s * s;
        break;
    }
    case ParticleMode::Zoom:
        return std::nullopt;
    }
    if (g.size <= 0 || g.opacity <= 0)
        return std::nullopt;
    return g;
}

std::optional<GlyphPlacement> zoomGlyph(double t, QSizeF size)
{
    GlyphPlacement g;
    g.x = size.width() / 2;
    g.y = size.height() / 2;
    // The curve's value is scaled by 168 px, so a value of 1 gives a 168 px glyph.
    g.size = elasticOut(t) * 6 * 28;
    // The clamp holds the fade's input at 0 until t passes 0.67; it then rises to 1 at the end.
    g.opacity = 1 - easeOut(clamp01((t - 0.67) / 0.33));
    if (g.size <= 0 || g.opacity <= 0)
        return std::nullopt;
    return g;
}

} // namespace ch::anim
