#pragma once

// Uploads the queued client error reports to the global service in small deduplicated batches,
// only while the user has consented to diagnostics and is signed in. Reports that cannot be
// queued (the cache database fails) are kept in memory, at most 50, and go first in the next
// upload. A failed upload leaves the rows queued for the next trigger and is not itself reported.

#include "core/diagnostics/ClientError.h"
#include "core/services/ClientErrorQueueRepository.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace ch {

class ErrorReportSender : public QObject, public std::enable_shared_from_this<ErrorReportSender> {
    Q_OBJECT
public:
    static constexpr int maxFallback = 50;
    static constexpr std::chrono::seconds flushInterval{120};

    // Sends one upload; throws on failure.
    using PostFunction = std::function<QCoro::Task<void>(QList<ClientError>)>;
    // Whether uploads may go out now (consent given and signed in).
    using MaySend = std::function<bool()>;

    ErrorReportSender(std::shared_ptr<ClientErrorQueueRepository> queue, PostFunction post, MaySend maySend);

    // Sends the memory fallback, then one batch of up to 20 distinct queued reports. Safe to call
    // at any time and any number of times: one flush runs at a time.
    QCoro::Task<void> flush();
    // Queues a report (not awaited); a report that cannot be queued goes to the memory fallback.
    void submit(ClientError report);
    // Keeps a report in memory, dropping the oldest beyond 50.
    void bufferFallback(ClientError report);

    QList<ClientError> fallback() const { return fallback_; }
    bool isFlushing() const { return inFlight_; }
    bool isDisposed() const { return disposed_; }
    // After this no further upload starts.
    void dispose() { disposed_ = true; }
    const std::shared_ptr<ClientErrorQueueRepository>& queue() const { return queue_; }

private:
    QCoro::Task<void> enqueueOrBuffer(ClientError report);

    std::shared_ptr<ClientErrorQueueRepository> queue_;
    PostFunction post_;
    MaySend maySend_;
    QList<ClientError> fallback_;
    bool inFlight_ = false;
    bool disposed_ = false;
};

// Builds, wires and keeps the sender: it watches the cache database (and is rebuilt with it),
// installs the client error sink, and flushes on every signed-in state, every 120 seconds, when
// the application is resumed, becomes inactive or is hidden, and at once when already signed in.
// Kept alive by the root view.
std::shared_ptr<ErrorReportSender> buildErrorReportSender(Ref& ref);

inline const Provider<std::shared_ptr<ErrorReportSender>> errorReportSenderProvider{
    "errorReportSenderProvider", [](Ref& ref) { return buildErrorReportSender(ref); }};

} // namespace ch
