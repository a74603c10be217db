#include "core/overlay/ProcessGameOverlay.h"

#include "core/overlay/OverlayLog.h"
#include "core/state/DetachedTask.h"

#include <QCoreApplication>
#include <QCoroProcess>
#include <QCoroSignal>

namespace ch {

Q_LOGGING_CATEGORY(lcOverlayHost, "corvidhall.overlay_host")
Q_LOGGING_CATEGORY(lcOverlayProcess, "corvidhall.overlay")

namespace {

// A process that stops reading gets no more than this many lines queued for it; the oldest go
// first, which loses nothing, since every state line describes the whole overlay.
constexpr std::size_t kMaxQueuedWrites = 256;

void log(const QString& text)
{
    qCDebug(lcOverlayHost).noquote() << text;
}

} // namespace

ProcessGameOverlay::ProcessGameOverlay(QString program)
    : program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

ProcessGameOverlay::~ProcessGameOverlay()
{
    enabled_ = false;
    process_ = nullptr;
    // The current child and any stopped one that has not ended yet: none outlives the client.
    for (QProcess* p : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        p->disconnect(this);
        p->kill();
        p->waitForFinished(2000);
        delete p;
    }
}

qint64 ProcessGameOverlay::processId() const
{
    return process_ ? process_->processId() : 0;
}

QCoro::Task<void> ProcessGameOverlay::setEnabled(bool enabled)
{
    QPointer<ProcessGameOverlay> self(this);
    if (!enabled) {
        enabled_ = false;
        retryUsed_ = false;
        givenUp_ = false;
        QProcess* p = process_.data();
        process_ = nullptr; // its exit is no longer unexpected
        if (p)
            stopProcess(p);
        co_return;
    }
    enabled_ = true;
    if (givenUp_) {
        log(QStringLiteral("[CH-OVERLAY] overlay session-disabled after repeated crashes; not spawning (toggle the "
                           "overlay off/on to retry)"));
        co_return;
    }
    if (starting_) {
        // A start in progress counts as running: wait for it rather than start a second one.
        co_await qCoro(this, &ProcessGameOverlay::processChanged);
        co_return;
    }
    if (!process_)
        co_await spawn();
    (void)self;
}

QCoro::Task<void> ProcessGameOverlay::spawn()
{
    QPointer<ProcessGameOverlay> self(this);
    starting_ = true;
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments(overlayLaunchArguments(config_));
    process->setProcessChannelMode(QProcess::SeparateChannels);
    bool started = false;
    QString error;
    process->start(QIODevice::ReadWrite);
    started = co_await qCoro(process).waitForStarted(std::chrono::seconds(10));
    if (!self)
        co_return;
    starting_ = false;
    if (!started) {
        error = process->errorString();
        log(QStringLiteral("[CH-OVERLAY] overlay process spawn failed: ") + error);
        process->deleteLater();
        emit processChanged();
        co_return;
    }
    if (!enabled_) {
        // Switched off while it was starting.
        stopProcess(process);
        emit processChanged();
        co_return;
    }
    process_ = process;
    wire(process);
    emit processChanged();
}

void ProcessGameOverlay::wire(QProcess* process)
{
    auto out = std::make_shared<OverlayLineSplitter>();
    auto err = std::make_shared<OverlayLineSplitter>();
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process, out] {
        for (const OverlayLineSplitter::Line& line : out->feed(process->readAllStandardOutput())) {
            if (line.malformed)
                continue; // one bad line, not the end of the stream
            const OverlayEventLine parsed = parseOverlayEventLine(line.text);
            if (parsed.event)
                events_.add(*parsed.event);
            else if (!parsed.dropped.isEmpty())
                log(parsed.dropped);
        }
    });
    connect(process, &QProcess::readyReadStandardError, this, [process, err] {
        for (const OverlayLineSplitter::Line& line : err->feed(process->readAllStandardError()))
            if (!line.malformed)
                qCDebug(lcOverlayHost).noquote() << QStringLiteral("[overlay-proc!] ") + line.text;
    });
    connect(process, &QProcess::finished, this, [this, process] { onExit(process); });
    connect(process, &QProcess::bytesWritten, this, [this, process] {
        if (writingTo_ == process && process->bytesToWrite() == 0) {
            writingTo_ = nullptr;
            writes_.pop_front();
            pumpWrites();
        }
    });
}

void ProcessGameOverlay::onExit(QProcess* process)
{
    process->deleteLater();
    if (writingTo_ == process) {
        writingTo_ = nullptr;
        writes_.pop_front();
        pumpWrites();
    }
    if (process != process_)
        return; // stopped or replaced: expected
    process_ = nullptr;
    emit processChanged();
    if (!enabled_ || givenUp_)
        return;
    if (retryUsed_) {
        givenUp_ = true;
        log(QStringLiteral("[CH-OVERLAY] overlay process exited unexpectedly again — giving up for this session (toggle "
                           "the overlay off/on to retry)"));
        return;
    }
    retryUsed_ = true;
    log(QStringLiteral("[CH-OVERLAY] overlay process exited unexpectedly — respawning (1 retry allowed per session)"));
    startDetached(spawn());
}

void ProcessGameOverlay::stopProcess(QProcess* process)
{
    process->disconnect(this);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // Closing its input ends it by itself; the kill covers one that does not listen.
    process->closeWriteChannel();
    process->kill();
    if (writingTo_ == process) {
        writingTo_ = nullptr;
        writes_.pop_front();
        pumpWrites();
    }
}

void ProcessGameOverlay::update(const QList<OverlaySpeaker>& entries)
{
    send(overlayStateLine(config_, entries));
}

void ProcessGameOverlay::playVideo(const QString& userId, const QString& path, int durationMs, std::optional<int> width,
                                   std::optional<int> height, double displayWidth)
{
    send(overlayVideoLine(userId, path, durationMs, width, height, displayWidth));
}

void ProcessGameOverlay::send(QByteArray line)
{
    if (!process_)
        return;
    if (writes_.size() >= kMaxQueuedWrites) {
        log(QStringLiteral("[CH-OVERLAY] send failed: the overlay process is not reading"));
        // Keep the one being written; drop the oldest waiting one.
        writes_.erase(writes_.begin() + (writingTo_ ? 1 : 0));
    }
    writes_.push_back({process_, line + '\n'});
    pumpWrites();
}

void ProcessGameOverlay::pumpWrites()
{
    while (!writingTo_ && !writes_.empty()) {
        PendingWrite& next = writes_.front();
        // A line meant for a process that has been stopped or replaced is never written.
        if (!next.target || next.target != process_) {
            writes_.pop_front();
            continue;
        }
        QProcess* p = next.target.data();
        if (p->state() != QProcess::Running || p->write(next.line) != next.line.size()) {
            log(QStringLiteral("[CH-OVERLAY] send failed: ") +
                (p->state() != QProcess::Running ? QStringLiteral("stdio is not connected") : p->errorString()));
            writes_.pop_front();
            continue;
        }
        writingTo_ = p; // the bytesWritten handler moves on once it is all out
    }
}

} // namespace ch
