#pragma once

#include <QImage>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The reaction pills of one message row, laid out and drawn by one item: each pill its emoji
// (the shared emoji pictures, a custom emoji's image) and its count, wrapping at
// `availableWidth`, 4 px apart both ways. The pointer work is the item's too: a tap on a pill
// says which one, and the pill under the pointer is told so that one tooltip can follow it.
// A list scrolling through rows with reactions thus makes one item per row instead of several
// per pill.
class ReactionPills : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The row's pills: maps with key, count, mine, emojiId, name, imageUrl and tooltip.
    Q_PROPERTY(QVariantList pills READ pills WRITE setPills NOTIFY pillsChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY layoutChanged)
    Q_PROPERTY(int count READ count NOTIFY pillsChanged)
    // The pill under the pointer (-1 when none), its place and its who-reacted sentence.
    Q_PROPERTY(int hoveredIndex READ hoveredIndex NOTIFY hoveredChanged)
    Q_PROPERTY(QRectF hoveredRect READ hoveredRect NOTIFY hoveredChanged)
    Q_PROPERTY(QString hoveredTooltip READ hoveredTooltip NOTIFY hoveredChanged)

public:
    explicit ReactionPills(QQuickItem* parent = nullptr);
    ~ReactionPills() override;

    QVariantList pills() const { return source_; }
    void setPills(const QVariantList& pills);
    qreal availableWidth() const { return availableWidth_; }
    void setAvailableWidth(qreal width);
    qreal topPadding() const { return topPadding_; }
    void setTopPadding(qreal padding);
    int count() const { return int(pills_.size()); }
    int hoveredIndex() const { return hovered_; }
    QRectF hoveredRect() const { return pillRect(hovered_); }
    QString hoveredTooltip() const;

    // The pill at a point of the item (-1 between pills), and the place of a pill.
    Q_INVOKABLE int pillAt(qreal x, qreal y) const;
    Q_INVOKABLE QRectF pillRect(int index) const;

    void paint(QPainter* painter) override;

signals:
    void pillsChanged();
    void availableWidthChanged();
    void layoutChanged();
    void hoveredChanged();
    // A tap on a pill: its emoji key and the custom emoji's id ("" for a standard emoji).
    void toggled(const QString& key, const QString& emojiId);

protected:
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    struct Pill {
        QString key, emojiId, name, tooltip, source, countText;
        int count = 0;
        bool mine = false;
        bool custom = false;
        bool pictureFailed = false;  // drawn as its text instead
        QRectF rect;
        QRectF emojiRect;
    };

    void relayout();
    void setHovered(int index);
    QImage pictureOf(Pill& pill, qreal dpr);

    QVariantList source_;
    QList<Pill> pills_;
    qreal availableWidth_ = 0;
    qreal topPadding_ = 0;
    int hovered_ = -1;
    int pressed_ = -1;
    bool relayoutQueued_ = false;
};

} // namespace ch
