/*
 * Takes error reports from the process-wide sink into the database queue, or into a small buffer
 * in memory when storing fails, and uploads them when consent and sign-in allow it. Sign-in, a
 * timer and lifecycle changes start a flush, which posts the buffer first and then one batch of
 * the queue. Reports are removed only after their post has succeeded. The sender must be owned by
 * a shared_ptr, because its coroutines keep it alive through weak_from_this.
 */
#include "core/services/ErrorReportSender.h"

#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/ClientErrorReporter.h"
#include "core/diagnostics/StackTrace.h"
#include "core/services/AppLifecycle.h"
#include "core/services/DiagnosticsConsent.h"
#include "core/services/ServicesLog.h"
#include "core/services/SignInStatus.h"
#include "core/state/Clock.h"

#include <QPointer>
#include <QThread>

namespace ch {

namespace {

// Holds the sender only for the start; from there flush keeps it alive by itself. After the last
// owner is gone this does nothing.
void startFlush(const std::weak_ptr<ErrorReportSender>& weak)
{
    if (auto sender = weak.lock())
        auto running = sender->flush();  // runs on by itself
}

} // namespace

ErrorReportSender::ErrorReportSender(std::shared_ptr<ClientErrorQueueRepository> queue, PostFunction post, MaySend maySend)
    : queue_(std::move(queue)), post_(std::move(post)), maySend_(std::move(maySend))
{
}

void ErrorReportSender::bufferFallback(ClientError report)
{
    // When the buffer is full the oldest report makes way for the new one, so memory stays bounded
    // while the database fails.
    if (fallback_.size() >= maxFallback)
        fallback_.removeFirst();
    fallback_.append(std::move(report));
}

void ErrorReportSender::submit(ClientError report)
{
    // The sink may be called from another thread; the queue is used from this one only.
    if (QThread::currentThread() != thread()) {
        // Runs submit again on the sender's own thread. With the sender as context, Qt drops the
        // call if the sender is destroyed first. The lambda is mutable so that the report can be
        // moved out of it.
        QMetaObject::invokeMethod(this, [this, report = std::move(report)]() mutable { submit(std::move(report)); },
                                  Qt::QueuedConnection);
        return;
    }
    auto running = enqueueOrBuffer(std::move(report));
}

QCoro::Task<void> ErrorReportSender::enqueueOrBuffer(ClientError report)
{
    // Keeps the sender until the outcome is known, so that a report which could not be stored
    // still finds the buffer.
    const std::shared_ptr<ErrorReportSender> self = weak_from_this().lock();
    const std::shared_ptr<ClientErrorQueueRepository> queue = queue_;
    // Passes a copy, because the report is needed again if storing fails.
    const bool stored = co_await queue->enqueue(report);
    if (!stored && self)
        self->bufferFallback(std::move(report));
}

QCoro::Task<void> ErrorReportSender::flush()
{
    // One flush at a time: takeBatch leaves its rows in place, so a second flush during the upload
    // would read and send the same ones.
    if (inFlight_ || disposed_ || !maySend_())
        co_return;
    // Kept alive until the flush ends, so that what was sent is also removed.
    const std::shared_ptr<ErrorReportSender> self = weak_from_this().lock();
    const std::shared_ptr<ClientErrorQueueRepository> queue = queue_;
    // The copy lives in this coroutine's frame. A post function that is itself a coroutine lambda
    // reads its captures through the function object, which therefore has to outlast the upload.
    const PostFunction post = post_;
    inFlight_ = true;
    try {
        if (!fallback_.isEmpty()) {
            // Sends a copy, since submit may change the buffer during the wait. If the post
            // throws, the buffer is kept and the queue is not tried in this round.
            const QList<ClientError> sending = fallback_;
            co_await post(sending);
            fallback_.erase(fallback_.begin(), fallback_.begin() + std::min(sending.size(), fallback_.size()));
        }
        const ClientErrorQueueRepository::Batch batch = co_await queue->takeBatch();
        // Repeats of a failure sent in this batch are discarded without being sent.
        co_await queue->deleteIds(batch.drop);
        // The sender may have been disposed during the waits above; the rows then stay in the
        // database for a later flush.
        if (!batch.send.isEmpty() && !disposed_) {
            QList<ClientError> reports;
            QList<qint64> ids;
            for (const ClientErrorQueueData& row : batch.send) {
                std::optional<ClientError> report = ClientError::fromJsonString(row.payload().toUtf8());
                if (!report)
                    throw std::runtime_error("a queued report cannot be read");
                reports.append(std::move(*report));
                ids.append(row.id());
            }
            co_await post(std::move(reports));
            // Deleting comes after the post on purpose: if it fails, the reports are sent twice,
            // whereas the other order could lose them.
            co_await queue->deleteIds(std::move(ids));
        }
    } catch (...) {
        // Not reported: a report about failing to send reports would only queue more of them.
        qCDebug(lcReports).noquote() << "[reports] upload failed; the reports stay queued:"
                                     << describeException(std::current_exception()).text();
    }
    // Reached after success and failure alike, because the catch above lets nothing through;
    // otherwise no later flush could start.
    inFlight_ = false;
}

std::shared_ptr<ErrorReportSender> buildErrorReportSender(Ref& ref)
{
    auto queue = std::make_shared<ClientErrorQueueRepository>(ref.watch(appDatabaseProvider));
    ProviderContainer* container = &ref.container();
    const std::shared_ptr<SignInStatus> signIn = ref.read(signInStatusProvider);

    // The REST client is read at each upload.
    auto post = [container](QList<ClientError> events) -> QCoro::Task<void> {
        // The local pointer keeps this client until its request is done, even if the provider is
        // rebuilt meanwhile.
        const std::shared_ptr<ApiClient> api = container->read(apiClientProvider);
        co_await api->postClientErrors(std::move(events));
    };
    auto maySend = [container, signIn] {
        return container->read(diagnosticsConsentProvider) && signIn->isSignedIn();
    };
    auto sender = std::make_shared<ErrorReportSender>(std::move(queue), std::move(post), std::move(maySend));
    // The callbacks below hold only this weak pointer, so the sink, the timer and the connections
    // do not keep the sender alive.
    const std::weak_ptr<ErrorReportSender> weak = sender;

    installClientErrorSink([weak](const ClientError& report) {
        if (auto s = weak.lock())
            s->submit(report);
    });
    ref.own(signIn->onStateReplaced([weak](bool signedIn) {
        if (signedIn)
            startFlush(weak);
    }));
    QPointer<ClockTimer> timer =
        Clock::instance().periodic(ErrorReportSender::flushInterval, sender.get(), [weak] { startFlush(weak); });
    const std::shared_ptr<AppLifecycle> lifecycle = ref.read(appLifecycleProvider);
    // Leaving the foreground starts a flush just as returning does, which gives reports a chance
    // to go out before the application is suspended.
    const QMetaObject::Connection lifecycleConnection =
        QObject::connect(lifecycle.get(), &AppLifecycle::stateChanged, sender.get(), [weak](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive || state == Qt::ApplicationInactive || state == Qt::ApplicationHidden
                || state == Qt::ApplicationSuspended)
                startFlush(weak);
        });
    // Holds the sender strongly so that it still exists during the cleanup. The triggers and the
    // sink are taken away before dispose(), so nothing new arrives afterwards; a flush already
    // running finishes on its own reference.
    ref.onDispose([sender, timer, lifecycleConnection] {
        if (timer)
            timer->stop();
        QObject::disconnect(lifecycleConnection);
        resetClientErrorSink();
        sender->dispose();
    });

    // Reports left from an earlier run go out right away if the user is already signed in, without
    // waiting for the timer.
    if (signIn->isSignedIn())
        startFlush(weak);
    return sender;
}

} // namespace ch
