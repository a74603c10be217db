/*
 * Carries picked files and recordings through slot request, direct upload, confirmation and scan
 * polling. Adding an entry puts it in items_ and, unless it is refused for its size, its Source in
 * sources_ under the same local id, then starts upload(). That hands over to pollVerdict() and
 * checkVerdict(), which take turns until a verdict or the deadline. Changes to items_ pass through
 * publish(), which emits itemsChanged. Code that resumes after a co_await looks its entry up
 * again, since the entry or the whole pipeline may be gone by then.
 */
#include "features/common/AttachmentUploadPipeline.h"

#include "core/api/Transport.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Clock.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace ch {

namespace {

QString newLocalId()
{
    // Made here, so an entry can be found before the server has given it an id, and stays the same
    // when a retry drops that id.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The name shown and sent: the last part of the path, whichever separator it uses; never the
// folders above it.
QString fileNameOf(const QString& path)
{
    // A missing separator gives -1, so the larger index is the last separator present:
    // "C:\a/b.png" is cut to "b.png".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

struct PickedFile {
    QString path;
    qint64 size = 0;
    bool readable = false;
};

// On a worker thread: a folder, a vanished file or one without read access is not readable.
QList<PickedFile> inspect(const QStringList& paths)
{
    QList<PickedFile> out;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        QFile file(path);
        // isFile() comes first, so a folder is never opened. Opening the file is the actual test
        // of read access; it is closed again at the end of each round.
        out.append({path, info.size(), info.isFile() && file.open(QIODevice::ReadOnly)});
    }
    return out;
}

int statusOf(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is reached. 0 stands for a failure that
    // did not come from the transport, which matches no HTTP status the caller tests for.
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.status();
    } catch (...) {
        return 0;
    }
}

} // namespace

AttachmentUploadPipeline::AttachmentUploadPipeline(std::shared_ptr<AttachmentApi> api, bool isDm, QString conversationId,
                                                   std::optional<qint64> sizeLimit, QObject* parent)
    : QObject(parent), api_(std::move(api)), isDm_(isDm), conversationId_(std::move(conversationId)),
      sizeLimit_(sizeLimit)
{
}

AttachmentUploadPipeline::~AttachmentUploadPipeline()
{
    // Suspended coroutines hold a token of this flag; after the kill they return before touching a
    // member.
    alive_.kill();
}

qint64 AttachmentUploadPipeline::effectiveLimit() const
{
    // A limit passed to the constructor wins over both defaults, which are 25 MB for direct
    // messages and 100 MB for channels.
    return sizeLimit_.value_or(isDm_ ? dmDefaultLimit : channelDefaultLimit);
}

QString AttachmentUploadPipeline::mimeFromName(const QString& name)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},  {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},   {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")}, {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("bmp"), QStringLiteral("image/bmp")},   {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("mov"), QStringLiteral("video/quicktime")}, {QStringLiteral("webm"), QStringLiteral("video/webm")},
        {QStringLiteral("mkv"), QStringLiteral("video/x-matroska")}, {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},   {QStringLiteral("aac"), QStringLiteral("audio/aac")},
        {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},   {QStringLiteral("oga"), QStringLiteral("audio/ogg")},
        {QStringLiteral("wav"), QStringLiteral("audio/wav")},   {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
    };
    // Only the part after the last dot counts, in lower case: "trip.old.PNG" gives image/png.
    // "README" and "name." have no extension and get the generic type.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return QStringLiteral("application/octet-stream");
    return table.value(name.mid(dot + 1).toLower(), QStringLiteral("application/octet-stream"));
}

// The pipeline's texts read the same in every language (the German entries repeat them).
QString AttachmentUploadPipeline::friendlyError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        // Must come before the switch below, whose 400 case dereferences the response. Only
        // connection errors and timeouts are blamed on the network.
        if (!failure.hasStatus()) {
            switch (failure.kind) {
            case FailureKind::ConnectionTimeout:
            case FailureKind::SendTimeout:
            case FailureKind::ReceiveTimeout:
            case FailureKind::ConnectionError:
                return tr("Connection failed — check your network");
            default:
                return tr("Upload failed");
            }
        }
        const int status = failure.status();
        switch (status) {
        case 400: {
            // A body that is not an object becomes an empty one, and a detail that is not a string
            // is passed over, so both end in the generic text.
            const QJsonValue detail = failure.response->data.toObject().value(QLatin1String("detail"));
            if (detail.isString())
                return detail.toString();
            return tr("Upload rejected by server");
        }
        case 403:
            return tr("No permission to upload here");
        case 404:
            return tr("Upload endpoint not found");
        case 413:
            return tr("File too large for this server");
        case 429:
            return tr("Too many uploads — try again shortly");
        case 502:
        case 503:
            return tr("Server unavailable — try again later");
        default:
            return tr("Server error (%1)").arg(status);
        }
    } catch (...) {
        return tr("Upload failed");
    }
}

QString AttachmentUploadPipeline::tooLargeText(qint64 size) const
{
    // A file of 27,000,000 bytes against the 25 MB default reads "25.7 MB — max 25 MB". One byte
    // over the limit reads "25.0 MB — max 25 MB", because the size is rounded to one decimal.
    const double mb = double(size) / 1048576.0;
    const qint64 max = qRound64(double(effectiveLimit()) / 1048576.0);
    return tr("File too large (%1 MB — max %2 MB)").arg(QString::number(mb, 'f', 1)).arg(max);
}

QCoro::Task<void> AttachmentUploadPipeline::addFiles(QStringList paths)
{
    // Refused and failed entries count too, until they are removed.
    const qsizetype room = maxEntries - items_.size();
    if (room <= 0) {
        emit listNotice(tr("Maximum 10 attachments per message"));
        co_return;
    }
    if (paths.size() > room) {
        // With 8 entries and 5 picked files, room is 2: the first two are kept and the notice
        // names 2.
        emit listNotice(room == 1 ? tr("Only 1 more attachment can be added (max 10)")
                                  : tr("Only %1 more attachments can be added (max 10)").arg(room));
        paths = paths.mid(0, room);
    }
    const AliveToken alive = alive_.token();
    const QList<PickedFile> picked = co_await QtConcurrent::run(inspect, paths);
    if (!alive)
        co_return;
    QStringList unreadable;
    for (const PickedFile& file : picked) {
        const QString name = fileNameOf(file.path);
        if (!file.readable) {
            unreadable.append(name);
            continue;
        }
        if (items_.size() >= maxEntries)
            break;  // filled up by another pick while this one was looked at
        const QString localId = newLocalId();
        const QString type = mimeFromName(name);
        if (file.size > effectiveLimit()) {
            // The refused entry is shown but gets no Source, which is what makes retry() turn it
            // down.
            PendingAttachment rejected(localId, name, type, file.size);
            append(rejected.copyWith({.status = PendingStatus::rejected, .errorMessage = tooLargeText(file.size)}));
            continue;
        }
        // The source and the entry must both be in place before upload() starts: it copies the
        // source by local id and returns at once when it finds no entry. The upload is not
        // awaited, so the loop goes straight on to the next file.
        sources_.insert(localId, Source{file.path, {}, QStringLiteral("file"), std::nullopt});
        append(PendingAttachment(localId, name, type, file.size));
        startGuarded(upload(localId));
    }
    if (!unreadable.isEmpty())
        emit listNotice(tr("Could not read: %1").arg(unreadable.join(QStringLiteral(", "))));
}

QCoro::Task<std::optional<QString>> AttachmentUploadPipeline::addVoiceRecording(VoiceRecording recording)
{
    if (items_.size() >= maxEntries) {
        emit listNotice(tr("Maximum 10 attachments per message"));
        co_return std::nullopt;
    }
    const QString localId = newLocalId();
    const qint64 size = recording.bytes.size();
    const QString name = QStringLiteral("voice-message");
    const QString type = QStringLiteral("audio/mp4");
    // The refused recording stays in the list with its error text, and the caller gets no id to
    // send.
    if (size > effectiveLimit()) {
        PendingAttachment rejected(localId, name, type, size);
        append(rejected.copyWith({.status = PendingStatus::rejected, .errorMessage = tooLargeText(size)}));
        co_return std::nullopt;
    }
    sources_.insert(localId, Source{{}, recording.bytes, QStringLiteral("voice"), recording.durationMs});
    // Held back before the upload starts, so the entry is never on offer to an ordinary message
    // while this coroutine waits for it.
    ownSends_.insert(localId);
    append(PendingAttachment(localId, name, type, size));
    startGuarded(upload(localId));

    const AliveToken alive = alive_.token();
    const qint64 until = Clock::instance().nowMs() + voiceWait.count();
    while (true) {
        // Looked up anew each round, as every published list invalidates the pointer. The entry is
        // tested before the deadline, so an id that arrived during the last delay is still
        // returned.
        const PendingAttachment* item = find(localId);
        if (!item || item->isFailed())
            break;
        if (item->isSendable())
            co_return item->attachmentId();
        if (Clock::instance().nowMs() >= until)
            break;
        co_await ClockDelay{voiceCheck};
        if (!alive)
            co_return std::nullopt;
    }
    // Reached on failure, removal or timeout. Without the release, a recording that finishes late
    // or after a retry would never be offered to any message. On success the hold stays until the
    // entry is removed.
    ownSends_.remove(localId);
    co_return std::nullopt;
}

void AttachmentUploadPipeline::retry(const QString& id)
{
    // A copy: the caller's id may be the item's own, which the update below replaces.
    const QString localId = id;
    const PendingAttachment* item = find(localId);
    if (!item || !item->isFailed() || !sources_.contains(localId))
        return;
    // The old server id is dropped because upload() starts over and asks for a new slot. The item
    // pointer is stale after this call.
    update(localId, [](const PendingAttachment& a) {
        return a.copyWith({.attachmentId = std::nullopt,
                           .status = PendingStatus::uploading,
                           .uploadProgress = 0.0,
                           .errorMessage = std::nullopt});
    });
    startGuarded(upload(localId));
}

QCoro::Task<void> AttachmentUploadPipeline::upload(QString localId)
{
    const AliveToken alive = alive_.token();
    // A share of its own keeps the API client alive until this coroutine ends, even if the
    // pipeline is destroyed during a request.
    const std::shared_ptr<AttachmentApi> api = api_;
    const PendingAttachment* item = find(localId);
    if (!item)
        co_return;
    // Copied out before the first co_await, because the entry belongs to a list that the next
    // update replaces.
    const QString name = item->filename();
    const QString type = item->contentType();
    const qint64 size = item->sizeBytes();
    const Source source = sources_.value(localId);
    const bool isDm = isDm_;
    const QString conversationId = conversationId_;
    // Moves along with the steps, so the error report can tell which one failed.
    QString stage = QStringLiteral("init");
    try {
        InitUploadResult slot;
        if (isDm)
            slot = co_await api->initDmUpload(conversationId, name, type, size, source.durationMs, source.kind);
        else
            slot = co_await api->initUpload(conversationId, name, type, size, source.durationMs, source.kind);
        if (!alive || !find(localId))
            co_return;
        update(localId, [&](const PendingAttachment& a) { return a.copyWith({.attachmentId = slot.attachmentId}); });

        stage = QStringLiteral("put");
        const QPointer<AttachmentUploadPipeline> self(this);
        // The API holds this callback during the transfer, when the pipeline may be destroyed or
        // the entry removed; it checks for both before it reports progress.
        const auto onProgress = [self, localId](double fraction) {
            if (self && self->find(localId))
                self->update(localId, [&](const PendingAttachment& a) { return a.copyWith({.uploadProgress = fraction}); });
        };
        // An empty path marks a recording, whose bytes are in memory.
        if (source.path.isEmpty())
            co_await api->putPresigned(slot.uploadUrl, source.bytes, type, onProgress);
        else
            co_await api->putPresignedFile(slot.uploadUrl, source.path, type, onProgress);
        if (!alive || !find(localId))
            co_return;  // taken back: not confirmed, so the server never keeps it
        // Set before polling begins, since checkVerdict() ends at once for an entry that is not
        // scanning.
        update(localId, [](const PendingAttachment& a) {
            return a.copyWith({.status = PendingStatus::scanning, .uploadProgress = 1.0});
        });

        stage = QStringLiteral("confirm");
        if (isDm)
            co_await api->confirmDmUpload(slot.attachmentId);
        else
            co_await api->confirmUpload(slot.attachmentId);
        if (!alive || !find(localId))
            co_return;
        // The deadline is fixed once and passed from round to round, so checks do not extend it:
        // 300 s at 3 s apart allows about 100 checks.
        pollVerdict(localId, slot.attachmentId, Clock::instance().nowMs() + scanWait.count());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Uses local copies only, so a failure is reported even when the entry or the pipeline is
        // already gone. The check below guards the update that follows.
        reportClientError(error, QString(), QStringLiteral("attachment_upload"),
                          {{QStringLiteral("stage"), stage},
                           {QStringLiteral("mime"), type},
                           {QStringLiteral("bytes"), size},
                           {QStringLiteral("kind"), source.kind},
                           {QStringLiteral("isDm"), isDm}},
                          true);
        if (!alive || !find(localId))
            co_return;
        const QString text = friendlyError(error);
        update(localId, [&](const PendingAttachment& a) {
            return a.copyWith({.status = PendingStatus::rejected, .errorMessage = text});
        });
    }
}

void AttachmentUploadPipeline::pollVerdict(const QString& localId, QString attachmentId, qint64 deadlineMs)
{
    if (Clock::instance().nowMs() >= deadlineMs) {
        // Only the text changes: the entry stays scanning and no further check is scheduled.
        update(localId, [](const PendingAttachment& a) {
            return a.copyWith({.errorMessage = tr("Scan is taking longer than expected — try refreshing")});
        });
        return;
    }
    Clock::instance().singleShot(scanInterval, this, [this, localId, attachmentId, deadlineMs] {
        startGuarded(checkVerdict(localId, attachmentId, deadlineMs));
    });
}

QCoro::Task<void> AttachmentUploadPipeline::checkVerdict(QString localId, QString attachmentId, qint64 deadlineMs)
{
    // Ends the chain when the entry was removed or left the scanning state while the timer ran.
    const PendingAttachment* item = find(localId);
    if (!item || item->status() != PendingStatus::scanning)
        co_return;
    const AliveToken alive = alive_.token();
    const std::shared_ptr<AttachmentApi> api = api_;
    try {
        QString url;
        if (isDm_)
            url = co_await api->dmDownloadUrl(attachmentId);
        else
            url = co_await api->downloadUrl(attachmentId);
        if (!alive)
            co_return;
        // A download URL is the sign that the scan has passed. An empty one means no verdict yet
        // and leads to another round.
        if (!url.isEmpty()) {
            update(localId, [](const PendingAttachment& a) { return a.copyWith({.status = PendingStatus::available}); });
            co_return;
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const int status = statusOf(error);
        if (!alive)
            co_return;
        // Only these two statuses are final. Others, such as 500, and failures without a status
        // fall through to the next round until the deadline.
        if (status == 403 || status == 404) {
            reportClientError(error, QString(), QStringLiteral("attachment_upload"),
                              {{QStringLiteral("stage"), QStringLiteral("poll_verdict")},
                               {QStringLiteral("attachmentId"), attachmentId},
                               {QStringLiteral("statusCode"), status}},
                              true);
            update(localId, [](const PendingAttachment& a) {
                return a.copyWith({.status = PendingStatus::rejected,
                                   .errorMessage = tr("Access denied or attachment not found")});
            });
            co_return;
        }
    }
    // The entry may have been removed during the request, so it is looked up again before the next
    // check is scheduled.
    if (const PendingAttachment* still = find(localId); still && still->status() == PendingStatus::scanning)
        pollVerdict(localId, attachmentId, deadlineMs);
}

QStringList AttachmentUploadPipeline::attachmentIdsForSend() const
{
    QStringList ids;
    for (const PendingAttachment& a : items_) {
        // The dereference below relies on isSendable() holding only for entries that have a server
        // id.
        if (a.isSendable() && !ownSends_.contains(a.localId()))
            ids.append(*a.attachmentId());
    }
    return ids;
}

std::optional<QString> AttachmentUploadPipeline::imagePath(const QString& localId) const
{
    const PendingAttachment* item = find(localId);
    const auto source = sources_.constFind(localId);
    // Recordings have an empty path and files refused for their size have no source, so neither
    // yields a path.
    if (!item || source == sources_.cend() || source->path.isEmpty() || !item->contentType().startsWith(QLatin1String("image/")))
        return std::nullopt;
    return source->path;
}

void AttachmentUploadPipeline::removeItem(const QString& localId)
{
    // Works on a copy, so items_ and any reference into it, perhaps localId itself, stay valid
    // until publish(). An unknown id changes nothing and emits nothing.
    QList<PendingAttachment> next = items_;
    if (next.removeIf([&](const PendingAttachment& a) { return a.localId() == localId; }) == 0)
        return;
    sources_.remove(localId);
    ownSends_.remove(localId);
    publish(std::move(next));
}

void AttachmentUploadPipeline::removeSent(const QStringList& attachmentIds)
{
    QList<PendingAttachment> next = items_;
    // Entries still waiting for their slot have no server id and are never matched. Their sources
    // are cleared by walking items_, which still holds the entries that are dropped from the copy.
    const auto sent = [&](const PendingAttachment& a) { return a.attachmentId() && attachmentIds.contains(*a.attachmentId()); };
    for (const PendingAttachment& a : items_) {
        if (sent(a)) {
            sources_.remove(a.localId());
            ownSends_.remove(a.localId());
        }
    }
    if (next.removeIf(sent) > 0)
        publish(std::move(next));
}

void AttachmentUploadPipeline::clearAll()
{
    // The side tables are emptied before the signal goes out. Uploads under way find no entry at
    // their next step and stop.
    sources_.clear();
    ownSends_.clear();
    publish({});
}

// The pointer is valid only until the next publish(); do not keep it across an update or a
// co_await.
const PendingAttachment* AttachmentUploadPipeline::find(const QString& localId) const
{
    for (const PendingAttachment& a : items_) {
        if (a.localId() == localId)
            return &a;
    }
    return nullptr;
}

void AttachmentUploadPipeline::update(const QString& localId,
                                      const std::function<PendingAttachment(const PendingAttachment&)>& change)
{
    // The change is given the entry as it is now, so it keeps fields set by other steps. An id
    // that is no longer listed is ignored without a signal.
    QList<PendingAttachment> next = items_;
    for (PendingAttachment& a : next) {
        if (a.localId() == localId) {
            a = change(a);
            publish(std::move(next));
            return;
        }
    }
}

void AttachmentUploadPipeline::append(PendingAttachment item)
{
    QList<PendingAttachment> next = items_;
    next.append(std::move(item));
    publish(std::move(next));
}

void AttachmentUploadPipeline::publish(QList<PendingAttachment> next)
{
    // Replaced before the signal, so a slot that reads items() sees the new list.
    items_ = std::move(next);
    emit itemsChanged();
}

} // namespace ch
