#pragma once

#include <QString>
#include <QVariantMap>
#include <QVector>

#include <optional>

namespace ch {

// The config fields that the animation editor offers, in this order.
enum class AnimField { Sprite, Text };

// Which overlay draws an animation.
enum class AnimOverlayKind { Particles, Confetti, TextCard, ScreenFx };

// One animation a sound may carry. `type` is the wire id ("animation_type").
struct AnimationDef {
    QString type;
    const char* labelSource;  // English; label() gives it in the chosen language
    AnimOverlayKind overlay;
    QVariantMap defaults;  // applies wherever the sound's own config has no value
    QVector<AnimField> fields;

    QString label() const;
};

// Every animation, in the order pickers list them. Built once.
const QVector<AnimationDef>& kAnimations();

// The entry of `type`, or null for none or an unknown type.
const AnimationDef* animationByType(const std::optional<QString>& type);

// The entry's defaults with every key of `config` put over them.
QVariantMap mergedAnimConfig(const AnimationDef& def, const QVariantMap& config);

// The config as sent to the server: text values trimmed and dropped when blank, null values
// dropped, every other value kept as it is.
QVariantMap sanitizeAnimConfig(const QVariantMap& config);

// How long the overlay of `type` with `config` stays on screen (0 for an unknown type).
int animationDurationMs(const QString& type, const QVariantMap& config);

namespace anim {
// A config value read as text: absent, null or not text gives the fallback.
QString textOf(const QVariantMap& config, const QString& key, const QString& fallback);
} // namespace anim

} // namespace ch
