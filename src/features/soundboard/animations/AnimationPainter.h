#pragma once

#include "features/soundboard/animations/AnimationRandom.h"
#include "features/soundboard/animations/AnimationRegistry.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

class QPainter;

namespace ch::anim {

// Draws one animation's frame at progress t (0 at the start, 1 at the end) over the whole area.
// The start state (particles, columns, confetti) is fixed when the painter is made.
class AnimationPainter {
public:
    virtual ~AnimationPainter() = default;
    virtual void paint(QPainter& painter, QSizeF size, double t) = 0;
};

// Texts from other users are drawn at most this long (the editor allows 80 characters).
constexpr int kMaxDrawnTextLength = 200;
constexpr int kMaxSpriteLength = 32;
// `text` cut to `max` characters without splitting a surrogate pair.
QString cutText(const QString& text, int max);

// The painter of a registry entry for the merged config and the sound's emoji.
std::unique_ptr<AnimationPainter> makeAnimationPainter(const AnimationDef& def, const QVariantMap& mergedConfig,
                                                       const QString& emoji, const AnimationRandom& random);

std::unique_ptr<AnimationPainter> makeParticlePainter(const QVariantMap& config, const QString& emoji,
                                                      const AnimationRandom& random);
std::unique_ptr<AnimationPainter> makeConfettiPainter(const QString& emoji, const AnimationRandom& random);
std::unique_ptr<AnimationPainter> makeScreenFxPainter(const QVariantMap& config, const AnimationRandom& random);
std::unique_ptr<AnimationPainter> makeTextCardPainter(const QVariantMap& config, const QString& emoji);

// One line of text with font size `px`, its laid-out box centred on `centre`.
void drawCentredGlyph(QPainter& painter, const QString& text, QPointF centre, double px, double opacity);

} // namespace ch::anim
