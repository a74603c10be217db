#pragma once

#include <QString>

class QImage;
class QQuickWindow;
class QSGTexture;

namespace ch {

// The scene-graph textures of inline emoji pictures, one per picture (source and size) and
// window, shared by every message text that shows it: a row scrolled back into view, or the
// hundredth row with the same emoji, uploads nothing. Textures live until the window's scene
// graph goes away. Called from the window's render thread while its items are synchronised.
class EmojiTextures {
public:
    static QSGTexture* texture(QQuickWindow* window, const QString& key, const QImage& image);
};

} // namespace ch
