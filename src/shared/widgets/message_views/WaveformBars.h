#pragma once

#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The waveform strip of the players: bars of 0..1, played ones in the accent colour. The voice
// style has 2-px gaps and fills bars before n × progress (rounded); the audio style spaces bars
// by 18 % of their slot and fills bars up to floor(n × progress).
class WaveformBars : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList bars READ bars WRITE setBars NOTIFY barsChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool audioStyle READ audioStyle WRITE setAudioStyle NOTIFY barsChanged)
public:
    explicit WaveformBars(QQuickItem* parent = nullptr);

    QVariantList bars() const { return bars_; }
    void setBars(const QVariantList& bars);
    double progress() const { return progress_; }
    void setProgress(double progress);
    bool audioStyle() const { return audioStyle_; }
    void setAudioStyle(bool audioStyle);

    // Bars drawn in the accent colour.
    static int playedVoiceBars(int n, double progress);
    static int playedAudioBars(int n, double progress);

    void paint(QPainter* painter) override;

signals:
    void barsChanged();
    void progressChanged();

private:
    QVariantList bars_;
    double progress_ = 0;
    bool audioStyle_ = false;
};

} // namespace ch
