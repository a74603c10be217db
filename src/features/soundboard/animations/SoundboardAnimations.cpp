/*
 * Gives QML access to the animation registry and plays previews. The lookups by type search the
 * registry on each call and keep no state; an unknown type yields an empty or invalid value
 * instead of an error. preview() puts an overlay into the window's top layer and passes its end on
 * to a script callback.
 */
#include "features/soundboard/animations/SoundboardAnimations.h"

#include "features/soundboard/animations/AnimationLayer.h"
#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/SoundboardAnimationOverlay.h"

#include <QQuickWindow>

#include <memory>

namespace ch {

QVariantList SoundboardAnimations::animations() const
{
    QVariantList out;
    for (const auto& def : kAnimations())
        out.push_back(QVariantMap{{QStringLiteral("id"), def.type}, {QStringLiteral("label"), def.label()}});
    return out;
}

QString SoundboardAnimations::labelOf(const QString& type) const
{
    const AnimationDef* def = animationByType(type);
    return def ? def->label() : QString();
}

QStringList SoundboardAnimations::fieldsOf(const QString& type) const
{
    // Any field but the sprite is reported as "text", so a further AnimField value would need its
    // own case.
    QStringList out;
    if (const AnimationDef* def = animationByType(type))
        for (AnimField f : def->fields)
            out.push_back(f == AnimField::Sprite ? QStringLiteral("sprite") : QStringLiteral("text"));
    return out;
}

QVariant SoundboardAnimations::defaultOf(const QString& type, const QString& key) const
{
    const AnimationDef* def = animationByType(type);
    return def ? def->defaults.value(key) : QVariant();
}

QVariantMap SoundboardAnimations::sanitize(const QVariantMap& config) const
{
    return sanitizeAnimConfig(config);
}

QVariantMap SoundboardAnimations::withField(const QVariantMap& config, const QString& key, const QString& value) const
{
    // The caller's map stays as it is: style "news" and text "Hi" with an empty value for text
    // gives a copy holding only the style.
    QVariantMap next = config;
    if (value.isEmpty())
        next.remove(key);
    else
        next.insert(key, value);
    return next;
}

void SoundboardAnimations::preview(QQuickItem* context, const QString& type, const QVariantMap& config,
                                   const QString& emoji, const QJSValue& onDone)
{
    // The first call of finish ends the preview; later ones do nothing.
    auto called = std::make_shared<bool>(false);
    // The flag is shared because connect() stores its own copy of this lambda.
    auto finish = [called, onDone]() mutable {
        if (*called)
            return;
        *called = true;
        if (onDone.isCallable())
            onDone.call();
    };
    AnimationLayer* layer = context ? AnimationLayer::forWindow(context->window(), AnimationLayer::Level::Top) : nullptr;
    SoundboardAnimationOverlay* overlay = layer ? layer->show(type, config, emoji) : nullptr;
    // Without a context, layer or overlay no done() can arrive, so the callback runs before
    // preview() returns.
    if (!overlay) {
        finish();
        return;
    }
    connect(overlay, &SoundboardAnimationOverlay::done, this, finish);
}

} // namespace ch
