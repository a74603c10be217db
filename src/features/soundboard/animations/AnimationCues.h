#pragma once

#include "features/soundboard/SoundboardState.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace ch {

// An animation to put on screen under `key` (sender's user id, ":", type).
struct AnimationCue {
    QString key;
    QString type;
    QVariantMap config;
    QString emoji;
    bool operator==(const AnimationCue&) const = default;
};

// Decides which of the store's playing animations go on screen: one overlay per sender and type
// at a time, a second one of the same sender and type while the first runs is dropped, and one
// play shows its animation once, however long its clip lasts and however often the store's map
// changes meanwhile (the store numbers every play that carries an animation).
class AnimationCues {
public:
    static constexpr int kMaxOnScreen = 10;

    // The cues of this state of the store, in the map's order; each is counted on screen until
    // released.
    QVector<AnimationCue> take(const SoundboardState& state);
    void release(const QString& key);
    bool onScreen(const QString& key) const { return onScreen_.contains(key); }
    int onScreenCount() const { return int(onScreen_.size()); }
    void clear();

private:
    QSet<QString> onScreen_;
    QHash<QString, quint64> shownPlay_;  // key → the play whose animation was shown last
};

} // namespace ch
