#pragma once

#include "core/audio/ClipPlayer.h"
#include "core/state/AliveToken.h"
#include "features/soundboard/widgets/SoundTrim.h"
#include "models/Soundboard.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ch {

class Clock;
class ClockTimer;
class ProviderContainer;
class SoundboardApi;

// The upload sheet's state and steps: pick one clip, have the backend analyse it, choose the part
// to keep and the details, then upload the untouched file to a slot, create the sound from it and
// poll until the backend says it is ready or failed. A server id sends everything to that server's
// endpoints on the selected community server; without one the sound joins the user's own library
// on the global service.
//
// Steps: "idle" (nothing picked, or the pick or analysis failed), "analyzing", "form", "processing".
// Every failure ends in a step the user can act from again, with the error text set.
class SoundUploadModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    Q_PROPERTY(QString ownerType READ ownerType WRITE setOwnerType NOTIFY changed)
    // The server's size limit when the opener knows it (0: unknown); only the error text uses it.
    Q_PROPERTY(qint64 maxFileBytes READ maxFileBytes WRITE setMaxFileBytes NOTIFY changed)
    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY changed)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(QList<qreal> peaks READ peaks NOTIFY analysisChanged)
    Q_PROPERTY(bool hasPeaks READ hasPeaks NOTIFY analysisChanged)
    Q_PROPERTY(double startFraction READ startFraction NOTIFY selectionChanged)
    Q_PROPERTY(double endFraction READ endFraction NOTIFY selectionChanged)
    Q_PROPERTY(double viewStart READ viewStart NOTIFY selectionChanged)
    Q_PROPERTY(double viewEnd READ viewEnd NOTIFY selectionChanged)
    Q_PROPERTY(int zoomFactor READ zoomFactor NOTIFY selectionChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY selectionChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY selectionChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY selectionChanged)
    // "0.0s – 5.0s · 5.0s" for a video.
    Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji WRITE setEmoji NOTIFY changed)
    Q_PROPERTY(double loudnessDb READ loudnessDb WRITE setLoudnessDb NOTIFY changed)
    Q_PROPERTY(QString loudnessLabel READ loudnessLabel NOTIFY changed)
    Q_PROPERTY(bool canUpload READ canUpload NOTIFY changed)
    Q_PROPERTY(bool previewing READ previewing NOTIFY changed)
public:
    static constexpr int kPollLimit = 15;
    static constexpr std::chrono::milliseconds kPollInterval{2000};
    static constexpr qint64 kMaxVideoMs = 6500;

    struct Services {
        std::function<std::unique_ptr<SoundboardApi>()> api;
        std::function<std::unique_ptr<ClipPlayer>()> createPlayer;
        Clock* clock = nullptr;  // the installed clock when null
    };

    explicit SoundUploadModel(QObject* parent = nullptr);
    SoundUploadModel(ProviderContainer& container, QObject* parent = nullptr);
    SoundUploadModel(Services services, QObject* parent = nullptr);
    ~SoundUploadModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    QString ownerType() const { return ownerType_; }
    void setOwnerType(const QString& type);
    qint64 maxFileBytes() const { return maxFileBytes_; }
    void setMaxFileBytes(qint64 bytes);

    QString step() const;
    QString errorMessage() const { return error_.value_or(QString()); }
    QString fileName() const { return fileName_; }
    bool isVideo() const { return mediaKind_ == QLatin1String("video"); }
    qint64 durationMs() const { return analysis_ ? analysis_->durationMs : 0; }
    QList<qreal> peaks() const { return analysis_ ? analysis_->waveformPeaks : QList<qreal>(); }
    bool hasPeaks() const { return analysis_ && !analysis_->waveformPeaks.isEmpty(); }
    double startFraction() const { return selection_.start; }
    double endFraction() const { return selection_.end; }
    double viewStart() const { return view_.start; }
    double viewEnd() const { return view_.end; }
    int zoomFactor() const { return soundtrim::zoomFactor(view_); }
    bool canZoomIn() const { return soundtrim::canZoomIn(view_); }
    bool canZoomOut() const { return soundtrim::canZoomOut(view_); }
    qint64 startMs() const { return soundtrim::fractionToMs(selection_.start, durationMs()); }
    qint64 endMs() const { return soundtrim::fractionToMs(selection_.end, durationMs()); }
    QString startLabel() const { return soundtrim::formatMs(startMs()); }
    QString endLabel() const { return soundtrim::formatMs(endMs()); }
    QString rangeLabel() const;
    QString name() const { return name_; }
    void setName(const QString& name);
    QString emoji() const { return emoji_; }
    void setEmoji(const QString& emoji);
    double loudnessDb() const { return loudnessDb_; }
    void setLoudnessDb(double db);
    QString loudnessLabel() const;
    bool canUpload() const;
    bool previewing() const { return previewing_; }

    // Reads the file off the GUI thread, then goes on as pickBytes; an empty or unreadable file
    // changes nothing.
    Q_INVOKABLE void pickFile(const QUrl& file, bool video);
    void pickBytes(QByteArray bytes, QString fileName, bool video);

    Q_INVOKABLE void dragStart(double dx, double width);
    Q_INVOKABLE void dragEnd(double dx, double width);
    Q_INVOKABLE void nudgeStart(int direction);
    Q_INVOKABLE void nudgeEnd(int direction);
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();

    // Plays the selection of the picked file on this computer only.
    Q_INVOKABLE void preview();
    Q_INVOKABLE void stopPreview();

    Q_INVOKABLE void upload();

    int pollCount() const { return pollCount_; }

signals:
    void changed();
    void analysisChanged();
    void selectionChanged();
    // The sound is ready: `text` is the snack bar's, and the sheet closes.
    void finished(const QString& text);

private:
    enum class Step { Idle, Analyzing, Form, Processing };

    QCoro::Task<void> readAndPick(QUrl file, bool video);
    QCoro::Task<void> analyze(int pick, QByteArray bytes, QString fileName);
    QCoro::Task<void> runUpload();
    QCoro::Task<void> pollOnce(int poll, QString soundId);
    QCoro::Task<void> runPreview();
    void onPollTick(int poll, QString soundId);
    void stopPolling();
    void cancelPreview();
    void fail(Step back, const QString& text);
    void setSelection(soundtrim::Selection next);
    std::unique_ptr<SoundboardApi> api() const;
    QString mapError(const std::exception_ptr& error) const;

    Services services_;
    Clock& clock_;
    AliveFlag alive_;
    QString serverId_;
    QString ownerType_ = QStringLiteral("server");
    qint64 maxFileBytes_ = 0;

    Step step_ = Step::Idle;
    std::optional<QString> error_;
    QByteArray bytes_;
    QString fileName_;
    std::optional<SoundboardAnalyzeResponse> analysis_;
    soundtrim::Selection selection_;
    soundtrim::ZoomWindow view_;
    double loudnessDb_ = 0.0;
    QString name_;
    QString emoji_ = QStringLiteral("\U0001F50A");
    QString mediaKind_ = QStringLiteral("audio");
    int pickGen_ = 0;

    QPointer<ClockTimer> pollTimer_;
    int pollGen_ = 0;
    int pollCount_ = 0;

    std::shared_ptr<ClipPlayer> previewPlayer_;
    QPointer<ClockTimer> previewTimer_;
    int previewGen_ = 0;
    bool previewing_ = false;
};

} // namespace ch
