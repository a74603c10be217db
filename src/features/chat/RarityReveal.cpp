/*
 * Chooses the emoji roll worth revealing and supplies the numbers that drive its animation. The
 * free functions hold the rules and keep no state; the QObject wraps them for QML, turning variant
 * maps into rolls and back. pick() gathers everything one reveal needs into a single map, after
 * which QML calls displayTier() with its own progress values. Only the reduced-motion flag is
 * stored, while the sound switch and the sounds go through the app's provider container.
 */
#include "features/chat/RarityReveal.h"

#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/state/ProviderContainer.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <algorithm>
#include <cmath>

namespace ch {

namespace rarity_reveal {

namespace {

struct TierTiming {
    int spinMs;
    int holdMs;
    int particles;
    double badgeScale;
};

// Indexed by tier, 0 to 4, so the order of the rows matters and a new tier also needs the clamps
// in timing() and displayTier() widened.
constexpr TierTiming timings[] = {
    {700, 600, 0, 1.0}, {1000, 600, 4, 1.0}, {1200, 800, 8, 1.15}, {1400, 1000, 16, 1.25}, {1600, 1200, 24, 1.4}};

const TierTiming& timing(int tier)
{
    return timings[std::clamp(tier, 0, 4)];
}

} // namespace

int tierOf(const QString& rarity)
{
    return rarityFromText(rarity);
}

std::optional<EmojiRoll> bestRoll(const QList<EmojiRoll>& rolls)
{
    std::optional<EmojiRoll> best;
    // The strict comparison keeps the earlier roll on a tie: for tiers 1, 3, 3 the second roll
    // wins.
    for (const EmojiRoll& roll : rolls)
        if (!best || tierOf(roll.rarity()) > tierOf(best->rarity()))
            best = roll;
    return best;
}

int spinMs(int tier) { return timing(tier).spinMs; }
int holdMs(int tier) { return timing(tier).holdMs; }
int confettiParticles(int tier) { return timing(tier).particles; }
double badgeScale(int tier) { return timing(tier).badgeScale; }

int displayTier(int finalTier, double spin, double tease)
{
    spin = std::clamp(spin, 0.0, 1.0);
    tease = std::clamp(tease, 0.0, 1.0);
    // finalTier + 6 steps, taken modulo 5, end one tier past the final one. With finalTier 2 a
    // full spin gives 8 mod 5 = 3, and the tease slides that from 3 to 2: at 0.5 it is 2.5, shown
    // as 2. With finalTier 4 the spin ends on 10 mod 5 = 0, so the tease climbs from 0 to 4
    // instead.
    const double m = std::fmod((finalTier + 6) * spin, 5.0);
    return std::clamp(int(std::floor(m + (finalTier - m) * tease)), 0, 4);
}

} // namespace rarity_reveal

// An unset or non-numeric variable reads as 0, which leaves animations on.
RarityReveal::RarityReveal(QObject* parent)
    : QObject(parent), reducedMotion_(qEnvironmentVariableIntValue("CORVIDHALL_REDUCED_MOTION") == 1)
{
}

void RarityReveal::setReducedMotion(bool on)
{
    if (on == reducedMotion_)
        return;
    reducedMotion_ = on;
    emit reducedMotionChanged();
}

QVariantMap RarityReveal::pick(const QVariantList& rolls) const
{
    QList<EmojiRoll> list;
    for (const QVariant& v : rolls)
        list.append(EmojiRoll::fromJson(QJsonObject::fromVariantMap(v.toMap())));
    // pick() returns the tier as a number beside the rarity text, so QML need not map the text
    // itself. A roll without a grapheme yields an empty string here, whereas toVariant() leaves
    // the key out.
    const std::optional<EmojiRoll> best = rarity_reveal::bestRoll(list);
    if (!best)
        return {};
    const int tier = rarity_reveal::tierOf(best->rarity());
    return {{QStringLiteral("name"), best->name()},
            {QStringLiteral("rarity"), best->rarity()},
            {QStringLiteral("grapheme"), best->grapheme().value_or(QString())},
            {QStringLiteral("tier"), tier},
            {QStringLiteral("spinMs"), rarity_reveal::spinMs(tier)},
            {QStringLiteral("holdMs"), rarity_reveal::holdMs(tier)},
            {QStringLiteral("particles"), rarity_reveal::confettiParticles(tier)},
            {QStringLiteral("badgeScale"), rarity_reveal::badgeScale(tier)}};
}

int RarityReveal::displayTier(int finalTier, double spin, double tease) const
{
    return rarity_reveal::displayTier(finalTier, spin, tease);
}

QString RarityReveal::tierName(int tier) const
{
    return rarityTierName(tier);
}

QColor RarityReveal::tierColor(int tier) const
{
    return rarityColor(tier);
}

bool RarityReveal::soundEnabled() const
{
    // hasApp() is tested first because app() is only asked for when there is one; without an app
    // the answer is false and the play functions do nothing.
    return ProviderContainer::hasApp()
        && ProviderContainer::app().read(notificationSettingsProvider).rarityRevealSoundEnabled();
}

void RarityReveal::playSpinSound() const
{
    if (ProviderContainer::hasApp())
        [[maybe_unused]] auto started = ProviderContainer::app().read(soundServiceProvider)->playRaritySpinSound();
}

void RarityReveal::playWinSound() const
{
    if (ProviderContainer::hasApp())
        [[maybe_unused]] auto started = ProviderContainer::app().read(soundServiceProvider)->playRarityWinSound();
}

QVariantList RarityReveal::toVariant(const QList<EmojiRoll>& rolls)
{
    QVariantList out;
    for (const EmojiRoll& r : rolls) {
        QVariantMap m{{QStringLiteral("name"), r.name()}, {QStringLiteral("rarity"), r.rarity()}};
        if (r.grapheme())
            m.insert(QStringLiteral("grapheme"), *r.grapheme());
        out.append(m);
    }
    return out;
}

} // namespace ch
