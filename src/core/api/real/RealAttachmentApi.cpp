/*
 * Takes an attachment through three upload steps: init asks the API for an upload address, put
 * sends the bytes straight to that address, and confirm reports the upload as done. Init and
 * confirm exist once per client, community server and global; put uses neither. For downloads,
 * cachedUrl turns an attachment id into an address: from the process-wide cache if it is fresh,
 * else by joining a running fetch for the same key, else by fetching itself. The cache and the
 * table of running fetches are plain statics without a lock, so lookups must stay on one thread.
 */
#include "core/api/real/RealAttachmentApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"
#include "core/state/Clock.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

namespace ch {
namespace {

// One running fetch of a download address; the callers that join it wait for `finished`.
class PendingFetch final : public QObject {
    Q_OBJECT
public:
    // Set before the signal goes out. A caller that finds it true must not wait, because the
    // signal does not come a second time.
    bool done = false;
    QString url;
    // Null means success, and then `url` holds the address. Either one is filled in before
    // finish(), since the waiting callers read them as soon as they resume.
    std::exception_ptr error;

    void finish()
    {
        done = true;
        emit finished();
    }

signals:
    void finished();
};

struct CachedUrl {
    QString url;
    // Time on the `Clock` scale from which the address is no longer served; the entry itself may
    // stay in the hash longer.
    qint64 expiresAtMs = 0;
};

// Process-wide, shared by every attachment area object.
QHash<QString, CachedUrl>& urlCache()
{
    static QHash<QString, CachedUrl> cache;
    return cache;
}

// Holds one entry per key while its fetch runs. The owner and the callers that joined share the
// object, so it outlives its removal from this table.
QHash<QString, std::shared_ptr<PendingFetch>>& pendingFetches()
{
    static QHash<QString, std::shared_ptr<PendingFetch>> pending;
    return pending;
}

// Expired entries are dropped once the cache has grown past this, so it stays bounded by the
// addresses of the last 50 s.
constexpr qsizetype pruneThreshold = 256;

void store(const QString& key, const QString& url)
{
    auto& cache = urlCache();
    const qint64 now = Clock::instance().nowMs();
    // Runs before the insert and drops just the expired entries, so the cache can grow beyond 256
    // while that many addresses are still live.
    if (cache.size() >= pruneThreshold) {
        for (auto it = cache.begin(); it != cache.end();)
            it = it->expiresAtMs <= now ? cache.erase(it) : std::next(it);
    }
    // With the clock at 1'000'000 the entry expires at 1'050'000: cachedUrl serves it at 1'049'999
    // and fetches anew at 1'050'000. Storing a key again replaces the address and restarts its
    // time.
    cache.insert(key, CachedUrl{url, now + RealAttachmentApi::urlLifetimeMs});
}

// The first caller of a key runs the fetch; if its coroutine goes away before the fetch ends,
// the callers that joined it are released with a cancelled failure instead of waiting for ever.
struct FetchOwner {
    QString key;
    std::shared_ptr<PendingFetch> pending;

    ~FetchOwner()
    {
        // A fetch that ended with an address or an error has already called finish(), so nobody is
        // left to release.
        if (pending->done)
            return;
        pending->error = std::make_exception_ptr(
            TransportFailure(HttpRequest{}, std::nullopt, QStringLiteral("Download address lookup abandoned"),
                             FailureKind::Cancelled));
        // A missing key yields a null pointer, and comparing pointers spares an entry that a newer
        // fetch may have put under the same key. Removing it before the signal lets a released
        // caller that asks again start a new fetch.
        if (pendingFetches().value(key) == pending)
            pendingFetches().remove(key);
        pending->finish();
    }
};

// The text under `key` of an object answer.
QString requiredText(const HttpResponse& response, const QString& key, const QString& what)
{
    return answers::requiredString(answers::object(response, what), key, what);
}

// Only web addresses are uploaded to: an address chosen by a server must not make the client
// write into a local file or another scheme's handler.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.host().isEmpty();
}

} // namespace

RealAttachmentApi::RealAttachmentApi(std::shared_ptr<HttpClient> cs, std::shared_ptr<HttpClient> global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

// Takes the client by value, so the coroutine shares ownership of it while the request runs.
QCoro::Task<InitUploadResult> RealAttachmentApi::init(std::shared_ptr<HttpClient> client, QString path, QString filename,
                                                      QString contentType, qint64 sizeBytes,
                                                      std::optional<qint64> clientDurationMs, QString kind)
{
    OrderedJson body = OrderedJson::object();
    body["filename"] = answers::utf8(filename);
    body["content_type"] = answers::utf8(contentType);
    body["size_bytes"] = sizeBytes;
    // The kind "file" is expressed by leaving the field out; any other kind is sent as given.
    if (kind != QLatin1String("file"))
        body["kind"] = answers::utf8(kind);
    // Tests for presence, so a duration of 0 is still sent.
    if (clientDurationMs)
        body["client_duration_ms"] = *clientDurationMs;
    const HttpBody request = answers::body(body);
    auto sending = client->post(path, request);
    const HttpResponse response = co_await std::move(sending);
    co_return InitUploadResult::fromJson(answers::object(response, QStringLiteral("InitUploadResult")));
}

QCoro::Task<InitUploadResult> RealAttachmentApi::initUpload(QString channelId, QString filename, QString contentType,
                                                            qint64 sizeBytes, std::optional<qint64> clientDurationMs,
                                                            QString kind)
{
    const QString path =
        apiPath(QStringLiteral("/api/v1/channels"), channelId, QStringLiteral("attachments"), QStringLiteral("init"));
    auto slot = init(cs_, path, filename, contentType, sizeBytes, clientDurationMs, kind);
    co_return co_await std::move(slot);
}

QCoro::Task<InitUploadResult> RealAttachmentApi::initDmUpload(QString dmChannelId, QString filename,
                                                              QString contentType, qint64 sizeBytes,
                                                              std::optional<qint64> clientDurationMs, QString kind)
{
    const QString path =
        apiPath(QStringLiteral("/api/v1/dms"), dmChannelId, QStringLiteral("attachments"), QStringLiteral("init"));
    auto slot = init(global_, path, filename, contentType, sizeBytes, clientDurationMs, kind);
    co_return co_await std::move(slot);
}

QCoro::Task<void> RealAttachmentApi::putPresigned(QString uploadUrl, QByteArray bytes, QString contentType,
                                                  std::function<void(double)> onProgress)
{
    // Must be read before the next line moves the bytes away; put() needs it for the
    // Content-Length header.
    const qint64 size = bytes.size();
    HttpBody body = HttpBody::bytesOf(std::move(bytes), contentType.toUtf8());
    auto putting = put(std::move(uploadUrl), std::move(body), size, std::move(contentType), std::move(onProgress));
    co_await std::move(putting);
}

QCoro::Task<void> RealAttachmentApi::putPresignedFile(QString uploadUrl, QString filePath, QString contentType,
                                                      std::function<void(double)> onProgress)
{
    // Measured once, before the request is built, and sent as the Content-Length.
    const qint64 size = QFileInfo(filePath).size();
    HttpBody body = HttpBody::fileAt(std::move(filePath), contentType.toUtf8());
    auto putting = put(std::move(uploadUrl), std::move(body), size, std::move(contentType), std::move(onProgress));
    co_await std::move(putting);
}

QCoro::Task<void> RealAttachmentApi::put(QString uploadUrl, HttpBody body, qint64 size, QString contentType,
                                         std::function<void(double)> onProgress)
{
    // A client of its own: no base URL, no bearer, no interceptors. It keeps the usual connect,
    // send and receive limits (each an idle limit, so large files are not cut off), so that a
    // stalled storage server cannot hold the upload for ever.
    HttpClient client{HttpOptions{}};
    RequestOptions options;
    options.headers = {{"Content-Type", contentType.toUtf8()}, {"Content-Length", QByteArray::number(size)}};
    // Only 2xx means the bytes were stored: redirects are not followed, so a 3xx left them unsent.
    options.acceptStatus = [](int status) { return status >= 200 && status < 300; };
    if (onProgress) {
        options.onSendProgress = [onProgress](qint64 sent, qint64 total) {
            // An empty body or an unknown total would divide by zero, so no progress is reported
            // then. Otherwise the callback gets a fraction: 512 of 2048 bytes gives 0.25.
            if (total > 0)
                onProgress(double(sent) / double(total));
        };
    }
    // Prepared before the address is checked so that the failure below can carry the request;
    // nothing is sent until fetch().
    HttpRequest request = client.prepare("PUT", uploadUrl, std::move(body), {}, options);
    if (!isWebAddress(QUrl(uploadUrl))) {
        throw TransportFailure(std::move(request), std::nullopt, QStringLiteral("Upload address is not a web address"),
                               FailureKind::Cancelled);
    }
    auto sending = client.fetch(std::move(request));
    co_await std::move(sending);
}

// Returns the `status` text of the answer as it stands; judging its value is left to the caller.
QCoro::Task<QString> RealAttachmentApi::confirm(std::shared_ptr<HttpClient> client, QString attachmentId)
{
    const QString path = apiPath(QStringLiteral("/api/v1/attachments"), attachmentId, QStringLiteral("confirm"));
    auto sending = client->post(path);
    const HttpResponse response = co_await std::move(sending);
    co_return requiredText(response, QStringLiteral("status"), QStringLiteral("UploadConfirmation"));
}

QCoro::Task<QString> RealAttachmentApi::confirmUpload(QString attachmentId)
{
    auto confirming = confirm(cs_, attachmentId);
    co_return co_await std::move(confirming);
}

QCoro::Task<QString> RealAttachmentApi::confirmDmUpload(QString attachmentId)
{
    auto confirming = confirm(global_, attachmentId);
    co_return co_await std::move(confirming);
}

QCoro::Task<QString> RealAttachmentApi::cachedUrl(QString key, std::shared_ptr<HttpClient> client, QString attachmentId)
{
    if (const auto it = urlCache().constFind(key);
        it != urlCache().constEnd() && Clock::instance().nowMs() < it->expiresAtMs) {
        co_return QString(it->url);
    }
    // This copy of the pointer keeps the fetch alive while waiting, even after its owner has
    // removed it from the table.
    if (std::shared_ptr<PendingFetch> pending = pendingFetches().value(key)) {
        if (!pending->done)
            co_await qCoro(pending.get(), &PendingFetch::finished);
        if (pending->error)
            std::rethrow_exception(pending->error);
        co_return QString(pending->url);
    }

    // There is no suspension between the lookup above and the insert below, so two callers cannot
    // both become owner of one key. From here on the destructor covers a coroutine that is
    // destroyed while it waits.
    FetchOwner owner{key, std::make_shared<PendingFetch>()};
    pendingFetches().insert(key, owner.pending);
    std::exception_ptr error;
    QString url;
    try {
        const QString path = apiPath(QStringLiteral("/api/v1/attachments"), attachmentId, QStringLiteral("download"));
        auto request = client->get(path);
        const HttpResponse response = co_await std::move(request);
        url = requiredText(response, QStringLiteral("url"), QStringLiteral("AttachmentDownload"));
    } catch (...) {
        // Kept rather than rethrown here, because the joined callers must receive the same
        // exception first.
        error = std::current_exception();
    }
    if (pendingFetches().value(key) == owner.pending)
        pendingFetches().remove(key);
    // A failure is not cached: the callers that joined share it, and the next lookup fetches
    // again.
    if (error) {
        owner.pending->error = error;
        owner.pending->finish();
        std::rethrow_exception(error);
    }
    // Cached before the waiting callers wake, so one that asks for the key again at once finds the
    // address instead of starting another fetch.
    store(key, url);
    owner.pending->url = url;
    owner.pending->finish();
    co_return url;
}

QCoro::Task<QString> RealAttachmentApi::downloadUrl(QString attachmentId)
{
    // The prefix keeps the two clients' entries apart in the shared cache: id 42 is "cs:42" here
    // and "qor:42" in dmDownloadUrl.
    const QString key = QStringLiteral("cs:") + attachmentId;
    auto lookup = cachedUrl(key, cs_, attachmentId);
    co_return co_await std::move(lookup);
}

QCoro::Task<QString> RealAttachmentApi::dmDownloadUrl(QString attachmentId)
{
    const QString key = QStringLiteral("qor:") + attachmentId;
    auto lookup = cachedUrl(key, global_, attachmentId);
    co_return co_await std::move(lookup);
}

void RealAttachmentApi::clearUrlCache()
{
    urlCache().clear();
}

int RealAttachmentApi::cachedUrlCount()
{
    return int(urlCache().size());
}

} // namespace ch

#include "RealAttachmentApi.moc"
