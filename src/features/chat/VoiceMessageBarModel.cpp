/*
 * Drives a voice message from the microphone permission through recording and preview to sending
 * or discarding. begin() starts a chain of coroutines that share the recorder, the player and a
 * few flags, from which phase() derives the state QML shows; changed() announces each step. The
 * model can be destroyed during any wait, so the coroutines take an alive token first and test it
 * before touching members again. Every way out ends in close(), which emits finished(), except
 * destruction, which cleans up by itself.
 */
#include "features/chat/VoiceMessageBarModel.h"

#include "core/audio/ClipPlayer.h"
#include "core/media/MediaModule.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ViewRoutines.h"
#include "features/common/AttachmentUploads.h"
#include "features/conversation/ConversationNotifier.h"

#include <QPointer>

#include <algorithm>

namespace ch {

namespace {

const QString where = QStringLiteral("voice_record");

void report(std::exception_ptr error, const QString& stage, QVariantMap context = {})
{
    context.insert(QStringLiteral("stage"), stage);
    reportClientError(error, QString(), where, context, true);
}

// Uploads the recording as the conversation's next attachment and sends it alone: what the
// composer holds goes with the composer's own message. Runs on after the bar is gone.
QCoro::Task<void> uploadAndSend(ProviderContainer* container, UploadTarget target, ConversationRef conversation,
                                VoiceRecording recording, ConversationNotifier::RollsCallback onRolls)
{
    AttachmentUploadPipeline& uploads = container->read(attachmentUploadProvider(target).notifier()).core();
    // The pipeline may go away during the awaits below, so it is checked again before each later
    // use.
    QPointer<AttachmentUploadPipeline> alive(&uploads);
    // No id means there is no attachment to send, and the message is given up.
    const std::optional<QString> id = co_await uploads.addVoiceRecording(std::move(recording));
    if (!alive || !id)
        co_return;
    const QStringList ids{*id};
    ConversationNotifier& notifier = container->read(conversationProvider(conversation).notifier());
    co_await notifier.sendMessage(QString(), ids, std::move(onRolls), false);
    // Sent attachments are taken out of the pipeline only after sendMessage() has returned; if it
    // throws, they stay.
    if (alive)
        uploads.removeSent(ids);
}

} // namespace

VoiceMessageBarModel::VoiceMessageBarModel(QObject* parent) : QObject(parent), factory_(&media::createVoiceRecorder)
{
    tick_.setInterval(tickMs);
    connect(&tick_, &QTimer::timeout, this, &VoiceMessageBarModel::tick);
}

// Gone with the composer: nothing is awaited, the recording is thrown away.
VoiceMessageBarModel::~VoiceMessageBarModel()
{
    tick_.stop();
    disconnect(level_);
    if (recorder_) {
        // Ownership moves into the coroutine, which outlives the model and so must use nothing but
        // this pointer.
        VoiceRecorder* recorder = recorder_.release();
        // The recorder ends its own work, then goes.
        startGuarded([recorder]() -> QCoro::Task<void> {
            co_await recorder->cancel();
            co_await recorder->dispose();
            recorder->deleteLater();
        });
    }
    disposePlayer();
}

ProviderContainer* VoiceMessageBarModel::container() const
{
    if (container_)
        return container_;
    return ProviderContainer::hasApp() ? &ProviderContainer::app() : nullptr;
}

QString VoiceMessageBarModel::phase() const
{
    // The order of the tests matters: recording_ stays true while the recorder is stopping, so
    // stopping_ has to be tested before it, and a finished result outranks both.
    if (result_)
        return QStringLiteral("preview");
    if (stopping_)
        return QStringLiteral("stopping");
    if (recording_)
        return QStringLiteral("recording");
    return asking_ ? QStringLiteral("asking") : QStringLiteral("starting");
}

QString VoiceMessageBarModel::formatTime(qint64 ms)
{
    // 83,400 ms gives 83 s, shown as "1:23"; negative times show "0:00". Minutes wrap at 60, as
    // there is no hour field.
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg((seconds / 60) % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString VoiceMessageBarModel::remainingText() const
{
    return QStringLiteral("-") + formatTime(std::clamp<qint64>(maxMs_ - elapsedMs_, 0, maxMs_));
}

bool VoiceMessageBarModel::remainingUrgent() const
{
    return maxMs_ - elapsedMs_ <= urgentMs;
}

double VoiceMessageBarModel::progress() const
{
    // Until a duration is known there is nothing to divide by, so progress stays at 0.
    if (durationMs_ < 1)
        return 0;
    return std::clamp(double(positionMs_) / double(durationMs_), 0.0, 1.0);
}

void VoiceMessageBarModel::begin()
{
    // askAndStart() sets recorder_ before its first wait, so a second begin() meanwhile does
    // nothing.
    if (!recorder_ && !closed_)
        startGuarded(askAndStart());
}

QCoro::Task<void> VoiceMessageBarModel::askAndStart()
{
    const AliveToken alive = alive_.token();
    recorder_ = factory_();
    bool granted = false;
    try {
        // A throw leaves `granted` false: after its own report it takes the same path as a
        // refusal.
        granted = co_await recorder_->hasPermission();
    } catch (...) {
        if (alive)
            report(std::current_exception(), QStringLiteral("has_permission"));
    }
    if (!alive)
        co_return;
    if (!granted) {
        reportClientError(QStringLiteral("microphone permission denied"), QString(), where,
                          {{QStringLiteral("stage"), QStringLiteral("permission_denied")}}, true);
        // The recorder must finish disposing before reset() destroys it.
        co_await recorder_->dispose();
        if (!alive)
            co_return;
        recorder_.reset();
        if (ViewRoutines* ui = ViewRoutines::instance())
            ui->showAppSnackBar(tr("Microphone access needed"), SnackBarOptions::error());
        close(false);
        co_return;
    }
    asking_ = false;
    emit changed();
    co_await startRecording();
}

QCoro::Task<void> VoiceMessageBarModel::startRecording()
{
    const AliveToken alive = alive_.token();
    try {
        co_await recorder_->start();
    } catch (...) {
        if (!alive)
            co_return;
        report(std::current_exception(), QStringLiteral("start"));
        close(false);
        co_return;
    }
    // cancel() may have closed the bar while the recorder was starting; the flags, the level
    // connection and the timer then stay untouched.
    if (!alive || closed_)
        co_return;
    recording_ = true;
    // The connection is kept so that stop() and discard() can cut it, and a re-recording does not
    // connect twice. Levels map to a pulse of 0.3 to 1: silence gives 0.3, a level of 0.5 gives
    // 0.65.
    level_ = connect(recorder_.get(), &VoiceRecorder::amplitude, this, [this](double level) {
        pulse_ = std::clamp(0.3 + 0.7 * std::clamp(level, 0.0, 1.0), 0.0, 1.0);
        emit changed();
    });
    since_.start();
    tick_.start();
    emit changed();
}

void VoiceMessageBarModel::tick()
{
    elapsedMs_ = since_.elapsed();
    emit changed();
    // Reaching the maximum length stops the recording just as the user would, and keeps it for the
    // preview.
    if (elapsedMs_ >= maxMs_)
        stop();
}

void VoiceMessageBarModel::stop()
{
    if (!recording_ || stopping_)
        return;
    // Set before the coroutine starts, so a tap and the time limit arriving together stop the
    // recorder once.
    stopping_ = true;
    tick_.stop();
    disconnect(level_);
    emit changed();
    startGuarded(stopRecording());
}

QCoro::Task<void> VoiceMessageBarModel::stopRecording()
{
    const AliveToken alive = alive_.token();
    try {
        VoiceRecording recording = co_await recorder_->stop();
        if (!alive)
            co_return;
        recording_ = false;
        durationMs_ = recording.durationMs;
        result_ = std::move(recording);
        stopping_ = false;
        emit changed();
        // initPreview() handles its own errors, so a player that cannot load the clip does not
        // close the bar, and the recording can still be sent.
        co_await initPreview();
    } catch (...) {
        if (!alive)
            co_return;
        stopping_ = false;
        report(std::current_exception(), QStringLiteral("stop"));
        close(false);
    }
}

QCoro::Task<void> VoiceMessageBarModel::initPreview()
{
    const AliveToken alive = alive_.token();
    // A copy, because reRecord() may clear result_ while setBytes() is still waiting.
    const VoiceRecording recording = *result_;
    try {
        player_ = createPlatformMediaPlayer();
        playerSubs_.push_back(player_->onDuration([this](ClipPlayer::Duration d) {
            // A player that reports zero or less must not overwrite the duration the recorder
            // measured.
            if (d.count() > 0) {
                durationMs_ = d.count();
                emit changed();
            }
        }));
        playerSubs_.push_back(player_->onPosition([this](ClipPlayer::Duration p) {
            positionMs_ = p.count();
            emit changed();
        }));
        playerSubs_.push_back(player_->onComplete([this] {
            playing_ = false;
            positionMs_ = 0;
            emit changed();
        }));
        playerSubs_.push_back(player_->onPlaying([this](bool playing) {
            playing_ = playing;
            emit changed();
        }));
        co_await player_->setBytes(recording.bytes);
    } catch (...) {
        if (alive)
            report(std::current_exception(), QStringLiteral("preview_init"),
                   {{QStringLiteral("mime"), recording.mime},
                    {QStringLiteral("bytes"), recording.bytes.size()},
                    {QStringLiteral("durationMs"), recording.durationMs}});
    }
}

void VoiceMessageBarModel::togglePreview()
{
    if (!player_)
        return;
    // playing_ is not flipped here; the player's own callbacks set it, so the button follows what
    // really plays.
    startGuarded(playing_ ? player_->pause() : player_->play());
}

void VoiceMessageBarModel::disposePlayer()
{
    if (!player_)
        return;
    // The callbacks capture this model, so they are dropped before the player is handed to a
    // coroutine that may outlive it.
    playerSubs_.clear();
    ClipPlayer* player = player_.release();
    startGuarded([player]() -> QCoro::Task<void> {
        co_await player->dispose();
        delete player;
    });
    playing_ = false;
}

void VoiceMessageBarModel::reRecord()
{
    // The recorder is kept and used again, so permission is not asked a second time. With the
    // result cleared, phase() reads "starting" until recording begins.
    if (!result_ || !recorder_)
        return;
    disposePlayer();
    result_.reset();
    positionMs_ = 0;
    durationMs_ = 0;
    elapsedMs_ = 0;
    pulse_ = 0.3;
    emit changed();
    startGuarded(startRecording());
}

void VoiceMessageBarModel::cancel()
{
    if (!closed_)
        startGuarded(discard());
}

QCoro::Task<void> VoiceMessageBarModel::discard()
{
    const AliveToken alive = alive_.token();
    // The timer and the level signal are cut before the wait, so the elapsed time and pulse stand
    // still and the time limit cannot call stop() during the cancel.
    tick_.stop();
    disconnect(level_);
    if (recorder_)
        co_await recorder_->cancel();
    if (!alive)
        co_return;
    recording_ = false;
    disposePlayer();
    close(false);
}

void VoiceMessageBarModel::send()
{
    if (!result_ || closed_)
        return;
    ProviderContainer* c = container();
    VoiceRecording recording = *result_;
    // The bar closes before the upload begins, which also blocks a second send(). The upload works
    // on its own copies and never refers back to the model.
    close(true);
    if (!c || channelId_.isEmpty())
        return;
    const UploadTarget target{channelId_, isDm_};
    const ConversationRef conversation = isDm_ ? ConversationRef(DmRef{channelId_})
                                               : ConversationRef(CsChannelRef{channelId_, serverId_});
    // Without a composer the message is sent with an empty rolls callback.
    startGuarded(uploadAndSend(c, target, conversation, std::move(recording),
                               composer_ ? composer_->rollsCallback() : ConversationNotifier::RollsCallback()));
}

void VoiceMessageBarModel::close(bool sent)
{
    if (closed_)
        return;
    // Set before the signal, so a handler that calls cancel() or send() gets nowhere and
    // finished() goes out once.
    closed_ = true;
    emit finished(sent);
}

} // namespace ch
