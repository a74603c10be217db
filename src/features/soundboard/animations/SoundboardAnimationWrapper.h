#pragma once

#include "core/state/Subscription.h"
#include "features/soundboard/animations/AnimationCues.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;
class SoundboardAnimationOverlay;

// Puts the animations of the soundboard clips that play on screen, above the window's pages:
// one overlay per sender and type at a time, each for its own length. Placed in the voice bar,
// so animations arrive while the user is in a voice channel. Nothing is shown while the
// preference "soundboard_receive_animations" is false (absent counts as true), while the
// platform asks for reduced motion, or while the wrapper is not on screen. Removing the wrapper
// removes its overlays.
class SoundboardAnimationWrapper : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int overlayCount READ overlayCount NOTIFY overlaysChanged)
public:
    explicit SoundboardAnimationWrapper(QQuickItem* parent = nullptr);
    SoundboardAnimationWrapper(ProviderContainer& container, QQuickItem* parent = nullptr);
    ~SoundboardAnimationWrapper() override;

    int overlayCount() const { return int(overlays_.size()); }
    // The overlays on screen by key (tests).
    QStringList keysOnScreen() const;

signals:
    void overlaysChanged();

private:
    void onStore();
    void removeAll();

    ProviderContainer* container_;
    Subscription store_;
    AnimationCues cues_;
    QHash<QString, QPointer<SoundboardAnimationOverlay>> overlays_;
};

} // namespace ch
