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
        textures = windows().take(window);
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
