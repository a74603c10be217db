#include "shared/widgets/message_views/RarityImageProvider.h"

#include "core/api/MediaFetch.h"
#include "core/theme/AppTheme.h"
#include "shared/widgets/message_text/EmojiTokens.h"
#include "shared/widgets/message_views/MessageHtml.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <QUrl>

#include <utility>

namespace ch {

namespace {

struct Glow {
    QRgb color;
    double blur;
};

QList<Glow> glowsOf(int tier)
{
    switch (tier) {
    case 1: return {{0xB300E676, 5}, {0x5500E676, 12}};
    case 2: return {{0xC229B6F6, 6}, {0x6629B6F6, 15}};
    case 3: return {{0xCC7C4DFF, 7}, {0x707C4DFF, 18}};
    case 4: return {{0xE6FFB74D, 8}, {0x99FFB74D, 20}, {0x40FFB74D, 34}};
    default: return {};
    }
}

// The picture is drawn on a pool thread, but it is handed over and `finished` emitted on the
// response's own thread, from its event loop: the caller connects to `finished` only after
// requestImageResponse has returned, and a signal emitted before that reaches nobody (the picture
// would never show and the response would never be freed).
class Response : public QQuickImageResponse {
public:
    Response(int tier, int side) : tier_(tier), side_(side) {}
    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(image_); }

    // Any thread.
    void finish(const QImage& content) { deliver(framedEmoji(content, tier_, side_)); }
    void finishPlain(const QImage& image) { deliver(image); }

private:
    void deliver(QImage image)
    {
        QMetaObject::invokeMethod(this, [this, image = std::move(image)] {
            image_ = image;
            emit finished();
        }, Qt::QueuedConnection);
    }

    int tier_;
    int side_;
    QImage image_;
};

// The glyph of an emoji centred in a square, at `fill` of its side.
QImage emojiGlyph(const QString& emoji, int side, double fill = 0.8)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(AppTheme::emojiFont(int(side * fill)));
    p.setPen(QColor(0xFFDCDDDE));
    p.drawText(image.rect(), Qt::AlignCenter, emoji);
    return image;
}

} // namespace

QImage framedEmoji(const QImage& content, int tier, int side)
{
    side = std::clamp(side, 8, 256);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The glow takes the outer fifth of the square; the frame and the emoji sit inside it.
    const double margin = side * 0.16;
    const QRectF frame(margin, margin, side - 2 * margin, side - 2 * margin);
    const double unit = side / 40.0;
    for (const Glow& g : glowsOf(tier)) {
        QColor c = QColor::fromRgba(g.color);
        const int steps = 6;
        for (int i = steps; i >= 1; --i) {
            QColor layer = c;
            layer.setAlphaF(c.alphaF() * 0.22 * (steps - i + 1) / steps);
            const double grow = std::min(margin, g.blur * unit * 0.5) * i / steps;
            p.setPen(Qt::NoPen);
            p.setBrush(layer);
            p.drawRoundedRect(frame.adjusted(-grow, -grow, grow, grow), 4 + grow, 4 + grow);
        }
    }
    p.setBrush(QColor(0x1E, 0x1F, 0x22));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(frame, 4, 4);
    if (!content.isNull()) {
        const QRectF inner = frame.adjusted(2, 2, -2, -2);
        const QSizeF fitted = QSizeF(content.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), content);
    }
    QColor border = rarityColor(tier);
    border.setAlphaF(0.85);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(border, (tier >= 3 ? 2.0 : 1.5) * std::max(1.0, side / 36.0)));
    p.drawRoundedRect(frame, 4, 4);
    return out;
}

QQuickImageResponse* RarityImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    // <tier>/<i|e|g>/<payload>, or <tier>/space
    const int first = int(id.indexOf(QLatin1Char('/')));
    const int tier = std::clamp(id.left(first).toInt(), 0, 4);
    const QString kind = id.mid(first + 1, 1);
    const QString payload = QUrl::fromPercentEncoding(id.mid(first + 3).toUtf8());
    const int side = requestedSize.isValid() && requestedSize.width() > 0 ? requestedSize.width() : 48;
    auto* response = new Response(tier, side);
    if (kind == QLatin1String("s")) {
        // Room kept in a text for a view drawn over it: nothing to see.
        QImage room(side, side, QImage::Format_ARGB32_Premultiplied);
        room.fill(Qt::transparent);
        response->finish(room);
        return response;
    }
    if (kind == QLatin1String("g")) {
        // A plain emoji: the glyph alone, the whole square.
        QThreadPool::globalInstance()->start([response, payload, side] {
            response->finishPlain(emojiGlyph(payload.left(32), side, 0.95));
        });
        return response;
    }
    if (kind == QLatin1String("e")) {
        QThreadPool::globalInstance()->start([response, payload, side] {
            response->finish(emojiGlyph(payload.left(32), side));
        });
        return response;
    }
    if (!isLaunchableUrl(payload)) {
        response->finish({});
        return response;
    }
    MediaFetch::fetchThen(QUrl(payload), AnswerKind::Image, response, [response, tier](const MediaFetch::Result& result) {
        QImage image;
        if (result.ok())
            image.loadFromData(result.bytes);
        if (tier == 0)
            response->finishPlain(image);
        else
            response->finish(image);
    });
    return response;
}

} // namespace ch
