#pragma once

#include "core/overlay/GameOverlayConfig.h"
#include "core/overlay/OverlayRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ClockTimer;

// What the overlay process shows: the configuration and entries of the last state lines and the
// video clip on screen. Each input line is applied on its own; a line that cannot be applied is
// dropped with a log line and the next one is read as usual.
class OverlayProcessState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the overlay process")
    Q_PROPERTY(QString style READ style NOTIFY configChanged)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY configChanged)
    Q_PROPERTY(double avatarScale READ avatarScale NOTIFY configChanged)
    Q_PROPERTY(bool bottomUp READ bottomUp NOTIFY configChanged)
    Q_PROPERTY(int maxVisible READ maxVisible NOTIFY configChanged)
    // [{userId, name, avatarUrl, state}] in display order.
    Q_PROPERTY(QVariantList entries READ entryList NOTIFY entriesChanged)
    // {userId, path, durationMs, width, height, displayWidth} or null.
    Q_PROPERTY(QVariant videoCue READ videoCueValue NOTIFY videoCueChanged)
public:
    explicit OverlayProcessState(QObject* parent = nullptr);

    const GameOverlayConfig& config() const { return config_; }
    const QList<OverlaySpeaker>& entries() const { return entries_; }
    const std::optional<OverlayVideoCue>& videoCue() const { return videoCue_; }

    void applyLine(const QString& line);
    // The clip's player has finished (or could not open it): clears it when it is still shown.
    void clearVideoCue(const OverlayVideoCue& cue);
    Q_INVOKABLE void videoDone(const QString& userId, const QString& path);
    // The row's natural size, from the view after it changed.
    Q_INVOKABLE void reportContentSize(double width, double height) { emit contentSizeReported(width, height); }

    QString style() const { return overlayStyleName(config_.style); }
    double fontScale() const { return config_.fontScale; }
    double avatarScale() const { return config_.avatarScale; }
    bool bottomUp() const { return config_.stackDirection == OverlayStackDirection::bottomUp; }
    int maxVisible() const { return config_.maxVisible; }
    QVariantList entryList() const;
    QVariant videoCueValue() const;

signals:
    // Only for a configuration that differs; every new entry list counts as a change.
    void configChanged();
    void entriesChanged();
    void videoCueChanged();
    void contentSizeReported(double width, double height);

private:
    void applyState(const QJsonObject& object, const QString& line);
    void applyPlayVideo(const QJsonObject& object);
    void setVideoCue(std::optional<OverlayVideoCue> cue);

    GameOverlayConfig config_;
    QList<OverlaySpeaker> entries_;
    std::optional<OverlayVideoCue> videoCue_;
    QPointer<ClockTimer> cueTimer_;
};

} // namespace ch
