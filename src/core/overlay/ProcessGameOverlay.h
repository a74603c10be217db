#pragma once

#include "core/overlay/GameOverlay.h"
#include "core/overlay/OverlayProtocol.h"
#include "core/state/DetachedTask.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <deque>
#include <memory>

namespace ch {

// The speaker overlay drawn by a second process of this executable ("--overlay"). The process
// is fed one line per update on its standard input, in call order, each after the previous one
// was written out; its event lines arrive on events(). An exit that was not asked for restarts it
// once per enable cycle; a second one gives up until the overlay is switched off and on again.
class ProcessGameOverlay final : public QObject, public GameOverlay {
    Q_OBJECT
public:
    // `program` is the executable to start; this one by default.
    explicit ProcessGameOverlay(QString program = {});
    ~ProcessGameOverlay() override;

    EventStream<OverlayEvent>& events() override { return events_; }
    GameOverlayConfig config() const override { return config_; }
    void setConfig(const GameOverlayConfig& config) override { config_ = config; }
    QCoro::Task<void> setEnabled(bool enabled) override;
    void update(const QList<OverlaySpeaker>& entries) override;
    void playVideo(const QString& userId, const QString& path, int durationMs, std::optional<int> width,
                   std::optional<int> height, double displayWidth) override;
    QCoro::Task<void> dispose() override { return setEnabled(false); }

    // The running process's id, 0 when none runs (tests and benchmarks).
    qint64 processId() const;
    bool running() const { return process_ != nullptr; }
    bool givenUp() const { return givenUp_; }

signals:
    // After every start attempt has finished, and after every exit of a current process.
    void processChanged();

private:
    QCoro::Task<void> spawn();
    void wire(QProcess* process);
    void onExit(QProcess* process);
    void send(QByteArray line);
    void pumpWrites();
    void stopProcess(QProcess* process);

    struct PendingWrite {
        QPointer<QProcess> target;
        QByteArray line;
    };

    QString program_;
    GameOverlayConfig config_;
    EventStream<OverlayEvent> events_;
    QPointer<QProcess> process_;
    bool enabled_ = false;
    bool retryUsed_ = false;
    bool givenUp_ = false;
    bool starting_ = false;
    // Lines not yet written, oldest first; the front one is being written while `writing_`.
    std::deque<PendingWrite> writes_;
    QPointer<QProcess> writingTo_;
};

// The one speaker overlay of the client; disposed (its process stopped) with the container.
inline const Provider<std::shared_ptr<GameOverlay>> gameOverlayProvider{
    "gameOverlayProvider", [](Ref& ref) -> std::shared_ptr<GameOverlay> {
        auto overlay = std::make_shared<ProcessGameOverlay>();
        ref.onDispose([overlay] { startDetached(overlay->dispose()); });
        return overlay;
    }};

} // namespace ch
