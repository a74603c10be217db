/*
 * Stores error reports as rows ordered by a strictly rising creation time, trims the oldest and
 * hands them out in batches. takeBatch only reads: a row stays until the caller passes its id to
 * deleteIds, so a batch whose upload failed is read again. Each coroutine copies the database
 * pointer first and then no longer needs the repository, and database failures are logged instead
 * of thrown.
 */
#include "core/services/ClientErrorQueueRepository.h"

#include "core/diagnostics/StackTrace.h"
#include "core/services/ServicesLog.h"
#include "core/state/Clock.h"

#include <QSet>

#include <atomic>

namespace ch {

namespace {

// Shared by all repositories in the process, so their rows never get equal times.
std::atomic<qint64> lastCreatedAt{0};

} // namespace

ClientErrorQueueRepository::ClientErrorQueueRepository(std::shared_ptr<AppDatabase> db) : db_(std::move(db)) {}

qint64 ClientErrorQueueRepository::nextCreatedAt()
{
    // Milliseconds become microseconds, which leaves room between two ticks: at 5000 ms the first
    // call gives 5000000 and a second one in the same millisecond 5000001. A clock set back
    // continues from the last value too.
    const qint64 now = Clock::instance().nowMs() * 1000;
    qint64 last = lastCreatedAt.load();
    qint64 next = 0;
    // A failed exchange loads the current value into last, so the next round computes from what
    // another thread has just stored.
    do {
        next = std::max(now, last + 1);
    } while (!lastCreatedAt.compare_exchange_weak(last, next));
    return next;
}

QCoro::Task<bool> ClientErrorQueueRepository::enqueue(ClientError report)
{
    const std::shared_ptr<AppDatabase> db = db_;
    bool stored = false;
    try {
        co_await db->insertClientError(ClientErrorQueueCompanion::insert(
            nextCreatedAt(), report.fingerprint(), QString::fromUtf8(report.toJsonString())));
        // Keep the newest rows; rows sharing the boundary's time all stay.
        const int count = co_await db->countClientErrors();
        if (count > maxQueued) {
            // The index counts from zero: 199 is the 200th newest row. With 201 rows only the
            // oldest lies before it and is deleted.
            const std::optional<qint64> boundary = co_await db->clientErrorCreatedAtFromNewest(maxQueued - 1);
            if (boundary)
                co_await db->deleteClientErrorsOlderThan(*boundary);
        }
        stored = true;
    } catch (...) {
        qCDebug(lcReports).noquote() << "[reports] queueing a report failed:" << describeException(std::current_exception()).text();
        stored = false;
    }
    co_return stored;
}

QCoro::Task<ClientErrorQueueRepository::Batch> ClientErrorQueueRepository::takeBatch()
{
    const std::shared_ptr<AppDatabase> db = db_;
    Batch batch;
    try {
        const QList<ClientErrorQueueData> rows = co_await db->oldestClientErrors(batchSize);
        QSet<QString> seen;
        for (const ClientErrorQueueData& row : rows) {
            // A payload that cannot be read would fail its batch at every flush and so stop all
            // reporting: it is dropped instead.
            if (!ClientError::fromJsonString(row.payload().toUtf8())) {
                batch.drop.append(row.id());
                continue;
            }
            // Rows come oldest first, so the oldest of equal fingerprints is sent: a, b, a sends
            // the first two and drops the third.
            if (seen.contains(row.fingerprint())) {
                batch.drop.append(row.id());
            } else {
                seen.insert(row.fingerprint());
                batch.send.append(row);
            }
        }
    } catch (...) {
        qCDebug(lcReports).noquote() << "[reports] reading the queue failed:" << describeException(std::current_exception()).text();
        // A half-filled batch is discarded, so the caller neither sends nor deletes on the
        // strength of a broken read.
        batch = Batch{};
    }
    co_return batch;
}

QCoro::Task<void> ClientErrorQueueRepository::deleteIds(QList<qint64> ids)
{
    if (ids.isEmpty())
        co_return;
    const std::shared_ptr<AppDatabase> db = db_;
    try {
        co_await db->deleteClientErrors(std::move(ids));
    } catch (...) {
        qCDebug(lcReports).noquote() << "[reports] deleting queued reports failed:" << describeException(std::current_exception()).text();
    }
}

} // namespace ch
