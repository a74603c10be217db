#pragma once

#include "core/api/HttpClient.h"

#include <QCache>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace ch {

// What a caller of MediaFetch may ask beyond the kind (outside the class, so that its defaults
// can stand in the class's default arguments).
struct MediaFetchOptions {
    std::optional<qint64> maxBytes;              // none: the kind's limit
    std::optional<Milliseconds> stallTimeout;    // between two parts of the answer; none: 30 s
    bool followRedirects = true;                 // off: a redirect answer is a failure
    bool cache = true;                           // images: keep a copy among the recent ones
    // When set, the body goes to it part by part and the answer's `rawBody` stays empty.
    AnswerPartCallback onPart;
};

// The one way to fetch an image or a file by its address outside the REST areas (custom emoji in
// the composer, images drawn by image providers, avatars, 3D models, the updater's feed and
// package): one plain HTTP client without interceptors, so no token goes along, held to the
// answer limits of the kind asked for, with only http and https addresses (redirects included, never from https down to http) and a small
// cache of recent images. It lives on the application's thread; fetchThen may be called from any
// thread.
class MediaFetch : public QObject {
    Q_OBJECT

public:
    using Options = MediaFetchOptions;
    struct Result {
        QByteArray bytes;
        QString failure;  // empty when the bytes came; never holds the address's query
        int status = 0;   // of the last answer; 0 when none came
        std::optional<FailureKind> kind;  // of the failure
        bool ok() const { return failure.isEmpty(); }
    };

    // Created on the application's thread at the first use there.
    static MediaFetch& instance();

    // http or https with a host.
    static bool isFetchableUrl(const QUrl& url);

    // Any 2xx answer (the status is in it); throws TransportFailure (also for an address that
    // may not be fetched).
    QCoro::Task<HttpResponse> fetch(QUrl url, AnswerKind kind, Options options = {});

    // From any thread: fetches on the application's thread and calls `done` on `context`'s thread
    // with the outcome; nothing is called once `context` is gone.
    static void fetchThen(const QUrl& url, AnswerKind kind, QObject* context, std::function<void(Result)> done,
                          Options options = {});

private:
    MediaFetch();
    QCoro::Task<void> run(QUrl url, AnswerKind kind, Options options, QPointer<QObject> context,
                          std::function<void(Result)> done);

    HttpClient client_;
    QCache<QString, HttpResponse> images_;  // cost: KiB
};

} // namespace ch
