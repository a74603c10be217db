#include "shared/widgets/message_views/EmojiTextures.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickWindow>
#include <QSGTexture>

namespace ch {

namespace {

// Windows may render on threads of their own: the table of every window is guarded.
QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

// A window is in the table from its first texture until it is destroyed; its textures go when
// its scene graph does (it may make a new one later, for which they are made anew).
QHash<QQuickWindow*, QHash<QString, QSGTexture*>>& windows()
{
    static QHash<QQuickWindow*, QHash<QString, QSGTexture*>> table;
    return table;
}

void release(QQuickWindow* window)
{
    QHash<QString, QSGTexture*> textures;
    {
        QMutexLocker locked(&lock());
        auto found = windows().find(window);
        if (found == windows().end())
            return;
        textures.swap(*found);
    }
    qDeleteAll(textures);
}

} // namespace

QSGTexture* EmojiTextures::texture(QQuickWindow* window, const QString& key, const QImage& image)
{
    if (!window || image.isNull())
        return nullptr;
    QMutexLocker locked(&lock());
    auto found = windows().find(window);
    if (found == windows().end()) {
        // The textures belong to the window's graphics context: they go with it, on the thread
        // that renders the window.
        QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { release(window); },
                         Qt::DirectConnection);
        // A window's scene graph is gone before the window is: nothing is left to delete here.
        QObject::connect(window, &QObject::destroyed, [window] {
            QMutexLocker gone(&lock());
            windows().remove(window);
        });
        found = windows().insert(window, {});
    }
    QSGTexture*& texture = (*found)[key];
    if (!texture) {
        texture = window->createTextureFromImage(image);
        if (texture)
            texture->setFiltering(QSGTexture::Linear);
    }
    return texture;
}

} // namespace ch
