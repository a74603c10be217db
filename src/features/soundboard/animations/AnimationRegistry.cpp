/*
 * Holds the fixed table of animations and answers questions about it by type: which entry, which
 * settings, how long it runs. A sound's own config is laid over the entry's defaults, and the
 * merged map is then read through textOf, which supplies a fallback for values that are not text.
 * The duration lookup takes that same path, so it sees the mode, style or effect the entry sets.
 * Nothing here changes after the table is built.
 */
#include "features/soundboard/animations/AnimationRegistry.h"

#include "features/soundboard/animations/ParticleScene.h"
#include "features/soundboard/animations/ScreenFxScene.h"
#include "features/soundboard/animations/TextCardScene.h"

#include <QCoreApplication>

namespace ch {

// The text is looked up on every call and not stored, so a translator installed later takes effect
// the next time a label is asked for. The context string must stay the same as in the table's
// QT_TRANSLATE_NOOP entries, or the lookup finds no translation and gives the English source.
QString AnimationDef::label() const
{
    return QCoreApplication::translate("SoundboardAnimations", labelSource);
}

const QVector<AnimationDef>& kAnimations()
{
    using F = AnimField;
    using K = AnimOverlayKind;
    // These helpers build the defaults maps for the table. Their keys must match the ones read
    // later, such as "mode" in setupParticles and "style" or "effect" in animationDurationMs.
    const auto mode = [](const char* m) { return QVariantMap{{QStringLiteral("mode"), QString::fromLatin1(m)}}; };
    const auto modeSprite = [](const char* m, const QString& sprite) {
        return QVariantMap{{QStringLiteral("mode"), QString::fromLatin1(m)}, {QStringLiteral("sprite"), sprite}};
    };
    const auto card = [](const char* style, const QString& text) {
        return QVariantMap{{QStringLiteral("style"), QString::fromLatin1(style)}, {QStringLiteral("text"), text}};
    };
    const auto fx = [](const char* effect) { return QVariantMap{{QStringLiteral("effect"), QString::fromLatin1(effect)}}; };
    const QVector<F> sprite{F::Sprite};
    const QVector<F> text{F::Text};

    // A function-local static is initialised once, on the first call, and lives until the program
    // ends, so pointers to its elements stay valid. Particle entries without a default sprite,
    // such as emoji_rain, draw the sound's emoji unless the config names a sprite. Fireworks sets
    // 3 bursts, which at the usual 14 particles per burst makes 42.
    static const QVector<AnimationDef> all{
        {QStringLiteral("emoji_rain"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Emoji Rain"), K::Particles, mode("rain"), sprite},
        {QStringLiteral("emoji_fountain"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Emoji Fountain"), K::Particles, mode("fountain"), sprite},
        {QStringLiteral("emoji_zoom"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Emoji Zoom"), K::Particles, mode("zoom"), sprite},
        {QStringLiteral("emoji_burst"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Emoji Burst"), K::Particles, mode("burst"), sprite},
        {QStringLiteral("money_rain"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Money Rain"), K::Particles,
         modeSprite("rain", QStringLiteral("\U0001F4B5")), sprite},
        {QStringLiteral("snow"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Snow"), K::Particles,
         modeSprite("drift", QStringLiteral("\u2744\uFE0F")), sprite},
        {QStringLiteral("leaves"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Falling Leaves"), K::Particles,
         modeSprite("drift", QStringLiteral("\U0001F342")), sprite},
        {QStringLiteral("bubbles"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Bubbles"), K::Particles,
         modeSprite("rise", QStringLiteral("\U0001FAE7")), sprite},
        {QStringLiteral("fireworks"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Fireworks"), K::Particles,
         QVariantMap{{QStringLiteral("mode"), QStringLiteral("burst")},
                     {QStringLiteral("sprite"), QStringLiteral("\u2728")},
                     {QStringLiteral("bursts"), 3}},
         sprite},
        {QStringLiteral("confetti"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Confetti"), K::Confetti, {}, {}},
        {QStringLiteral("wasted"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Wasted"), K::TextCard,
         card("wasted", QStringLiteral("WASTED")), text},
        {QStringLiteral("vs_screen"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Fight!"), K::TextCard,
         card("fight", QStringLiteral("FIGHT!")), text},
        {QStringLiteral("achievement"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Achievement"), K::TextCard,
         card("achievement", QStringLiteral("Achievement Unlocked")), text},
        {QStringLiteral("press_f"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Press F"), K::TextCard,
         card("press_f", QStringLiteral("Press F to pay respects")), text},
        {QStringLiteral("breaking_news"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Breaking News"), K::TextCard,
         card("news", QStringLiteral("BREAKING NEWS")), text},
        {QStringLiteral("subtitle"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Subtitle"), K::TextCard,
         card("subtitle", QStringLiteral("\u266A dramatic sound \u266A")), text},
        {QStringLiteral("nuke"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Nuke"), K::ScreenFx, fx("nuke"), {}},
        {QStringLiteral("vignette_pulse"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Red Alert"), K::ScreenFx, fx("vignette_pulse"), {}},
        {QStringLiteral("heartbeat"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Heartbeat"), K::ScreenFx, fx("heartbeat"), {}},
        {QStringLiteral("spotlight"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Spotlight"), K::ScreenFx, fx("spotlight"), {}},
        {QStringLiteral("glitch"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Glitch"), K::ScreenFx, fx("glitch"), {}},
        {QStringLiteral("crt_off"), QT_TRANSLATE_NOOP("SoundboardAnimations", "TV Off"), K::ScreenFx, fx("crt_off"), {}},
        {QStringLiteral("matrix"), QT_TRANSLATE_NOOP("SoundboardAnimations", "Matrix"), K::ScreenFx, fx("matrix"), {}},
    };
    return all;
}

const AnimationDef* animationByType(const std::optional<QString>& type)
{
    if (!type)
        return nullptr;
    // The comparison is exact and case-sensitive. The returned pointer refers to the static table,
    // so the caller must not delete it.
    for (const auto& def : kAnimations())
        if (def.type == *type)
            return &def;
    return nullptr;
}

QVariantMap mergedAnimConfig(const AnimationDef& def, const QVariantMap& config)
{
    QVariantMap merged = def.defaults;
    // The presence of a key decides, not its value: an empty text in the config still replaces the
    // default. Keys the entry does not know are carried along too.
    for (auto it = config.cbegin(); it != config.cend(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

// Dropping a blank value, rather than keeping it as empty text, lets the entry's default show
// through when the config is merged later.
QVariantMap sanitizeAnimConfig(const QVariantMap& config)
{
    QVariantMap out;
    for (auto it = config.cbegin(); it != config.cend(); ++it) {
        const QVariant& v = it.value();
        if (!v.isValid() || v.isNull())
            continue;
        if (v.typeId() == QMetaType::QString) {
            // Only the ends are trimmed: "  GG  " becomes "GG", inner spaces stay, and a text of
            // spaces alone loses its key.
            const QString trimmed = v.toString().trimmed();
            if (!trimmed.isEmpty())
                out.insert(it.key(), trimmed);
            // Text is fully dealt with here; without this jump the untrimmed value would be
            // inserted below, even for a blank text.
            continue;
        }
        out.insert(it.key(), v);
    }
    return out;
}

int animationDurationMs(const QString& type, const QVariantMap& config)
{
    const AnimationDef* def = animationByType(type);
    if (!def)
        return 0;
    // The merge has to come before the lookup, since the mode usually comes from the defaults:
    // "snow" with an empty config gets "drift" and so 4500 ms, where the bare config would fall
    // back to rain's 3000 ms.
    const QVariantMap merged = mergedAnimConfig(*def, config);
    switch (def->overlay) {
    case AnimOverlayKind::Particles:
        // The fallback must stay the same as the one in setupParticles, which works out its own
        // duration from the mode; otherwise the two lengths would differ for a config whose mode
        // is not text.
        return anim::particleDurationMs(anim::textOf(merged, QStringLiteral("mode"), QStringLiteral("rain")));
    case AnimOverlayKind::Confetti:
        return anim::kConfettiDurationMs;
    case AnimOverlayKind::TextCard:
        return anim::textCardDurationMs(anim::textOf(merged, QStringLiteral("style"), QStringLiteral("subtitle")));
    case AnimOverlayKind::ScreenFx:
        return anim::screenFxDurationMs(anim::textOf(merged, QStringLiteral("effect"), QStringLiteral("nuke")));
    }
    // The switch names every overlay kind and has no default, so the compiler can warn when a new
    // kind is added without a duration.
    return 0;
}

QString anim::textOf(const QVariantMap& config, const QString& key, const QString& fallback)
{
    // An absent key gives an invalid QVariant, whose type is not QString, so it takes the fallback
    // without a separate test. Numbers are not converted to text, and an empty text is returned as
    // it is, not replaced.
    const QVariant v = config.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

} // namespace ch
