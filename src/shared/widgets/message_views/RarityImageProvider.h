#pragma once

#include <QQuickAsyncImageProvider>

namespace ch {

// "image://rarity/<tier>/i/<percent-encoded image address>" and "image://rarity/<tier>/e/<emoji>":
// a custom emoji image or a Unicode emoji inside the frame of its rolled rarity tier (border,
// glow, scale; tier 0 is the image alone), for the inline images of message texts. Only http and https images are fetched;
// one that fails gives an empty picture.
class RarityImageProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

// The frame of a tier (1 to 4) drawn around `content` on a square of `side` pixels.
QImage framedEmoji(const QImage& content, int tier, int side);

} // namespace ch
