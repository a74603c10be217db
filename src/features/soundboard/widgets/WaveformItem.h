#pragma once

#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The waveform of a clip being trimmed: bars from the analysis peaks over the zoom window, violet
// inside the selection and grey outside. Repaints only when one of its inputs changed.
class WaveformItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> peaks READ peaks WRITE setPeaks NOTIFY peaksChanged)
    Q_PROPERTY(double startFraction READ startFraction WRITE setStartFraction NOTIFY rangeChanged)
    Q_PROPERTY(double endFraction READ endFraction WRITE setEndFraction NOTIFY rangeChanged)
    Q_PROPERTY(double viewStart READ viewStart WRITE setViewStart NOTIFY rangeChanged)
    Q_PROPERTY(double viewEnd READ viewEnd WRITE setViewEnd NOTIFY rangeChanged)
public:
    explicit WaveformItem(QQuickItem* parent = nullptr);

    QList<qreal> peaks() const { return peaks_; }
    void setPeaks(const QList<qreal>& peaks);
    double startFraction() const { return start_; }
    void setStartFraction(double v);
    double endFraction() const { return end_; }
    void setEndFraction(double v);
    double viewStart() const { return viewStart_; }
    void setViewStart(double v);
    double viewEnd() const { return viewEnd_; }
    void setViewEnd(double v);

    void paint(QPainter* painter) override;

signals:
    void peaksChanged();
    void rangeChanged();

private:
    void setValue(double& field, double v);

    QList<qreal> peaks_;
    double start_ = 0.0;
    double end_ = 1.0;
    double viewStart_ = 0.0;
    double viewEnd_ = 1.0;
};

} // namespace ch
