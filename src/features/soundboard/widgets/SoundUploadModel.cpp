/*
 * Turns one picked clip into a soundboard sound: its bytes are analysed, trimmed, played locally
 * on request, uploaded to a slot, made into a sound and then polled for. Public calls change the
 * state at once and start detached coroutines, which may outlast the model and so test an
 * AliveToken after waiting, before they touch a member again. Separate counters for picks,
 * previews and polls go up when that work is replaced or stopped, and a coroutine or timer holding
 * an older number gives up. step_ gates the flow: a good analysis leads to Form, and an upload
 * starts only from there.
 */
#include "features/soundboard/widgets/SoundUploadModel.h"

#include "core/api/SoundboardApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/Clock.h"
#include "core/state/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "features/soundboard/SoundboardLog.h"
#include "features/soundboard/widgets/SoundboardRules.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <cmath>

namespace ch {
namespace {

// The player is taken by value, so the coroutine frame keeps it alive until dispose() has
// finished, even when the model that started it is gone.
QCoro::Task<void> disposeQuietly(std::shared_ptr<ClipPlayer> player)
{
    try {
        co_await player->dispose();
    } catch (const std::exception& e) {
        qCWarning(lcSoundUpload) << "preview player dispose failed:" << e.what();
    }
}

QCoro::Task<void> stopQuietly(std::shared_ptr<ClipPlayer> player)
{
    try {
        co_await player->stop();
    } catch (const std::exception& e) {
        qCWarning(lcSoundUpload) << "preview stop failed:" << e.what();
    }
}

QString describe(const std::exception_ptr& error)
{
    return soundboardrules::errorSubject(error);
}


struct PickedFile {
    QByteArray bytes;
    QString name;
};

// Runs on a worker thread and therefore touches no model state. A file that can't be opened gives
// empty bytes, which pickBytes ignores.
PickedFile readPicked(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {file.readAll(), QFileInfo(path).fileName()};
}

} // namespace

SoundUploadModel::SoundUploadModel(QObject* parent) : SoundUploadModel(ProviderContainer::app(), parent) {}

// The lambda reads the provider at each call, so a request uses the client current at that moment.
// It holds only a pointer, so the container must outlive the model.
SoundUploadModel::SoundUploadModel(ProviderContainer& container, QObject* parent)
    : SoundUploadModel(Services{[c = &container] { return c->read(apiClientProvider)->soundboard(); },
                                createPlatformMediaPlayer, nullptr},
                       parent)
{
}

SoundUploadModel::SoundUploadModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), clock_(services_.clock ? *services_.clock : Clock::instance())
{
}

SoundUploadModel::~SoundUploadModel()
{
    // Comes first: a coroutine resumed after this sees a dead token and leaves without touching
    // the members.
    alive_.kill();
    // Disposing is asynchronous and can't be awaited here, so the detached task takes over the
    // model's share of the player.
    if (previewPlayer_)
        startDetached(disposeQuietly(std::move(previewPlayer_)));
}

void SoundUploadModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    emit changed();
}

void SoundUploadModel::setOwnerType(const QString& type)
{
    if (type == ownerType_)
        return;
    ownerType_ = type;
    emit changed();
}

void SoundUploadModel::setMaxFileBytes(qint64 bytes)
{
    if (bytes == maxFileBytes_)
        return;
    maxFileBytes_ = bytes;
    emit changed();
}

QString SoundUploadModel::step() const
{
    switch (step_) {
    case Step::Idle: return QStringLiteral("idle");
    case Step::Analyzing: return QStringLiteral("analyzing");
    case Step::Form: return QStringLiteral("form");
    case Step::Processing: return QStringLiteral("processing");
    }
    return {};
}

QString SoundUploadModel::rangeLabel() const
{
    // A 10 s clip with the selection 0.2 to 0.5 gives "2.0s – 5.0s · 3.0s".
    return soundtrim::formatSec(startMs()) + QStringLiteral(" – ") + soundtrim::formatSec(endMs())
        + QStringLiteral(" · ") + soundtrim::formatSec(endMs() - startMs());
}

void SoundUploadModel::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    emit changed();
}

void SoundUploadModel::setEmoji(const QString& emoji)
{
    if (emoji == emoji_ || emoji.isEmpty())
        return;
    emoji_ = emoji;
    emit changed();
}

void SoundUploadModel::setLoudnessDb(double db)
{
    // 9.0 is held at 6.0. NaN and infinity become 0.0; a stored NaN would never equal itself, so
    // the check below would let the signal through on each call.
    const double held = std::isfinite(db) ? std::clamp(db, -6.0, 6.0) : 0.0;
    if (held == loudnessDb_)
        return;
    loudnessDb_ = held;
    emit changed();
}

QString SoundUploadModel::loudnessLabel() const
{
    return soundboardrules::loudnessLabel(loudnessDb_);
}

bool SoundUploadModel::canUpload() const
{
    return step_ == Step::Form && !bytes_.isEmpty() && !name_.trimmed().isEmpty();
}

std::unique_ptr<SoundboardApi> SoundUploadModel::api() const
{
    return services_.api();
}

QString SoundUploadModel::mapError(const std::exception_ptr& error) const
{
    // 0 means the limit is unknown, so it is passed on as no value rather than as a limit of zero
    // bytes.
    return soundboardrules::uploadErrorText(describe(error),
                                            maxFileBytes_ > 0 ? std::optional<qint64>(maxFileBytes_) : std::nullopt);
}

void SoundUploadModel::fail(Step back, const QString& message)
{
    step_ = back;
    error_ = message;
    emit changed();
}

// ---- picking and analysis

void SoundUploadModel::pickFile(const QUrl& file, bool video)
{
    startDetached(readAndPick(file, video));
}

// The URL is a copy because this coroutine runs on after pickFile has returned.
QCoro::Task<void> SoundUploadModel::readAndPick(QUrl file, bool video)
{
    const AliveToken token = alive_.token();
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const PickedFile picked = co_await QtConcurrent::run(readPicked, path);
    if (!token)
        co_return;
    pickBytes(picked.bytes, picked.name, video);
}

void SoundUploadModel::pickBytes(QByteArray bytes, QString fileName, bool video)
{
    // A pick is accepted from Idle and from Form, where it replaces the clip. During analysis or
    // processing the clip in work must stay the one in bytes_.
    if (bytes.isEmpty() || step_ == Step::Processing || step_ == Step::Analyzing)
        return;
    cancelPreview();
    const int pick = ++pickGen_;
    step_ = Step::Analyzing;
    // Kept here for the preview and the upload; the analysis gets its own copy, which shares the
    // data.
    bytes_ = bytes;
    fileName_ = fileName;
    mediaKind_ = video ? QStringLiteral("video") : QStringLiteral("audio");
    error_.reset();
    emit changed();
    startDetached(analyze(pick, std::move(bytes), std::move(fileName)));
}

QCoro::Task<void> SoundUploadModel::analyze(int pick, QByteArray bytes, QString fileName)
{
    const AliveToken token = alive_.token();
    const QString serverId = serverId_;
    std::exception_ptr failure;
    try {
        const auto area = api();
        SoundboardAnalyzeResponse answer;
        if (serverId.isEmpty())
            answer = co_await area->analyzeUserSound(bytes, fileName);
        else
            answer = co_await area->analyzeSound(serverId, bytes, fileName);
        if (!token || pick != pickGen_)
            co_return;
        // Exactly 6500 ms still passes. The check needs the analysed duration, so it can't be made
        // at pick time.
        if (isVideo() && answer.durationMs > kMaxVideoMs) {
            fail(Step::Idle, QCoreApplication::translate("SoundUploadSheet", "Video clip too long (max 6.5s)"));
            co_return;
        }
        analysis_ = answer;
        // Assigned directly, not through setSelection, which stays silent when the fractions are
        // equal. The labels also depend on the new duration, so selectionChanged must go out even
        // then. A 20 s clip starts with 0 to 0.25, its first 5 s.
        selection_ = soundtrim::initialSelection(answer.durationMs);
        view_ = {};
        step_ = Step::Form;
        error_.reset();
        emit analysisChanged();
        emit selectionChanged();
        emit changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Logged before the token check because it uses no member; the error is recorded even for a
    // closed sheet.
    qCWarning(lcSoundUploadSheet).noquote() << "analyzeSound:" << describe(failure);
    if (!token || pick != pickGen_)
        co_return;
    fail(Step::Idle, mapError(failure));
}

// ---- trimming

void SoundUploadModel::setSelection(soundtrim::Selection next)
{
    if (next == selection_)
        return;
    selection_ = next;
    emit selectionChanged();
}

void SoundUploadModel::dragStart(double dx, double width)
{
    // The span scales the drag to the zoom: 100 px on a 400 px track showing a quarter of the clip
    // moves the handle by 0.0625. The duration is raised to at least 1, so the trim code never
    // gets zero.
    setSelection(soundtrim::dragStart(selection_, dx, width, view_.span(), std::max<qint64>(durationMs(), 1)));
}

void SoundUploadModel::dragEnd(double dx, double width)
{
    setSelection(soundtrim::dragEnd(selection_, dx, width, view_.span(), std::max<qint64>(durationMs(), 1)));
}

void SoundUploadModel::nudgeStart(int direction)
{
    if (durationMs() <= 0)
        return;
    // The stop timer of a running preview was set for the old length, so the preview ends before
    // the selection moves.
    cancelPreview();
    setSelection(soundtrim::nudgeStart(selection_, direction, durationMs()));
}

void SoundUploadModel::nudgeEnd(int direction)
{
    if (durationMs() <= 0)
        return;
    cancelPreview();
    setSelection(soundtrim::nudgeEnd(selection_, direction, durationMs()));
}

void SoundUploadModel::zoomIn()
{
    // At the limit the same window comes back and nothing is signalled. The view properties share
    // selectionChanged with the handles.
    const auto next = soundtrim::zoomIn(view_, selection_);
    if (next == view_)
        return;
    view_ = next;
    emit selectionChanged();
}

void SoundUploadModel::zoomOut()
{
    const auto next = soundtrim::zoomOut(view_, selection_);
    if (next == view_)
        return;
    view_ = next;
    emit selectionChanged();
}

// ---- preview

void SoundUploadModel::preview()
{
    startDetached(runPreview());
}

QCoro::Task<void> SoundUploadModel::runPreview()
{
    if (bytes_.isEmpty() || !services_.createPlayer)
        co_return;
    const AliveToken token = alive_.token();
    // Taken before the first wait, so a newer preview() or a stopPreview() makes this run give up
    // at its next check.
    const int gen = ++previewGen_;
    delete previewTimer_.data();
    // The old player is fully disposed before a new one is created, so the two don't sound
    // together.
    if (auto old = std::move(previewPlayer_)) {
        co_await disposeQuietly(std::move(old));
        if (!token || gen != previewGen_)
            co_return;
    }
    std::shared_ptr<ClipPlayer> player;
    try {
        player = services_.createPlayer();
    } catch (const std::exception& e) {
        qCWarning(lcSoundUpload) << "preview player init failed:" << e.what();
        co_return;
    }
    if (!player)
        co_return;
    // Stored before loading starts, so stopPreview() and the destructor can reach a player that is
    // still loading.
    previewPlayer_ = player;
    const qint64 from = startMs();
    const qint64 length = endMs() - from;
    if (length <= 0)
        co_return;
    previewing_ = true;
    emit changed();
    try {
        co_await player->setBytes(bytes_);
        if (!token || gen != previewGen_)
            co_return;
        co_await player->seek(std::chrono::milliseconds(from));
        if (!token || gen != previewGen_)
            co_return;
        co_await player->play();
    } catch (const std::exception& e) {
        qCWarning(lcSoundUpload) << "preview failed:" << e.what();
    }
    if (!token || gen != previewGen_)
        co_return;
    // The time counts from the end of play(): 0.2 to 0.5 of a 10 s clip seeks to 2000 ms and stops
    // 3000 ms later. A logged playback error also arrives here, so the timer clears previewing_ in
    // that case too.
    previewTimer_ = clock_.singleShot(std::chrono::milliseconds(length), this, [this, gen, player] {
        if (gen != previewGen_)
            return;
        startDetached(stopQuietly(player));
        previewing_ = false;
        emit changed();
    });
}

void SoundUploadModel::stopPreview()
{
    // Makes a run that is still loading give up. The player itself is only stopped; the next
    // preview or the destructor disposes of it.
    ++previewGen_;
    delete previewTimer_.data();
    if (previewPlayer_)
        startDetached(stopQuietly(previewPlayer_));
    if (previewing_) {
        previewing_ = false;
        emit changed();
    }
}

void SoundUploadModel::cancelPreview()
{
    if (previewing_)
        stopPreview();
}

// ---- upload, creation and polling

void SoundUploadModel::upload()
{
    if (!canUpload())
        return;
    cancelPreview();
    step_ = Step::Processing;
    error_.reset();
    emit changed();
    startDetached(runUpload());
}

QCoro::Task<void> SoundUploadModel::runUpload()
{
    const AliveToken token = alive_.token();
    const QString serverId = serverId_;
    const QByteArray bytes = bytes_;
    // Filled before the first wait, so edits made while the upload runs don't reach the request.
    // The trim travels as milliseconds beside the whole file.
    SoundboardFinalizeRequest request;
    request.name = name_.trimmed();
    request.emoji = emoji_;
    request.trimStartMs = startMs();
    request.trimEndMs = endMs();
    request.loudnessOffsetDb = isVideo() ? 0.0 : loudnessDb_;
    request.ownerType = ownerType_;
    if (isVideo())
        request.mediaKind = QStringLiteral("video");
    const QString contentType = soundboardrules::mimeFor(fileName_);
    std::exception_ptr failure;
    try {
        const auto area = api();
        SoundboardUploadToken slot;
        if (serverId.isEmpty())
            slot = co_await area->getUserUploadToken();
        else
            slot = co_await area->getSoundboardUploadToken(serverId);
        if (!token)
            co_return;
        // The order is fixed: the slot supplies the address for the bytes, and its staging key
        // tells the finalize call which upload to use.
        co_await area->putClip(slot.uploadUrl(), bytes, contentType);
        if (!token)
            co_return;
        request.stagingKey = slot.stagingKey();
        SoundboardSoundCreated created;
        if (serverId.isEmpty())
            created = co_await area->finalizeUserSound(request);
        else
            created = co_await area->finalizeSound(serverId, request);
        // Closed meanwhile: nothing is left polling for a sheet that is gone.
        if (!token)
            co_return;
        // Raises pollGen_ before it is captured below, so ticks and answers from an earlier upload
        // no longer match.
        stopPolling();
        pollCount_ = 0;
        const int poll = pollGen_;
        const QString soundId = created.soundId;
        pollTimer_ = clock_.periodic(kPollInterval, this, [this, poll, soundId] { onPollTick(poll, soundId); });
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcSoundUploadSheet).noquote() << "upload:" << describe(failure);
    if (!token)
        co_return;
    // The clip, selection and details are kept, so the user can upload again from the form.
    fail(Step::Form, mapError(failure));
}

void SoundUploadModel::stopPolling()
{
    ++pollGen_;
    delete pollTimer_.data();
}

void SoundUploadModel::onPollTick(int poll, QString soundId)
{
    if (poll != pollGen_)
        return;
    // Ticks 1 to 15 ask the backend; the 16th, about 32 s after polling began, gives up instead.
    if (++pollCount_ > kPollLimit) {
        stopPolling();
        fail(Step::Form, QCoreApplication::translate("SoundUploadSheet", "Processing failed. Try again."));
        return;
    }
    // Not awaited, so a slow answer can overlap the next tick's request; pollGen_ sorts that out.
    startDetached(pollOnce(poll, std::move(soundId)));
}

QCoro::Task<void> SoundUploadModel::pollOnce(int poll, QString soundId)
{
    const AliveToken token = alive_.token();
    const QString serverId = serverId_;
    std::exception_ptr failure;
    try {
        const auto area = api();
        SoundboardSound sound;
        if (serverId.isEmpty())
            sound = co_await area->getUserSoundStatus(soundId);
        else
            sound = co_await area->getSoundStatus(soundId);
        // A tick that overlapped the deciding answer changes nothing.
        if (!token || poll != pollGen_)
            co_return;
        if (sound.status == QLatin1String("ready")) {
            // Stops before emitting, so an overlapping answer can't finish the sound twice. Any
            // status other than ready or failed leaves the timer running.
            stopPolling();
            emit finished(soundboardrules::readyText(sound.name));
        } else if (sound.status == QLatin1String("failed")) {
            stopPolling();
            fail(Step::Form, soundboardrules::uploadErrorText(sound.errorReason.value_or(QString()),
                                                              maxFileBytes_ > 0 ? std::optional<qint64>(maxFileBytes_)
                                                                                : std::nullopt));
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed request doesn't end the upload: the next tick asks again, and the attempt counts
    // towards kPollLimit.
    qCWarning(lcSoundUploadSheet).noquote() << "getSoundStatus:" << describe(failure);
}

} // namespace ch
