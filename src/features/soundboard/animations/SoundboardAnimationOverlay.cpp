/*
 * Runs one animation from progress 0 to 1 and paints it. start() creates the timeline, whose
 * values go through setProgress() and ask for a repaint; paint() hands the progress to the
 * painter, and the end or stop() leads to finish(). The setters of type, config, emoji and seed
 * drop the painter, and ensurePainter() builds a new one from the current values when it is next
 * needed.
 */
#include "features/soundboard/animations/SoundboardAnimationOverlay.h"

#include "features/soundboard/animations/AnimationCurves.h"
#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/AnimationRegistry.h"

#include <QPainter>
#include <QVariantAnimation>

namespace ch {

SoundboardAnimationOverlay::SoundboardAnimationOverlay(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Never a target of input: presses, hovers and touches reach what lies below.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setEnabled(false);
    setAntialiasing(true);
}

SoundboardAnimationOverlay::~SoundboardAnimationOverlay()
{
    if (timeline_)
        timeline_->stop();
}

void SoundboardAnimationOverlay::setType(const QString& type)
{
    if (type == type_)
        return;
    type_ = type;
    painter_.reset();
    emit inputsChanged();
}

void SoundboardAnimationOverlay::setConfig(const QVariantMap& config)
{
    if (config == config_)
        return;
    config_ = config;
    painter_.reset();
    emit inputsChanged();
}

void SoundboardAnimationOverlay::setEmoji(const QString& emoji)
{
    if (emoji == emoji_)
        return;
    emoji_ = emoji;
    painter_.reset();
    emit inputsChanged();
}

void SoundboardAnimationOverlay::setSeed(qint64 seed)
{
    if (seed == seed_)
        return;
    seed_ = seed;
    painter_.reset();
    emit inputsChanged();
}

void SoundboardAnimationOverlay::setAutoStart(bool on)
{
    if (on == autoStart_)
        return;
    autoStart_ = on;
    emit inputsChanged();
}

int SoundboardAnimationOverlay::durationMs() const
{
    return animationDurationMs(type_, config_);
}

bool SoundboardAnimationOverlay::running() const
{
    return timeline_ && timeline_->state() == QAbstractAnimation::Running;
}

void SoundboardAnimationOverlay::setProgress(double t)
{
    t = anim::clamp01(t);
    // qFuzzyCompare() is relative and does not work around 0, hence the shift by 1. Setting 0 on a
    // new item counts as no change and emits nothing.
    if (qFuzzyCompare(t + 1.0, progress_ + 1.0))
        return;
    progress_ = t;
    emit progressChanged();
    update();
}

void SoundboardAnimationOverlay::ensurePainter()
{
    if (painter_)
        return;
    const AnimationDef* def = animationByType(type_);
    if (!def)
        return;
    // Any negative seed means no fixed seed. Others keep only their low 32 bits: 4294967301 gives
    // the same start state as 5.
    const anim::AnimationRandom random(seed_ >= 0 ? std::optional<quint32>(quint32(seed_)) : std::nullopt);
    painter_ = anim::makeAnimationPainter(*def, mergedAnimConfig(*def, config_), emoji_, random);
}

void SoundboardAnimationOverlay::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Properties set in QML are in place only now; an earlier start could miss the type and
    // config.
    if (autoStart_)
        start();
}

void SoundboardAnimationOverlay::start()
{
    if (started_)
        return;
    started_ = true;
    if (!animationByType(type_)) {
        setSize(QSizeF(0, 0));
        finish();
        return;
    }
    ensurePainter();
    auto* timeline = new QVariantAnimation(this);
    timeline->setStartValue(0.0);
    timeline->setEndValue(1.0);
    // Read once, so a config change during the run does not alter its length. The lower bound
    // keeps out negative values, which setDuration() refuses.
    timeline->setDuration(std::max(1, durationMs()));
    connect(timeline, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toDouble()); });
    connect(timeline, &QAbstractAnimation::finished, this, [this] {
        setProgress(1.0);
        finish();
    });
    timeline_ = timeline;
    timeline->start(QAbstractAnimation::DeleteWhenStopped);
    // The running property shares this signal, and a first value of 0 does not emit it.
    emit progressChanged();
}

void SoundboardAnimationOverlay::stop()
{
    if (timeline_)
        timeline_->stop();
    // A timeline stopped before its end does not emit finished(), so done() has to come from here.
    finish();
}

void SoundboardAnimationOverlay::finish()
{
    if (doneEmitted_)
        return;
    // Set before the signals, so a handler that calls stop() cannot cause a second done().
    doneEmitted_ = true;
    emit doneChanged();
    emit done();
}

void SoundboardAnimationOverlay::paint(QPainter* painter)
{
    ensurePainter();
    if (!painter_ || width() <= 0 || height() <= 0)
        return;
    painter_->paint(*painter, size(), progress_);
}

} // namespace ch
