#pragma once

// The queue of client error reports in the cache database: reports wait there while the user is
// offline, signed out or has closed the application, and leave it in small batches of distinct
// failures.

#include "core/database/AppDatabase.h"
#include "core/diagnostics/ClientError.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace ch {

class ClientErrorQueueRepository {
public:
    static constexpr int maxQueued = 200;
    static constexpr int batchSize = 20;

    struct Batch {
        QList<qint64> drop;                // rows not to send: repeats of a failure in the batch, unreadable rows
        QList<ClientErrorQueueData> send;  // one row per distinct failure, oldest first
    };

    explicit ClientErrorQueueRepository(std::shared_ptr<AppDatabase> db);

    const std::shared_ptr<AppDatabase>& database() const { return db_; }

    // Stores the report and keeps the newest 200 rows; false when it could not be stored.
    QCoro::Task<bool> enqueue(ClientError report);
    // The 20 oldest rows, split into rows to send and rows to drop. Empty on any failure.
    QCoro::Task<Batch> takeBatch();
    // Deletes the rows; failures are swallowed (the rows come back in a later batch).
    QCoro::Task<void> deleteIds(QList<qint64> ids);

    // Microseconds since the epoch for a new row: the clock's time, but always after the last
    // value handed out, so that the queue order is the order of queueing.
    static qint64 nextCreatedAt();

private:
    std::shared_ptr<AppDatabase> db_;
};

} // namespace ch
