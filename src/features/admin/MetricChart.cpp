/*
 * Draws one metric of a node as a smoothed line with a tinted area below it. A new source, metric
 * or set of points goes through reload(), which copies the series and marks the cached paths as
 * outdated. The next paint() thins the points, builds the line and its fill for the current size,
 * and reuses both until the size or data changes.
 */
#include "features/admin/MetricChart.h"

#include "features/admin/NodeDetailModel.h"

#include <QPainter>

#include <algorithm>

namespace ch {

namespace {
constexpr double smoothness = 0.35;
}

MetricChart::MetricChart(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &MetricChart::colorChanged, this, [this] { update(); });
}

void MetricChart::setSource(NodeDetailModel* source)
{
    if (source_ == source)
        return;
    // Without this, the former source would go on triggering reloads.
    disconnect(connection_);
    source_ = source;
    if (source_)
        connection_ = connect(source_, &NodeDetailModel::pointsChanged, this, &MetricChart::reload);
    emit sourceChanged();
    reload();
}

void MetricChart::setMetric(const QString& metric)
{
    if (metric_ == metric)
        return;
    metric_ = metric;
    emit sourceChanged();
    reload();
}

void MetricChart::reload()
{
    points_ = source_ && !metric_.isEmpty() ? source_->series(metric_) : QList<QPointF>();
    // A default QSizeF is -1 by -1, which no laid-out item has, so the next paint rebuilds the
    // paths even at an unchanged size.
    builtFor_ = QSizeF();
    emit pathChanged();
    update();
}

QList<QPointF> MetricChart::thinned(const QList<QPointF>& points, int width)
{
    // One sample every 4 pixels keeps the curve's shape and the draw inside a frame.
    const int columns = std::max(2, width / 4);
    if (points.size() <= columns)
        return points;
    const double x0 = points.first().x();
    // At least 1, so points that share one x do not divide by zero.
    const double span = std::max(1.0, points.last().x() - x0);
    QList<QPointF> out;
    out.reserve(columns);
    int column = -1;
    double sx = 0;
    double sy = 0;
    int n = 0;
    for (const QPointF& p : points) {
        // The last point lands exactly on the column count and is moved into the last column. At
        // width 400 there are 100 columns; over a span of 1000, an offset of 255 falls in column
        // 25 and 1000 in column 99, not 100.
        const int c = std::min(columns - 1, int((p.x() - x0) / span * columns));
        if (c != column && n > 0) {
            // Each column that holds points yields their average; gaps yield nothing. This relies
            // on points sorted by x.
            out.append(QPointF(sx / n, sy / n));
            sx = sy = 0;
            n = 0;
        }
        column = c;
        sx += p.x();
        sy += p.y();
        ++n;
    }
    if (n > 0)
        out.append(QPointF(sx / n, sy / n));
    return out;
}

QPainterPath MetricChart::curve(const QList<QPointF>& points, const QRectF& area)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    double maxY = 0;
    for (const QPointF& p : points)
        maxY = std::max(maxY, p.y());
    // A series of zeros still has a range to draw in.
    if (maxY <= 0)
        maxY = 1;
    const double x0 = points.first().x();
    const double span = points.last().x() - x0;
    auto map = [&](const QPointF& p) {
        // With no span, as for a single point, x is the middle of the area.
        const double fx = span > 0 ? (p.x() - x0) / span : 0.5;
        return QPointF(area.left() + fx * area.width(), area.bottom() - p.y() / maxY * area.height());
    };
    QList<QPointF> m;
    m.reserve(points.size());
    for (const QPointF& p : points)
        m.append(map(p));
    path.moveTo(m.first());
    for (qsizetype i = 1; i < m.size(); ++i) {
        const QPointF prev = m[i - 1];
        const QPointF cur = m[i];
        const QPointF before = i >= 2 ? m[i - 2] : prev;
        const QPointF after = i + 1 < m.size() ? m[i + 1] : cur;
        // Each control point follows the line between its point's neighbours, scaled by 0.175; at
        // the ends the point stands in for its missing neighbour. For (0,0), (10,10), (20,0) the
        // first segment's controls are (1.75,1.75) and (6.5,10).
        path.cubicTo(prev + (cur - before) * (smoothness / 2), cur - (after - prev) * (smoothness / 2), cur);
    }
    return path;
}

QPainterPath MetricChart::fillUnder(const QPainterPath& line, const QRectF& area)
{
    QPainterPath fill = line;
    if (line.isEmpty())
        return fill;
    // Drops to the baseline, runs back under the first point and closes, so the fill has a flat
    // bottom.
    fill.lineTo(line.currentPosition().x(), area.bottom());
    fill.lineTo(line.elementAt(0).x, area.bottom());
    fill.closeSubpath();
    return fill;
}

void MetricChart::paint(QPainter* painter)
{
    if (points_.isEmpty())
        return;
    if (builtFor_ != size()) {
        // The inset leaves room for half of the 2-pixel pen at the edges.
        const QRectF area(1, 2, width() - 2, height() - 4);
        line_ = curve(thinned(points_, int(width())), area);
        fill_ = fillUnder(line_, area);
        builtFor_ = size();
    }
    QColor tint = color_;
    tint.setAlphaF(0.12f);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(fill_, tint);
    painter->setPen(QPen(color_, 2));
    painter->drawPath(line_);
}

} // namespace ch
