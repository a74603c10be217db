#pragma once

#include "models/Message.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The rules of the spin reveal that follows a send whose emoji rolled a rarity: which roll is
// shown, how long each tier spins and holds, its confetti and badge scale, and the tier the reel
// shows at each moment. The overlay (RaritySpinReveal.qml) only draws what these say.
namespace rarity_reveal {

// The tier of a roll's rarity text: "green" 1, "blue" 2, "purple" 3, "orange" 4, else 0.
int tierOf(const QString& rarity);
// The first roll of the highest tier; none for an empty list.
std::optional<EmojiRoll> bestRoll(const QList<EmojiRoll>& rolls);
int spinMs(int tier);
int holdMs(int tier);
int confettiParticles(int tier);
double badgeScale(int tier);
// The tier the reel shows at spin progress `spin` and tease progress `tease` (both 0 to 1): it
// races through every tier while spinning, stands one above the final tier when the spin ends
// and the tease carries it onto the final tier.
int displayTier(int finalTier, double spin, double tease);

} // namespace rarity_reveal

// The reveal's rules and its sounds for QML.
class RarityReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Animations off (CORVIDHALL_REDUCED_MOTION=1): the badge shows at once.
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
public:
    explicit RarityReveal(QObject* parent = nullptr);

    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on);

    // {name, rarity, grapheme, tier, spinMs, holdMs, particles, badgeScale} of the roll to reveal
    // among `rolls` (maps of name, rarity, grapheme), or an empty map for none.
    Q_INVOKABLE QVariantMap pick(const QVariantList& rolls) const;
    Q_INVOKABLE int displayTier(int finalTier, double spin, double tease) const;
    Q_INVOKABLE QString tierName(int tier) const;
    Q_INVOKABLE QColor tierColor(int tier) const;
    // The reveal-sound switch of the notification settings, read once per reveal.
    Q_INVOKABLE bool soundEnabled() const;
    Q_INVOKABLE void playSpinSound() const;
    Q_INVOKABLE void playWinSound() const;

    static QVariantList toVariant(const QList<EmojiRoll>& rolls);

signals:
    void reducedMotionChanged();

private:
    bool reducedMotion_ = false;
};

} // namespace ch
