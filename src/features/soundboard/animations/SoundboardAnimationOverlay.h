#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QVariantAnimation;

namespace ch {

namespace anim {
class AnimationPainter;
}

// One soundboard animation over the area it fills. It runs one timeline of the animation's
// length from start() on, paints every frame from the progress t, lets all pointer input through
// and emits done() exactly once: at the end, when stopped early, or at once for an unknown type.
class SoundboardAnimationOverlay : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap config READ config WRITE setConfig NOTIFY inputsChanged)
    Q_PROPERTY(QString emoji READ emoji WRITE setEmoji NOTIFY inputsChanged)
    // A fixed seed for the random start state (tests); -1: seeded from the system.
    Q_PROPERTY(qint64 seed READ seed WRITE setSeed NOTIFY inputsChanged)
    // Starts by itself once created from QML.
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY inputsChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY inputsChanged)
    Q_PROPERTY(bool running READ running NOTIFY progressChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY doneChanged)
public:
    explicit SoundboardAnimationOverlay(QQuickItem* parent = nullptr);
    ~SoundboardAnimationOverlay() override;

    QString type() const { return type_; }
    void setType(const QString& type);
    QVariantMap config() const { return config_; }
    void setConfig(const QVariantMap& config);
    QString emoji() const { return emoji_; }
    void setEmoji(const QString& emoji);
    qint64 seed() const { return seed_; }
    void setSeed(qint64 seed);
    bool autoStart() const { return autoStart_; }
    void setAutoStart(bool on);
    double progress() const { return progress_; }
    // Draws the frame at t; while the timeline runs it sets the progress itself.
    void setProgress(double t);
    int durationMs() const;
    bool running() const;
    bool finished() const { return doneEmitted_; }

    Q_INVOKABLE void start();
    // Ends the run now (the overlay is being removed); emits done() if it has not yet.
    Q_INVOKABLE void stop();

    void paint(QPainter* painter) override;

signals:
    void inputsChanged();
    void progressChanged();
    void doneChanged();
    void done();

protected:
    void componentComplete() override;

private:
    void ensurePainter();
    void finish();

    QString type_;
    QVariantMap config_;
    QString emoji_;
    qint64 seed_ = -1;
    bool autoStart_ = true;
    double progress_ = 0;
    bool started_ = false;
    bool doneEmitted_ = false;
    std::unique_ptr<anim::AnimationPainter> painter_;
    QPointer<QVariantAnimation> timeline_;
};

} // namespace ch
