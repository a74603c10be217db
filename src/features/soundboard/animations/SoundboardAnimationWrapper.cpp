/*
 * Turns changes of the soundboard store into overlays in the window's layer. Each change runs
 * onStore(), which takes the new cues and asks the layer for one overlay per cue; the key stays in
 * overlays_ until that overlay's done() removes it and releases the cue. On destruction the
 * subscription goes first, then the overlays are stopped.
 */
#include "features/soundboard/animations/SoundboardAnimationWrapper.h"

#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "features/soundboard/SoundboardProviders.h"
#include "features/soundboard/animations/AnimationLayer.h"
#include "platform/ReducedMotion.h"
#include "features/soundboard/animations/SoundboardAnimationOverlay.h"

namespace ch {

namespace {
const QString kReceiveKey = QStringLiteral("soundboard_receive_animations");
}

SoundboardAnimationWrapper::SoundboardAnimationWrapper(QQuickItem* parent)
    : SoundboardAnimationWrapper(ProviderContainer::app(), parent)
{
}

SoundboardAnimationWrapper::SoundboardAnimationWrapper(ProviderContainer& container, QQuickItem* parent)
    : QQuickItem(parent), container_(&container)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Only changes count: the map found now was there before this wrapper.
    store_ = container_->listen(soundboardNotifierProvider, [this](const auto*, const auto&) { onStore(); });
    ReducedMotion::instance();  // starts reading the platform's setting
}

SoundboardAnimationWrapper::~SoundboardAnimationWrapper()
{
    store_ = {};
    removeAll();
}

QStringList SoundboardAnimationWrapper::keysOnScreen() const
{
    QStringList keys = overlays_.keys();
    // QHash has no fixed key order, so sorting makes the result repeatable.
    keys.sort();
    return keys;
}

void SoundboardAnimationWrapper::onStore()
{
    const auto prefs = container_->read(preferenceStoreProvider);
    // Without a preference store animations count as on, too. This check and those below stand
    // before take(), so a change turned away here leaves cues_ as it was.
    if (prefs && !prefs->getBool(kReceiveKey).value_or(true))
        return;
    if (ReducedMotion::instance().reduced())
        return;
    if (!window() || !isVisible())
        return;
    AnimationLayer* layer = AnimationLayer::forWindow(window(), AnimationLayer::Level::Pages);
    if (!layer)
        return;
    bool changed = false;
    for (const AnimationCue& cue : cues_.take(container_->read(soundboardNotifierProvider))) {
        SoundboardAnimationOverlay* overlay = layer->show(cue.type, cue.config, cue.emoji);
        if (!overlay) {
            // Without an overlay no done() will come to release the key, so it happens here.
            cues_.release(cue.key);
            continue;
        }
        overlays_.insert(cue.key, overlay);
        changed = true;
        connect(overlay, &SoundboardAnimationOverlay::done, this, [this, key = cue.key] {
            cues_.release(key);
            overlays_.remove(key);
            emit overlaysChanged();
        });
    }
    if (changed)
        emit overlaysChanged();
}

void SoundboardAnimationWrapper::removeAll()
{
    const auto overlays = overlays_;
    overlays_.clear();
    cues_.clear();
    for (const auto& overlay : overlays) {
        if (!overlay)
            continue;
        // stop() can emit done(), whose handler would emit overlaysChanged() from a wrapper that
        // is being destroyed, so the connection is cut first.
        disconnect(overlay, nullptr, this, nullptr);
        overlay->stop();
    }
}

} // namespace ch
