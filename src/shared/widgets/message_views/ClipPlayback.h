#pragma once

#include "core/audio/ClipPlayer.h"
#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ch {

// One clip player for one voice-message or audio view, made when the view first opens its
// address and disposed with the view. libmpv is loaded by the first player that opens anything.
// Failures to open are reported once with where "audio_playback" and end in `failed`.
class ClipPlayback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)
    // For the failure report.
    Q_PROPERTY(QString attachmentId MEMBER attachmentId_)
    Q_PROPERTY(QString kind MEMBER kind_)
public:
    explicit ClipPlayback(QObject* parent = nullptr);
    ~ClipPlayback() override;

    bool loading() const { return loading_; }
    bool ready() const { return player_ != nullptr && !loading_ && !failed_; }
    bool failed() const { return failed_; }
    bool playing() const { return playing_; }
    qint64 positionMs() const { return positionMs_; }
    qint64 durationMs() const { return durationMs_; }

    // Opens the address paused (once); an empty address is a failure ("empty_source").
    Q_INVOKABLE void open(const QString& url, double rate = 1.0, bool playWhenReady = false);
    // The address could not be looked up: reported as an exception (with the lookup's error) or,
    // when the lookup gave no address, as an empty source; the playback has failed either way.
    Q_INVOKABLE void failLookup(const QString& error);
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(qint64 ms);
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void setVolume(double volume);

signals:
    void stateChanged();
    void positionChanged();
    void durationChanged();
    void completed();

private:
    QCoro::Task<void> run(QString url, double rate, bool playWhenReady);
    void fail(const QString& reason, const QString& message);

    std::unique_ptr<ClipPlayer> player_;
    std::vector<Subscription> subscriptions_;
    bool loading_ = false;
    bool failed_ = false;
    bool playing_ = false;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    QString attachmentId_;
    QString kind_;
    AliveFlag alive_;
};

} // namespace ch
