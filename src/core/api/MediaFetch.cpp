/*
 * Fetches images and files by address through one application-wide client, following redirects
 * itself so that every hop is checked. A call to fetchThen moves to the application's thread and
 * starts run, which awaits fetch and turns its answer or exception into a Result queued to the
 * caller's context. Images may be served from a cache keyed by the address first asked for, not
 * the one a redirect led to.
 */
#include "core/api/MediaFetch.h"

#include "core/diagnostics/StackTrace.h"

#include <QCoreApplication>
#include <QThread>

namespace ch {

namespace {

constexpr int maxRedirects = 5;
// In KiB, the unit of the cache costs: 32 * 1024 KiB is 32 MiB.
constexpr int imageCacheKiB = 32 * 1024;

QString withoutSecrets(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Fails through the same exception type as a transport failure, so callers handle one kind. The
// request inside carries only the shortened address, without user info, query or fragment.
[[noreturn]] void refuse(const QUrl& url, const QString& why)
{
    HttpRequest request;
    request.path = withoutSecrets(url);
    throw TransportFailure(request, std::nullopt, why, FailureKind::Cancelled, captureStackTrace());
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

MediaFetch::MediaFetch() : client_(HttpOptions{}), images_(imageCacheKiB) {}

MediaFetch& MediaFetch::instance()
{
    static MediaFetch* const fetch = [] {
        auto* made = new MediaFetch;
        // Gone with the application object, while the network stack still stands.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, [made] { delete made; });
        return made;
    }();
    return *fetch;
}

bool MediaFetch::isFetchableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QCoro::Task<HttpResponse> MediaFetch::fetch(QUrl url, AnswerKind kind, Options options)
{
    // Taken before the loop, since url changes with each redirect; the final image is then found
    // again under the address the caller used.
    const QString key = url.toString();
    if (kind == AnswerKind::Image && options.cache)
        if (const HttpResponse* cached = images_.object(key))
            co_return HttpResponse(*cached);
    if (!isFetchableUrl(url))
        refuse(url, QStringLiteral("Only http and https addresses are fetched"));

    // Hops count from 0, so with a limit of 5 up to six requests go out; a redirect in the sixth
    // answer is refused.
    for (int hop = 0;; ++hop) {
        RequestOptions request;
        request.answerKind = kind;
        request.maxAnswerBytes = options.maxBytes;
        request.receiveTimeout = options.stallTimeout;
        request.onAnswerPart = options.onPart;
        // Redirects are followed here, one checked hop at a time.
        if (options.followRedirects)
            request.acceptStatus = [](int status) { return (status >= 200 && status < 300) || isRedirect(status); };
        // This object may be destroyed while the request is awaited. After the await, members such
        // as images_ may be touched only once this pointer is checked; url lives in the coroutine
        // and stays usable.
        const QPointer<MediaFetch> self(this);
        HttpResponse answer = co_await client_.get(url.toString(QUrl::FullyEncoded), {}, std::move(request));
        if (!self)
            refuse(url, QStringLiteral("The application is closing"));
        if (!isRedirect(answer.statusCode)) {
            answer.data = QJsonValue(QJsonValue::Undefined);  // the bytes are what callers read
            // Only a complete 200 answer with a body is kept; streamed bodies leave rawBody empty
            // and are skipped. The cost is at least 1, so a 500-byte image counts as 1 KiB and one
            // of 100000 bytes as 97.
            if (kind == AnswerKind::Image && options.cache && answer.statusCode == 200 && !answer.rawBody.isEmpty())
                images_.insert(key, new HttpResponse(answer), int(std::max<qint64>(1, answer.rawBody.size() / 1024)));
            co_return answer;
        }
        // Location may be relative, so it is resolved against the address of the current hop, not
        // the first one.
        const QUrl next = url.resolved(QUrl(QString::fromUtf8(answer.header("Location"))));
        if (hop >= maxRedirects)
            refuse(url, QStringLiteral("Too many redirects"));
        // Going from http up to https is allowed, from https down to http is not.
        if (!isFetchableUrl(next) || (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")))
            refuse(url, QStringLiteral("A redirect to an address that may not be fetched"));
        url = next;
    }
}

void MediaFetch::fetchThen(const QUrl& url, AnswerKind kind, QObject* context, std::function<void(Result)> done,
                           Options options)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to fetch on, and done is not called.
    if (!app)
        return;
    // Tracks the context from here on, so its destruction during the fetch is noticed before done
    // is called.
    QPointer<QObject> guard(context);
    auto start = [url, kind, guard, done = std::move(done), options]() mutable {
        instance().run(url, kind, options, guard, std::move(done));
    };
    if (QThread::currentThread() == app->thread())
        start();
    else
        QMetaObject::invokeMethod(app, std::move(start), Qt::QueuedConnection);
}

QCoro::Task<void> MediaFetch::run(QUrl url, AnswerKind kind, Options options, QPointer<QObject> context,
                                  std::function<void(Result)> done)
{
    Result result;
    try {
        HttpResponse answer = co_await fetch(url, kind, options);
        result.status = answer.statusCode;
        result.bytes = std::move(answer.rawBody);
    } catch (const TransportFailure& failure) {
        result.status = failure.status();
        result.kind = failure.kind;
        // The network layer's texts may name the whole address, signed query and all.
        result.failure = failure.message.isEmpty() ? QStringLiteral("The fetch failed") : failure.message;
        // The same address can appear in a message in several spellings, such as decoded or
        // percent-encoded, so each one is replaced by the shortened form.
        for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
            result.failure.replace(form, withoutSecrets(url));
    } catch (const std::exception& e) {
        result.failure = QString::fromUtf8(e.what());
    }
    // An empty body counts as a failure unless the parts went to onPart, where an empty rawBody is
    // normal.
    if (result.ok() && result.bytes.isEmpty() && !options.onPart)
        result.failure = QStringLiteral("The answer was empty");
    // Delivery below is queued even for a cached image, so done does not run inside the fetchThen
    // call itself.
    if (!context)
        co_return;
    // On the context's thread; dropped if it goes meanwhile.
    QMetaObject::invokeMethod(context.data(), [context, done = std::move(done), result = std::move(result)] {
        if (context)
            done(result);
    }, Qt::QueuedConnection);
}

} // namespace ch
