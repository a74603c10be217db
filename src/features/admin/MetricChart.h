#pragma once

#include "features/admin/NodeDetailModel.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace ch {

class NodeDetailModel;

// One series of a node's metric history as a smoothed line over a faint fill: no axes, no grid,
// the vertical range from 0 to the series' largest value, the horizontal one from the first to
// the last sample's time.
class MetricChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::NodeDetailModel* source READ source WRITE setSource NOTIFY sourceChanged)
    // "cpu", "ram", "disk" or "ping".
    Q_PROPERTY(QString metric READ metric WRITE setMetric NOTIFY sourceChanged)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY colorChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY pathChanged)
public:
    explicit MetricChart(QQuickItem* parent = nullptr);

    NodeDetailModel* source() const { return source_; }
    void setSource(NodeDetailModel* source);
    QString metric() const { return metric_; }
    void setMetric(const QString& metric);
    bool empty() const { return points_.isEmpty(); }

    // The points to draw for a width: at most one every 4 pixels, averaged within each column.
    static QList<QPointF> thinned(const QList<QPointF>& points, int width);
    // The smoothed curve through the points, mapped into `area`.
    static QPainterPath curve(const QList<QPointF>& points, const QRectF& area);
    // The area under a curve down to the bottom of `area`.
    static QPainterPath fillUnder(const QPainterPath& line, const QRectF& area);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void colorChanged();
    void pathChanged();

private:
    void reload();

    QPointer<NodeDetailModel> source_;
    QString metric_;
    QColor color_ = QColor(0xFF00E676);
    QList<QPointF> points_;
    // The curve and its fill for the current points and size; rebuilt only when either changes.
    QPainterPath line_;
    QPainterPath fill_;
    QSizeF builtFor_;
    QMetaObject::Connection connection_;
};

} // namespace ch
