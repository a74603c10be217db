/*
 * Filters the store's playing animations through two records: what is on screen now, and which
 * play each key showed last.
 */
#include "features/soundboard/animations/AnimationCues.h"

namespace ch {

QVector<AnimationCue> AnimationCues::take(const SoundboardState& state)
{
    QVector<AnimationCue> cues;
    for (auto it = state.activeAnimations.cbegin(); it != state.activeAnimations.cend(); ++it) {
        if (!it.value())
            continue;
        const QString& sender = it.key();
        const SoundboardAnimation& animation = *it.value();
        const QString key = sender + QLatin1Char(':') + animation.animationType();
        if (onScreen_.contains(key))
            continue;
        const quint64 play = state.animationPlays.value(sender, 0);
        // The contains test is needed because a missing key also reads as 0, the number of a
        // sender without a counted play.
        if (shownPlay_.contains(key) && shownPlay_.value(key) == play)
            continue;
        // Nothing is recorded for this play, so a later take can still show it after a release.
        if (onScreen_.size() >= kMaxOnScreen)
            break;
        shownPlay_.insert(key, play);
        onScreen_.insert(key);
        const auto emoji = state.activeEmojis.value(sender);
        cues.push_back({key, animation.animationType(),
                        animation.config().toVariantMap(),
                        emoji && !emoji->isEmpty() ? *emoji : QStringLiteral("\u2B50")});
    }
    return cues;
}

void AnimationCues::release(const QString& key)
{
    onScreen_.remove(key);
}

void AnimationCues::clear()
{
    // shownPlay_ stays, so a play already shown does not start again.
    onScreen_.clear();
}

} // namespace ch
