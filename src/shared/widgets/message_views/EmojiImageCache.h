#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QUrl>

class QQmlEngine;

namespace ch {

// Sources of the "rarity" image provider: a standard emoji's glyph picture ("g"), and an image
// address ("i") or an emoji ("e") in the frame of a rarity tier.
inline QString raritySource(int tier, char kind, const QString& subject)
{
    return QStringLiteral("image://rarity/%1/%2/").arg(tier).arg(QLatin1Char(kind))
        + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

// The pictures of inline emoji (glyphs, custom emoji, rarity frames) of every message text,
// fetched once per source and size from the engine's "rarity" image provider and kept here,
// so that a row scrolled back into view draws them at once. Items that asked while a picture
// was on its way are repainted when it arrives.
class EmojiImageCache {
public:
    enum class State { Loading, Ready, Failed };
    struct Entry {
        State state = State::Loading;
        QImage image;
    };

    static EmojiImageCache& instance();

    // The picture of `source` at `px` device pixels; asks for it (and repaints `requester`
    // when it comes) when it is not there yet.
    Entry image(QQmlEngine* engine, const QString& source, int px, QQuickItem* requester);
    void forget(QQuickItem* requester);

private:
    static QString keyOf(const QString& source, int px);

    QCache<QString, QImage> images_{32 * 1024 * 1024};  // cost in bytes
    QSet<QString> failed_;
    QHash<QString, QList<QPointer<QQuickItem>>> waiting_;
};

} // namespace ch
