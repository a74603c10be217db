#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

namespace ch {

class SoundboardAnimationOverlay;

// A full-window layer of the window's root item that soundboard animations are drawn in. It takes
// no input. `Pages` lies above the application's pages and below its dialogs and sheets; `Top`
// lies above every dialog and sheet (previews asked for from one).
class AnimationLayer : public QQuickItem {
    Q_OBJECT
public:
    enum class Level { Pages, Top };

    // The window's layer of that level, made on first use.
    static AnimationLayer* forWindow(QQuickWindow* window, Level level);

    // Inserts and starts an overlay on top of the others; it removes itself when done. Null for
    // an animation type that is not known (nothing is inserted).
    SoundboardAnimationOverlay* show(const QString& type, const QVariantMap& config, const QString& emoji);

    int overlayCount() const;

private:
    explicit AnimationLayer(QQuickItem* root);
    void fitToRoot();
};

} // namespace ch
