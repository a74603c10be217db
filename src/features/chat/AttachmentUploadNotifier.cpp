/*
 * Holds the attachments waiting to go out with a message and takes each one through its upload. An
 * accepted entry is appended with its source stored beside it, then upload asks for a slot, puts
 * the bytes, confirms, and hands over to a timed poll that ends in available, rejected or a
 * timeout message. Each change to the list is made on a copy and goes through publish, so pointers
 * into the list do not last. The coroutines keep their own copy of the alive flag and look the
 * entry up again after a suspension, since the entry or the whole notifier may be gone by then.
 */
#include "features/chat/AttachmentUploadNotifier.h"

#include "core/api/Transport.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QUuid>

#include <coroutine>

namespace ch {

namespace {

// Suspends for the delay on the installed clock (virtual time in tests).
struct ClockDelay {
    std::chrono::milliseconds delay;
    QObject* context;
    // Even a zero delay goes through the clock, so the coroutine is resumed from a clock callback
    // and not inline.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        Clock::instance().singleShot(delay, context, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

QString newLocalId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The name shown and sent: the last part of the path, whichever separator it uses; never the
// folders above it.
QString fileNameOf(const QString& path)
{
    // A missing separator gives -1, so the larger index is the last separator of either kind:
    // "C:\dir/a.png" gives "a.png", and a bare "a.png" comes back unchanged.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

// Gives 0 for a failure that is not a TransportFailure; checkVerdict treats that like other
// non-final statuses and polls again.
int statusOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.status();
    } catch (...) {
        return 0;
    }
}

} // namespace

AttachmentUploadNotifier::AttachmentUploadNotifier(std::shared_ptr<AttachmentApi> api, bool isDm, QString conversationId,
                                                   std::optional<qint64> sizeLimit, QObject* parent)
    : QObject(parent), api_(std::move(api)), isDm_(isDm), conversationId_(std::move(conversationId)),
      sizeLimit_(sizeLimit)
{
}

// Coroutines that are still suspended share ownership of this flag, so they can read it after the
// object is gone and leave without touching a member.
AttachmentUploadNotifier::~AttachmentUploadNotifier()
{
    *alive_ = false;
}

qint64 AttachmentUploadNotifier::effectiveLimit() const
{
    // An explicit limit wins over both defaults, whatever the kind of conversation.
    return sizeLimit_.value_or(isDm_ ? dmDefaultLimit : channelDefaultLimit);
}

QString AttachmentUploadNotifier::mimeFromName(const QString& name)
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
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot, or with the dot at its very end, has no extension to look up.
    // Otherwise only the last part counts, in lower case: "photo.JPG" is found as "jpg", while
    // "notes.tar.gz" is looked up as "gz" and falls back to the generic type.
    if (dot < 0 || dot == name.size() - 1)
        return QStringLiteral("application/octet-stream");
    return table.value(name.mid(dot + 1).toLower(), QStringLiteral("application/octet-stream"));
}

QString AttachmentUploadNotifier::friendlyError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        // Without a status there was no answer to interpret, so the kind of failure decides the
        // text. Both branches return, which means the code below can rely on a status being
        // present.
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
            // A textual "detail" from the server is shown to the user word for word; a detail of
            // another JSON type, or none, gives the general text.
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

QString AttachmentUploadNotifier::tooLargeText(qint64 size) const
{
    // The size keeps one decimal and the limit is rounded to whole units of 1048576 bytes:
    // 27000000 bytes against a limit of 26214400 reads as 25.7 MB with a maximum of 25 MB.
    const double mb = double(size) / 1048576.0;
    const qint64 max = qRound64(double(effectiveLimit()) / 1048576.0);
    return tr("File too large (%1 MB — max %2 MB)").arg(QString::number(mb, 'f', 1)).arg(max);
}

QCoro::Task<void> AttachmentUploadNotifier::addFiles(QStringList paths)
{
    // Rejected entries stay in the list and take up room too, until they are removed. With a
    // maximum of 10 and 8 entries present, five paths give room 2: the message is raised and the
    // first two paths go on.
    const qsizetype room = maxEntries - items_.size();
    if (room <= 0) {
        if (onGlobalError)
            onGlobalError(tr("Maximum 10 attachments per message"));
        co_return;
    }
    if (paths.size() > room) {
        if (onGlobalError) {
            onGlobalError(room == 1 ? tr("Only 1 more attachment can be added (max 10)")
                                    : tr("Only %1 more attachments can be added (max 10)").arg(room));
        }
        paths = paths.mid(0, room);
    }
    for (const QString& path : std::as_const(paths)) {
        const QString localId = newLocalId();
        const QString name = fileNameOf(path);
        const QString type = mimeFromName(name);
        // The size comes from the file system first: an oversized file is never read.
        const qint64 size = QFileInfo(path).size();
        if (size > effectiveLimit()) {
            // A rejected entry is shown with its reason but gets no source, which is why retry
            // ignores it.
            PendingAttachment rejected(localId, name, type, size);
            append(rejected.copyWith({.status = PendingStatus::rejected, .errorMessage = tooLargeText(size)}));
            continue;
        }
        QFile file(path);
        // The exception ends the whole call: entries appended for earlier paths stay, and later
        // paths are not looked at.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(qPrintable(QStringLiteral("Cannot read %1").arg(name)));
        const QByteArray bytes = file.readAll();
        // The limit is checked again on the bytes really read, because the file can change between
        // the size query and the read.
        if (bytes.size() > effectiveLimit()) {
            PendingAttachment rejected(localId, name, type, bytes.size());
            append(rejected.copyWith({.status = PendingStatus::rejected, .errorMessage = tooLargeText(bytes.size())}));
            continue;
        }
        std::optional<QByteArray> preview;
        if (type.startsWith(QLatin1String("image/")))
            preview = bytes;
        // The source and the entry must both be in place before upload starts: upload returns at
        // once when it cannot find the entry, and it copies the source at its beginning. For a
        // file only the path is kept, so each attempt reads the file anew.
        sources_.insert(localId, Source{path, {}, QStringLiteral("file"), std::nullopt});
        append(PendingAttachment(localId, name, type, bytes.size(), preview));
        startGuarded(upload(localId));
    }
}

// Unlike addFiles, this waits for the upload it starts. The returned task ends once the entry has
// an id and has reached scanning or available, has failed, was removed, or voiceWait has run out;
// running out of time does not cancel the upload.
QCoro::Task<void> AttachmentUploadNotifier::addVoiceRecording(VoiceRecording recording)
{
    if (items_.size() >= maxEntries) {
        if (onGlobalError)
            onGlobalError(tr("Maximum 10 attachments per message"));
        co_return;
    }
    const QString localId = newLocalId();
    const qint64 size = recording.bytes.size();
    const QString name = QStringLiteral("voice-message");
    const QString type = QStringLiteral("audio/mp4");
    if (size > effectiveLimit()) {
        PendingAttachment rejected(localId, name, type, size);
        append(rejected.copyWith({.status = PendingStatus::rejected, .errorMessage = tooLargeText(size)}));
        co_return;
    }
    // A recording has no path, so its bytes are kept here and serve a retry as well.
    sources_.insert(localId, Source{{}, recording.bytes, QStringLiteral("voice"), recording.durationMs});
    append(PendingAttachment(localId, name, type, size));
    startGuarded(upload(localId));

    const std::shared_ptr<bool> alive = alive_;
    const qint64 until = Clock::instance().nowMs() + voiceWait.count();
    while (true) {
        // The entry is looked up afresh in each round, because every publish replaces the list and
        // leaves an older pointer dangling.
        const PendingAttachment* item = find(localId);
        if (!item || item->isFailed()
            || (item->attachmentId()
                && (item->status() == PendingStatus::scanning || item->status() == PendingStatus::available)))
            co_return;
        if (Clock::instance().nowMs() >= until)
            co_return;
        co_await ClockDelay{voiceCheck, this};
        if (!*alive)
            co_return;
    }
}

void AttachmentUploadNotifier::retry(const QString& id)
{
    // A copy: the caller's id may be the item's own, which the update below replaces.
    const QString localId = id;
    const PendingAttachment* item = find(localId);
    // Only a failed entry whose source is still held can start again. One refused for its size has
    // no source, so the call does nothing.
    if (!item || !item->isFailed() || !sources_.contains(localId))
        return;
    // The status has to be put back here, since upload itself never sets it to uploading.
    update(localId, [](const PendingAttachment& a) {
        return a.copyWith({.attachmentId = std::nullopt,
                           .status = PendingStatus::uploading,
                           .uploadProgress = 0.0,
                           .errorMessage = std::nullopt});
    });
    startGuarded(upload(localId));
}

QCoro::Task<void> AttachmentUploadNotifier::upload(QString localId)
{
    // The flag and the API are copied into the coroutine, so both outlive the notifier while a
    // request is pending.
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<AttachmentApi> api = api_;
    const PendingAttachment* item = find(localId);
    if (!item)
        co_return;
    // Everything needed later is copied out before the first suspension, as the item pointer is
    // lost with the next publish and the members with the notifier.
    const QString name = item->filename();
    const QString type = item->contentType();
    const qint64 size = item->sizeBytes();
    const Source source = sources_.value(localId);
    const bool isDm = isDm_;
    const QString conversationId = conversationId_;
    // Names the step in progress, so that the error report in the handler can tell which of the
    // requests failed.
    QString stage = QStringLiteral("init");
    try {
        QByteArray bytes = source.bytes;
        // Voice recordings bring their bytes along; a file is read here, on the first attempt and
        // on each retry.
        if (source.bytes.isEmpty() && !source.path.isEmpty()) {
            QFile file(source.path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("the file cannot be read");
            bytes = file.readAll();
        }
        InitUploadResult slot;
        if (isDm)
            slot = co_await api->initDmUpload(conversationId, name, type, size, source.durationMs, source.kind);
        else
            slot = co_await api->initUpload(conversationId, name, type, size, source.durationMs, source.kind);
        // The flag must be tested before find, which reads a member. The same pair of checks
        // follows the later requests, and it is how removing an entry stops its upload.
        if (!*alive || !find(localId))
            co_return;
        update(localId, [&](const PendingAttachment& a) { return a.copyWith({.attachmentId = slot.attachmentId}); });

        stage = QStringLiteral("put");
        // Progress may still be reported after the notifier or the entry is gone, so the callback
        // holds a guarded pointer and looks the entry up each time.
        const QPointer<AttachmentUploadNotifier> self(this);
        const auto onProgress = [self, localId](double fraction) {
            if (self && self->find(localId))
                self->update(localId, [&](const PendingAttachment& a) { return a.copyWith({.uploadProgress = fraction}); });
        };
        co_await api->putPresigned(slot.uploadUrl, bytes, type, onProgress);
        if (!*alive || !find(localId))
            co_return;  // taken back: not confirmed, so the server never keeps it
        // Scanning is set before the confirmation is sent. As the id is already stored, a waiting
        // addVoiceRecording can return from here on, even if the confirmation then fails.
        update(localId, [](const PendingAttachment& a) {
            return a.copyWith({.status = PendingStatus::scanning, .uploadProgress = 1.0});
        });

        stage = QStringLiteral("confirm");
        if (isDm)
            co_await api->confirmDmUpload(slot.attachmentId);
        else
            co_await api->confirmUpload(slot.attachmentId);
        if (!*alive || !find(localId))
            co_return;
        // The deadline is fixed once and handed on unchanged from poll to poll, so scanWait bounds
        // the polling as a whole and not each interval.
        pollVerdict(localId, slot.attachmentId, Clock::instance().nowMs() + scanWait.count());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The report comes before the alive check and uses only local copies, so a failure is
        // reported even when the entry or the notifier is gone.
        reportClientError(error, QString(), QStringLiteral("attachment_upload"),
                          {{QStringLiteral("stage"), stage},
                           {QStringLiteral("mime"), type},
                           {QStringLiteral("bytes"), size},
                           {QStringLiteral("kind"), source.kind},
                           {QStringLiteral("isDm"), isDm}},
                          true);
        if (!*alive || !find(localId))
            co_return;
        const QString text = friendlyError(error);
        update(localId, [&](const PendingAttachment& a) {
            return a.copyWith({.status = PendingStatus::rejected, .errorMessage = text});
        });
    }
}

void AttachmentUploadNotifier::pollVerdict(const QString& localId, QString attachmentId, qint64 deadlineMs)
{
    // Running out of time only sets a message and stops the polling; the status stays scanning,
    // because no verdict was received.
    if (Clock::instance().nowMs() >= deadlineMs) {
        update(localId, [](const PendingAttachment& a) {
            return a.copyWith({.errorMessage = tr("Scan is taking longer than expected — try refreshing")});
        });
        return;
    }
    // The ids are captured by value, since the caller's strings are gone by the time the timer
    // fires.
    Clock::instance().singleShot(scanInterval, this, [this, localId, attachmentId, deadlineMs] {
        startGuarded(checkVerdict(localId, attachmentId, deadlineMs));
    });
}

QCoro::Task<void> AttachmentUploadNotifier::checkVerdict(QString localId, QString attachmentId, qint64 deadlineMs)
{
    const PendingAttachment* item = find(localId);
    // Between two polls the entry may have been removed or moved to another status; this chain of
    // polls then ends here.
    if (!item || item->status() != PendingStatus::scanning)
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<AttachmentApi> api = api_;
    try {
        QString url;
        if (isDm_)
            url = co_await api->dmDownloadUrl(attachmentId);
        else
            url = co_await api->downloadUrl(attachmentId);
        if (!*alive)
            co_return;
        // A non-empty download address is the sign that the attachment has been released. An empty
        // one is no verdict yet and falls through to the next poll.
        if (!url.isEmpty()) {
            update(localId, [](const PendingAttachment& a) { return a.copyWith({.status = PendingStatus::available}); });
            co_return;
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const int status = statusOf(error);
        if (!*alive)
            co_return;
        // These two statuses are final. Other failures, such as a lost connection or a 500, leave
        // the entry scanning and fall through to another poll until the deadline.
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
    // The entry is looked up again because the list may have changed during the request; without
    // this check a removed entry would keep its timer chain going until the deadline.
    if (const PendingAttachment* still = find(localId); still && still->status() == PendingStatus::scanning)
        pollVerdict(localId, attachmentId, deadlineMs);
}

QStringList AttachmentUploadNotifier::attachmentIdsForSend() const
{
    QStringList ids;
    for (const PendingAttachment& a : items_) {
        // The id is dereferenced without a test, so isSendable must hold only for entries that
        // have one. The ids come out in list order.
        if (a.isSendable())
            ids.append(*a.attachmentId());
    }
    return ids;
}

// A running upload is not cancelled directly: it ends at its next lookup of the entry. An unknown
// id changes nothing and notifies nobody.
void AttachmentUploadNotifier::removeItem(const QString& localId)
{
    QList<PendingAttachment> next = items_;
    if (next.removeIf([&](const PendingAttachment& a) { return a.localId() == localId; }) == 0)
        return;
    // Done before publishing, because the caller's id may be a string inside the old list, which
    // publish replaces.
    sources_.remove(localId);
    publish(std::move(next));
}

// Takes out just the entries whose ids were sent. If A has id 1, B has id 2 and C has none yet,
// sending 1 removes A and leaves B and C with their sources.
void AttachmentUploadNotifier::removeSent(const QStringList& attachmentIds)
{
    QList<PendingAttachment> next = items_;
    const auto sent = [&](const PendingAttachment& a) { return a.attachmentId() && attachmentIds.contains(*a.attachmentId()); };
    for (const PendingAttachment& a : items_) {
        if (sent(a))
            sources_.remove(a.localId());
    }
    if (next.removeIf(sent) > 0)
        publish(std::move(next));
}

void AttachmentUploadNotifier::clearAll()
{
    sources_.clear();
    // Publishes even when the list was already empty, so listeners are notified on each call.
    publish({});
}

// The pointer refers into the current list and is valid only until the next publish; null means
// that the entry is no longer there.
const PendingAttachment* AttachmentUploadNotifier::find(const QString& localId) const
{
    for (const PendingAttachment& a : items_) {
        if (a.localId() == localId)
            return &a;
    }
    return nullptr;
}

// Replaces one entry in a copy of the list and publishes the copy. If the id is not found nothing
// is published, so a late update for a removed entry cannot bring it back.
void AttachmentUploadNotifier::update(const QString& localId,
                                      const std::function<PendingAttachment(const PendingAttachment&)>& change)
{
    QList<PendingAttachment> next = items_;
    for (PendingAttachment& a : next) {
        if (a.localId() == localId) {
            a = change(a);
            publish(std::move(next));
            return;
        }
    }
}

void AttachmentUploadNotifier::append(PendingAttachment item)
{
    QList<PendingAttachment> next = items_;
    next.append(std::move(item));
    publish(std::move(next));
}

void AttachmentUploadNotifier::publish(QList<PendingAttachment> next)
{
    // The new list is stored before anyone is told, so a listener that reads it back sees the
    // change. The callback runs first, then the signal.
    items_ = std::move(next);
    if (onChanged)
        onChanged(items_);
    emit itemsChanged();
}

} // namespace ch
