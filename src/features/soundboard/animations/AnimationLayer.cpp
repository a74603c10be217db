/*
 * Puts animation overlays above a window's content, in up to two layers per window: one below the
 * popups and one above them. forWindow finds or creates the layer, show adds a running overlay to
 * it, and each overlay removes itself when done.
 */
#include "features/soundboard/animations/AnimationLayer.h"

#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/SoundboardAnimationOverlay.h"

#include <QQuickWindow>

namespace ch {

namespace {
// The popups' overlay of Qt Quick Controls sits at 1000001 in the root item.
constexpr double kPagesZ = 1000000;
constexpr double kTopZ = 1000002;

const char* layerName(AnimationLayer::Level level)
{
    return level == AnimationLayer::Level::Pages ? "soundboardAnimationLayer" : "soundboardPreviewLayer";
}
} // namespace

AnimationLayer::AnimationLayer(QQuickItem* root) : QQuickItem(root)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // Disabling the layer also disables its child items, so input reaches what lies beneath the
    // overlays.
    setEnabled(false);
    fitToRoot();
    connect(root, &QQuickItem::widthChanged, this, &AnimationLayer::fitToRoot);
    connect(root, &QQuickItem::heightChanged, this, &AnimationLayer::fitToRoot);
}

AnimationLayer* AnimationLayer::forWindow(QQuickWindow* window, Level level)
{
    if (!window)
        return nullptr;
    QQuickItem* root = window->contentItem();
    const QString name = QString::fromLatin1(layerName(level));
    // The object name tells the two levels apart, so repeated calls for one level share a layer.
    for (QQuickItem* child : root->childItems())
        if (auto* layer = qobject_cast<AnimationLayer*>(child); layer && layer->objectName() == name)
            return layer;
    auto* layer = new AnimationLayer(root);
    layer->setObjectName(name);
    layer->setZ(level == Level::Pages ? kPagesZ : kTopZ);
    return layer;
}

void AnimationLayer::fitToRoot()
{
    if (auto* root = parentItem()) {
        setSize(root->size());
        for (QQuickItem* child : childItems())
            child->setSize(size());
    }
}

SoundboardAnimationOverlay* AnimationLayer::show(const QString& type, const QVariantMap& config, const QString& emoji)
{
    if (!animationByType(type))
        return nullptr;
    auto* overlay = new SoundboardAnimationOverlay(this);
    // Start waits until type, config, emoji and size are set and done is connected, so even an
    // immediate end is handled.
    overlay->setAutoStart(false);
    overlay->setType(type);
    overlay->setConfig(config);
    overlay->setEmoji(emoji);
    overlay->setSize(size());
    connect(overlay, &SoundboardAnimationOverlay::done, overlay, [overlay] {
        overlay->setVisible(false);
        // The overlay is still emitting its own signal here, so deletion has to wait for the event
        // loop.
        overlay->deleteLater();
    });
    overlay->start();
    return overlay;
}

int AnimationLayer::overlayCount() const
{
    int n = 0;
    // A finished overlay stays a child until its deferred deletion, hence the finished test.
    for (QQuickItem* child : childItems())
        if (auto* o = qobject_cast<SoundboardAnimationOverlay*>(child); o && !o->finished())
            ++n;
    return n;
}

} // namespace ch
