#pragma once

// The one local SQLite database of the client, "corvidhall_cache.sqlite" in the user's documents
// directory: recent messages per conversation (messages), the last known message id per channel
// (channel_cache_states), the error reports waiting to be sent (client_error_queue) and the
// messages the user sent that the service has not confirmed yet (pending_sends). Apart from
// those unconfirmed sends, nothing in it is authoritative; all of it can be fetched again.
//
// Every operation runs on the database's worker in the order issued and raises its failure
// (DatabaseError) to the awaiting caller; AppDatabase catches nothing itself.

#include "core/database/CacheRows.h"
#include "core/database/SqlConnection.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

inline constexpr int cacheSchemaVersion = 6;

// "corvidhall_cache.sqlite" in the documents directory.
QString defaultCacheDatabasePath();

// A lazily opened background connection to the cache file (by default the one above): the file is
// opened, made when missing, and brought to the current schema at the first statement.
std::shared_ptr<SqlConnection> openConnection(const QString& filePath = QString());

// The schema and the migration from versions 1 to 5, run on a freshly opened file. A file of a
// newer version is refused (UnusableDatabaseFile), so that it is set aside.
void prepareCacheSchema(QSqlDatabase& db);

class AppDatabase {
public:
    explicit AppDatabase(std::shared_ptr<SqlConnection> connection);

    // The tables, in the order in which every walk over all of them goes.
    static QStringList tableNames();
    static int schemaVersion() { return cacheSchemaVersion; }

    // How an upsert treats the JSON columns that a row leaves without value.
    enum class JsonColumns {
        // Left out of the statement: on an existing id the stored value stays.
        KeepStored,
        // Written as null too: the row replaces the stored one whole.
        Replace,
    };

    // ---- messages
    // Insert, or on an existing id update the columns written.
    QCoro::Task<void> upsertMessage(CachedMessage row, JsonColumns json = JsonColumns::KeepStored);
    // The same for every row, in one transaction.
    QCoro::Task<void> upsertMessages(QList<CachedMessage> rows, JsonColumns json = JsonColumns::KeepStored);
    // The `limit` rows of the channel with the greatest timestamps, oldest first.
    QCoro::Task<QList<CachedMessage>> latestMessages(QString channelId, int limit);
    QCoro::Task<int> deleteMessage(QString messageId);
    QCoro::Task<int> countMessages(QString channelId);
    // The timestamp of the channel's row at `offset` when ordered newest first, if there is one.
    QCoro::Task<std::optional<qint64>> messageTimestampFromNewest(QString channelId, int offset);
    QCoro::Task<int> deleteMessagesOlderThan(QString channelId, qint64 timestamp);

    // ---- channel_cache_states
    // Insert, or on an existing channel id update the columns given.
    QCoro::Task<void> upsertChannelState(ChannelCacheStatesCompanion row);
    // Sets the last known message id of each channel as the pairs do in list order (the last pair
    // of a channel wins), in one transaction.
    QCoro::Task<void> setLastKnownMessageIds(QList<QPair<QString, QString>> channelAndMessageIds);
    QCoro::Task<std::optional<ChannelCacheState>> channelState(QString channelId);

    // ---- pending_sends
    // Insert, or replace the row of the same local id.
    QCoro::Task<void> upsertPendingSend(PendingSend row);
    QCoro::Task<int> deletePendingSend(QString localId);
    // The channel's rows, oldest first.
    QCoro::Task<QList<PendingSend>> pendingSends(QString channelId);

    // ---- client_error_queue
    // The new row's id.
    QCoro::Task<qint64> insertClientError(ClientErrorQueueCompanion row);
    QCoro::Task<int> countClientErrors();
    // Ordered by created_at ascending (then by id).
    QCoro::Task<QList<ClientErrorQueueData>> oldestClientErrors(int limit);
    // created_at of the row at `offset` when ordered by created_at descending, if there is one.
    QCoro::Task<std::optional<qint64>> clientErrorCreatedAtFromNewest(int offset);
    QCoro::Task<int> deleteClientErrors(QList<qint64> ids);
    QCoro::Task<int> deleteClientErrorsOlderThan(qint64 createdAt);

    // Deletes every row of every table, in the order of tableNames, in one transaction. The schema (and the queue's id sequence) stays.
    QCoro::Task<void> clearAll();

    // Closes the file after the statements already issued; later ones fail.
    void close();
    const std::shared_ptr<SqlConnection>& connection() const { return connection_; }

private:
    std::shared_ptr<SqlConnection> connection_;
};

// The file of the cache database; tests point it at a temporary directory.
inline const Provider<QString> appDatabasePathProvider{
    "appDatabasePathProvider", [](Ref&) { return defaultCacheDatabasePath(); }};

// The cache database, kept for the life of the container and closed when disposed. Readers: the
// message cache, the error-report sender, the per-user session reset.
inline const Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider{
    "appDatabaseProvider", [](Ref& ref) {
        auto db = std::make_shared<AppDatabase>(openConnection(ref.watch(appDatabasePathProvider)));
        ref.onDispose([db] { db->close(); });
        return db;
    }};

// The per-user session reset's step for the cache (hand it to the reset as its cache clearer):
// empties every table. When that fails, the file is discarded instead (the connection is closed,
// the file deleted, and a new one made at the next use), so that the next user never reads the
// previous user's messages. Never fails.
QCoro::Task<void> clearCacheDatabase(ProviderContainer& container);

} // namespace ch
