#pragma once

#include "features/soundboard/animations/AnimationRandom.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <optional>

namespace ch::anim {

// Configs come from other users: no overlay makes more particles than this, whatever its
// "bursts", "count" or "lanes" say.
constexpr int kMaxParticles = 200;

enum class ParticleMode { Rain, Drift, Rise, Burst, Fountain, Zoom };

// One particle, fixed when it is spawned; where it is at t is a pure function of these fields.
struct Particle {
    double x = 0, y = 0;    // start, as fractions of the overlay's width and height
    double vx = 0, vy = 0;  // px/s (burst and fountain; y grows downwards)
    double size = 0;        // font size in px
    double delay = 0;       // start as a fraction of the timeline
    double speed = 1;       // travel factor
    double swayAmp = 0;     // px
    double phase = 0;       // radians
    bool rises = false;
};

struct ParticleSetup {
    ParticleMode mode = ParticleMode::Rain;
    QString sprite;
    double durationS = 3.0;
    QVector<Particle> particles;
};

// Where and how one glyph is drawn: its centre, font size and opacity.
struct GlyphPlacement {
    double x = 0, y = 0, size = 0, opacity = 0;
};

// Any text but the six names counts as rain.
ParticleMode particleModeOf(const QString& mode);
int particleDurationMs(const QString& mode);

// The start state from a merged config: mode, sprite (the emoji when the config has none) and
// every particle, drawn from `random` in a fixed order.
ParticleSetup setupParticles(const QVariantMap& config, const QString& emoji, const AnimationRandom& random);

// Where the particle is at progress t in an overlay of `size`; none while it has not started or
// when there is nothing to draw.
std::optional<GlyphPlacement> placeParticle(const Particle& p, ParticleMode mode, double t, double durationS,
                                            QSizeF size);
// The one glyph of the zoom mode.
std::optional<GlyphPlacement> zoomGlyph(double t, QSizeF size);

// A config count cut to a whole number within [0, kMaxParticles]; not a number: the fallback.
int configCount(const QVariantMap& config, const QString& key, int fallback);

constexpr int kConfettiDurationMs = 3500;

} // namespace ch::anim
