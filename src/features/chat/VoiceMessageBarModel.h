#pragma once

#include "core/media/VoiceRecorder.h"
#include "features/chat/ChatComposerModel.h"
#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ch {

class ClipPlayer;
class ProviderContainer;

// The voice message bar of a conversation: asks for the microphone, records at once with the
// live level and the time left, stops by itself at maxMs, then previews the recording with
// Re-record, Discard and Send. Send closes the bar at once; the recording then goes through the
// conversation's upload pipeline and out as a message of its own, with every other sendable
// pending attachment. `finished` tells the composer to show its text input again.
class VoiceMessageBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The conversation: a server channel (serverId, channelId) or a direct message (isDm).
    Q_PROPERTY(QString serverId MEMBER serverId_ NOTIFY keyChanged)
    Q_PROPERTY(QString channelId MEMBER channelId_ NOTIFY keyChanged)
    Q_PROPERTY(bool isDm MEMBER isDm_ NOTIFY keyChanged)
    // The longest recording (the user's limit, 60 s when absent).
    Q_PROPERTY(int maxMs MEMBER maxMs_ NOTIFY keyChanged)
    // The composer the bar stands in for: the recording's rolled emoji are revealed as its own.
    Q_PROPERTY(ch::ChatComposerModel* composer MEMBER composer_ NOTIFY keyChanged)
    // "asking" (the microphone), "starting", "recording", "stopping" or "preview".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // 0.3 while silent up to 1 at full level: the size of the level dot.
    Q_PROPERTY(double pulse READ pulse NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    // 10 s or less remain.
    Q_PROPERTY(bool remainingUrgent READ remainingUrgent NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
public:
    using RecorderFactory = std::function<std::unique_ptr<VoiceRecorder>()>;
    static constexpr int tickMs = 200;
    static constexpr int urgentMs = 10000;

    explicit VoiceMessageBarModel(QObject* parent = nullptr);
    ~VoiceMessageBarModel() override;

    QString phase() const;
    double pulse() const { return pulse_; }
    QString elapsedText() const { return formatTime(elapsedMs_); }
    QString remainingText() const;
    bool remainingUrgent() const;
    bool playing() const { return playing_; }
    double progress() const;
    QString durationText() const { return formatTime(durationMs_); }

    // Asks for the microphone and starts recording; a refused or missing microphone shows
    // "Microphone access needed" and finishes.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void stop();
    // Discards the recording (from any state) and finishes.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void reRecord();
    Q_INVOKABLE void togglePreview();
    Q_INVOKABLE void send();

    // "0:07", "1:00", "12:05": whole minutes (of the hour) and seconds.
    static QString formatTime(qint64 ms);

    // Tests: where recorders come from, and the container the recording is sent through.
    void setRecorderFactory(RecorderFactory factory) { factory_ = std::move(factory); }
    void setContainer(ProviderContainer* container) { container_ = container; }
    const std::optional<VoiceRecording>& result() const { return result_; }

signals:
    void keyChanged();
    void changed();
    // The bar is done: `sent` when a recording went out.
    void finished(bool sent);

private:
    QCoro::Task<void> askAndStart();
    QCoro::Task<void> startRecording();
    QCoro::Task<void> stopRecording();
    QCoro::Task<void> discard();
    QCoro::Task<void> initPreview();
    void tick();
    void disposePlayer();
    void close(bool sent);
    ProviderContainer* container() const;

    QString serverId_;
    QString channelId_;
    bool isDm_ = false;
    int maxMs_ = 60000;
    QPointer<ChatComposerModel> composer_;

    RecorderFactory factory_;
    ProviderContainer* container_ = nullptr;
    std::unique_ptr<VoiceRecorder> recorder_;
    std::unique_ptr<ClipPlayer> player_;
    std::vector<Subscription> playerSubs_;
    bool asking_ = true;
    bool recording_ = false;
    bool stopping_ = false;
    bool closed_ = false;
    double pulse_ = 0.3;
    qint64 elapsedMs_ = 0;
    QElapsedTimer since_;
    QTimer tick_;
    QMetaObject::Connection level_;
    std::optional<VoiceRecording> result_;
    bool playing_ = false;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    AliveFlag alive_;
};

} // namespace ch
