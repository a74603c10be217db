/*
 * Keeps cached messages, channel states, queued client errors and unconfirmed sends in one SQLite
 * database. An asynchronous operation moves its arguments into a job, hands that to the connection
 * and awaits the result; the job gets the database handle and must not refer to the caller's data.
 * prepareCacheSchema is given to the connection as its prepare step and brings the tables to the
 * current version. Message upserts and the page read use native statements, most other work goes
 * through execSql. Rows are checked while they are read: a null in a not-null column throws
 * instead of passing as an empty value.
 */
#include "core/database/AppDatabase.h"

#include "core/database/DatabaseLog.h"
#include "core/diagnostics/StackTrace.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace ch {

namespace {

// latestMessages finds its columns by name, so the order here is free, but each name it looks up
// must be in this list.
const QString messageColumns = QStringLiteral(
    "id, channel_id, sender_id, content, timestamp, type, attachments_json, mentions_json, call_meta_json");

// Creates the table in its full shape, with the three JSON columns that older databases get
// through ALTER TABLE. A column added here needs an upgrade step in prepareCacheSchema too, since
// IF NOT EXISTS leaves an existing table as it is.
void createMessages(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS messages ("
                               "id TEXT NOT NULL, "
                               "channel_id TEXT NOT NULL, "
                               "sender_id TEXT NOT NULL, "
                               "content TEXT NOT NULL, "
                               "timestamp INTEGER NOT NULL, "
                               "type TEXT NOT NULL DEFAULT 'text', "
                               "attachments_json TEXT NULL, "
                               "mentions_json TEXT NULL, "
                               "call_meta_json TEXT NULL, "
                               "PRIMARY KEY (id))"));
}

// last_known_message_id may be NULL: a channel can have a row before a message id is known for it.
void createChannelCacheStates(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS channel_cache_states ("
                               "channel_id TEXT NOT NULL, "
                               "last_known_message_id TEXT NULL, "
                               "PRIMARY KEY (channel_id))"));
}

// AUTOINCREMENT keeps SQLite from giving the id of a deleted row to a later one, so a list of ids
// read earlier does not come to name newer errors. The function serves both a new database and the
// upgrade from a version below 3.
void createClientErrorQueue(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS client_error_queue ("
                               "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                               "created_at INTEGER NOT NULL, "
                               "fingerprint TEXT NOT NULL, "
                               "payload TEXT NOT NULL)"));
}

// Messages the user sent that the service has not confirmed yet, kept across a crash or restart.
void createPendingSends(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS pending_sends ("
                               "local_id TEXT NOT NULL PRIMARY KEY, "
                               "channel_id TEXT NOT NULL, "
                               "created_at INTEGER NOT NULL, "
                               "content TEXT NOT NULL, "
                               "attachment_ids_json TEXT NOT NULL, "
                               "gamble INTEGER NOT NULL, "
                               "reply_to_id TEXT NULL)"));
}

// SQLite stores this number in the database itself and reports 0 for a fresh one, which is how
// prepareCacheSchema knows that the tables have to be created from nothing.
int userVersion(QSqlDatabase& db)
{
    QSqlQuery query = execSql(db, QStringLiteral("PRAGMA user_version"));
    return query.next() ? query.value(0).toInt() : 0;
}

// ---- reading rows -----------------------------------------------------------------------------

[[noreturn]] void nullInColumn(const char* table, const char* column)
{
    throw DatabaseError(QStringLiteral("null in the not-null column %1.%2")
                            .arg(QLatin1String(table), QLatin1String(column)));
}

// One text column of a page of rows: a value met before in the page is shared instead of decoded
// again. A page is one channel with few kinds of message, written by a few people who take turns.
class SharedTexts {
public:
    // Tries the value found last, then the known ones in order, and decodes only on a miss.
    // QString shares its data implicitly, so a hit costs no copy of the text. With senders a, b,
    // a, b the first two calls decode, and the later two find a at index 0 and b at index 1 by the
    // scan.
    QString operator()(QByteArrayView utf8)
    {
        // Both counters start at 0, so this comparison also keeps an empty table from being read.
        if (last_ < count_ && matches(known_[last_], utf8))
            return known_[last_].text;
        for (std::size_t i = 0; i < count_; ++i) {
            if (matches(known_[i], utf8)) {
                last_ = i;
                return known_[i].text;
            }
        }
        QString text = QString::fromUtf8(utf8);
        if (count_ < known_.size()) {  // past that, the rare values of a long tail are decoded each time
            // The offset is the length of bytes_ before the append: after "ab" at 0, "cde" is
            // placed at 2. An offset stays valid when the string reallocates, where a pointer
            // would not. back() must not be called on an empty view, hence the substitute byte.
            known_[count_] = {bytes_.size(), std::size_t(utf8.size()), utf8.isEmpty() ? '\0' : utf8.back(), text};
            bytes_.append(utf8.data(), std::size_t(utf8.size()));
            last_ = count_++;
        }
        return text;
    }

private:
    struct Known {
        std::size_t offset = 0;  // of its UTF-8 bytes in bytes_
        std::size_t size = 0;
        char lastByte = 0;  // ids and names tend to differ at their end: most misses stop here
        QString text;
    };
    bool matches(const Known& known, QByteArrayView utf8) const
    {
        // Equal sizes are established first, so memcmp never reads beyond either value, and a size
        // of 0 skips back().
        return known.size == std::size_t(utf8.size()) && (known.size == 0 || known.lastByte == utf8.back())
            && std::memcmp(bytes_.data() + known.offset, utf8.data(), known.size) == 0;
    }

    std::array<Known, 16> known_;
    std::size_t count_ = 0;
    std::size_t last_ = 0;
    // The bytes are copied here because the views passed in need not outlive the call.
    std::string bytes_;
};

// Finds column positions by name once per result, so that the row loops work with plain integers.
// A name that is not in the result throws here, where indexOf alone would hand on -1.
struct Columns {
    explicit Columns(const QSqlQuery& query) : record(query.record()) {}
    int operator[](const char* name) const
    {
        const int i = record.indexOf(QLatin1String(name));
        if (i < 0)
            throw DatabaseError(QStringLiteral("no column %1 in the result").arg(QLatin1String(name)));
        return i;
    }
    QSqlRecord record;
};

// Reads a text that must be there. The table and column names are used for the error message only.
QString requiredText(const QSqlQuery& q, int column, const char* table, const char* name)
{
    const QVariant v = q.value(column);
    if (v.isNull())
        nullInColumn(table, name);
    return v.toString();
}

qint64 requiredInt(const QSqlQuery& q, int column, const char* table, const char* name)
{
    const QVariant v = q.value(column);
    if (v.isNull())
        nullInColumn(table, name);
    // SQLite lets a text such as "x" into an INTEGER column; without this check it would be read
    // as 0.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("%1.%2 is not an integer").arg(QLatin1String(table), QLatin1String(name)));
    return n;
}

// Keeps NULL apart from an empty text: the first gives nothing, the second an empty string.
std::optional<QString> optionalText(const QSqlQuery& q, int column)
{
    const QVariant v = q.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

QList<ClientErrorQueueData> readClientErrors(QSqlQuery& q)
{
    const Columns c(q);
    // The positions are looked up before the first row, so a wrong column name throws even when
    // the result is empty.
    const int id = c["id"], createdAt = c["created_at"], fingerprint = c["fingerprint"], payload = c["payload"];
    QList<ClientErrorQueueData> rows;
    while (q.next()) {
        rows.append(ClientErrorQueueData(requiredInt(q, id, "client_error_queue", "id"),
                                         requiredInt(q, createdAt, "client_error_queue", "created_at"),
                                         requiredText(q, fingerprint, "client_error_queue", "fingerprint"),
                                         requiredText(q, payload, "client_error_queue", "payload")));
    }
    return rows;
}

// Gives nothing both when there is no row and when the value is NULL. The lookups with an OFFSET
// rely on the first case when they reach past the last row.
std::optional<qint64> firstInt(QSqlQuery& q)
{
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// ---- writing messages ---------------------------------------------------------------------------

QVariant nullableValue(const std::optional<QString>& v)
{
    // An invalid QVariant is what Qt binds as NULL.
    return v ? QVariant(*v) : QVariant();
}

// A text of a not-null column: Qt binds a null QString as NULL, but an empty text is a value.
QVariant textValue(const QString& v)
{
    return v.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(v);
}

// The upsert statements of one job, one per set of JSON columns written (bit 0 attachments, bit 1
// mentions, bit 2 call details), prepared when first needed.
class MessageUpserts {
public:
    explicit MessageUpserts(QSqlDatabase& db, AppDatabase::JsonColumns json) : db_(nativeHandle(db)), json_(json) {}

    // Replace names all three JSON columns, so stored values are overwritten even where the row
    // has none. Otherwise only the columns the row has are named, and an existing message keeps
    // the rest. A row with attachments and call details gives the mask 1 | 4 = 5.
    void write(const CachedMessage& row)
    {
        const bool all = json_ == AppDatabase::JsonColumns::Replace;
        const unsigned mask = all ? 7u
                                  : (row.attachmentsJson() ? 1u : 0u) | (row.mentionsJson() ? 2u : 0u)
                                        | (row.callMetaJson() ? 4u : 0u);
        NativeStatement& q = statement(mask);
        q.bindText(1, row.id());
        q.bindText(2, row.channelId());
        q.bindText(3, row.senderId());
        q.bindText(4, row.content());
        q.bindInt64(5, row.timestamp());
        q.bindText(6, row.type());
        // Placeholders 1 to 6 are fixed and the JSON ones close up behind them: for mask 5 the
        // attachments go to 7 and the call details to 8. The order of these three tests must match
        // the order of jsonNames in statement().
        int next = 7;
        if (mask & 1u)
            q.bindOptionalText(next++, row.attachmentsJson());
        if (mask & 2u)
            q.bindOptionalText(next++, row.mentionsJson());
        if (mask & 4u)
            q.bindOptionalText(next++, row.callMetaJson());
        q.step();
        // SQLite needs a reset before the same statement can be bound and run for the next row.
        q.reset();
    }

private:
    NativeStatement& statement(unsigned mask)
    {
        if (!statements_[mask]) {
            static const std::array<const char*, 3> jsonNames{"attachments_json", "mentions_json", "call_meta_json"};
            QString columns = QStringLiteral("id, channel_id, sender_id, content, timestamp, type");
            QString values = QStringLiteral("?, ?, ?, ?, ?, ?");
            // "excluded" is the row that could not be inserted. Updating in place keeps the JSON
            // columns that are not named, whereas INSERT OR REPLACE would delete the old row and
            // lose them.
            QString updates = QStringLiteral(
                "channel_id = excluded.channel_id, sender_id = excluded.sender_id, content = excluded.content, "
                "timestamp = excluded.timestamp, type = excluded.type");
            for (unsigned i = 0; i < jsonNames.size(); ++i) {
                // Bit i stands for jsonNames[i], so mask 5 adds attachments_json and
                // call_meta_json. Column names and placeholders grow together and stay in step.
                if (!(mask & (1u << i)))
                    continue;
                const QLatin1String name(jsonNames[i]);
                columns += QStringLiteral(", ") + name;
                values += QStringLiteral(", ?");
                updates += QStringLiteral(", ") + name + QStringLiteral(" = excluded.") + name;
            }
            statements_[mask] = std::make_unique<NativeStatement>(
                db_, QStringLiteral("INSERT INTO messages (") + columns + QStringLiteral(") VALUES (") + values
                         + QStringLiteral(") ON CONFLICT(id) DO UPDATE SET ") + updates);
        }
        return *statements_[mask];
    }

    sqlite3* db_;
    AppDatabase::JsonColumns json_;
    // Indexed by the mask itself, which runs from 0 (no JSON column) to 7 (all three).
    std::array<std::unique_ptr<NativeStatement>, 8> statements_;
};

// Binds in the order of the placeholders in lastKnownUpsert, the channel first. Positional binding
// starts over after each execution, so one prepared query serves the whole loop of
// setLastKnownMessageIds.
void upsertLastKnown(QSqlQuery& q, const QString& channelId, const QString& messageId)
{
    q.addBindValue(textValue(channelId));
    q.addBindValue(textValue(messageId));
    execPrepared(q);
}

// ON CONFLICT(channel_id) needs a unique key on that column, which the table's primary key
// provides.
const QString lastKnownUpsert = QStringLiteral(
    "INSERT INTO channel_cache_states (channel_id, last_known_message_id) VALUES (?, ?) "
    "ON CONFLICT(channel_id) DO UPDATE SET last_known_message_id = excluded.last_known_message_id");

} // namespace

QString defaultCacheDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/corvidhall_cache.sqlite");
}

void prepareCacheSchema(QSqlDatabase& db)
{
    // Read first: a file that is no database, or one of a newer schema, is left as it is.
    const int version = userVersion(db);
    if (version > cacheSchemaVersion)
        throw UnusableDatabaseFile(QStringLiteral("schema version %1 is newer than %2").arg(version).arg(cacheSchemaVersion));
    // WAL lets reads and the next write overlap; NORMAL syncs at checkpoints only, which is
    // enough for a cache.
    execSql(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    execSql(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (version < cacheSchemaVersion) {
        // The tables and the version number change in one transaction. If the version could lag
        // behind, the next opening would repeat an ADD COLUMN and fail on the duplicate column.
        inTransaction(db, [&] {
            // The tables made here already have the added columns, so the upgrade steps must not
            // run after them.
            if (version == 0) {
                createMessages(db);
                createChannelCacheStates(db);
                createClientErrorQueue(db);
                createPendingSends(db);
            } else {
                qCInfo(lcCache).noquote() << "[cache] upgrading the database from schema version" << version;
                if (version < 2)
                    execSql(db, QStringLiteral("ALTER TABLE messages ADD COLUMN attachments_json TEXT NULL"));
                if (version < 3)
                    createClientErrorQueue(db);
                if (version < 4)
                    execSql(db, QStringLiteral("ALTER TABLE messages ADD COLUMN mentions_json TEXT NULL"));
                if (version < 5)
                    execSql(db, QStringLiteral("ALTER TABLE messages ADD COLUMN call_meta_json TEXT NULL"));
                if (version < 6)
                    createPendingSends(db);
            }
            execSql(db, QStringLiteral("PRAGMA user_version = %1").arg(cacheSchemaVersion));
        });
    }
    // The page read and the pruning look rows up by channel and time.
    execSql(db, QStringLiteral("CREATE INDEX IF NOT EXISTS messages_channel_timestamp ON messages (channel_id, timestamp)"));
}

std::shared_ptr<SqlConnection> openConnection(const QString& filePath)
{
    SqlConnection::Options options;
    // The path is copied into the function because it may be asked for after openConnection has
    // returned. An empty path stands for the default location.
    options.resolvePath = [filePath] { return filePath.isEmpty() ? defaultCacheDatabasePath() : filePath; };
    options.prepare = prepareCacheSchema;
    return std::make_shared<SqlConnection>(std::move(options));
}

AppDatabase::AppDatabase(std::shared_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

// clearAll empties exactly the tables named here, so a new table has to be added or its rows
// survive the clearing.
QStringList AppDatabase::tableNames()
{
    return {QStringLiteral("messages"), QStringLiteral("channel_cache_states"), QStringLiteral("client_error_queue"),
            QStringLiteral("pending_sends")};
}

void AppDatabase::close()
{
    connection_->close();
}

// Each operation hands its job to the connection before its first suspension, so the order of
// calls is the order on the worker even when nobody awaits.

QCoro::Task<void> AppDatabase::upsertMessage(CachedMessage row, JsonColumns json)
{
    // A single statement is atomic in SQLite by itself, so one row needs no transaction around it.
    auto call = connection_->run([row = std::move(row), json](QSqlDatabase& db) { MessageUpserts(db, json).write(row); });
    co_await call;
}

QCoro::Task<void> AppDatabase::upsertMessages(QList<CachedMessage> rows, JsonColumns json)
{
    auto call = connection_->run([rows = std::move(rows), json](QSqlDatabase& db) {
        // One transaction for the whole list spares SQLite a commit for each row.
        inTransaction(db, [&] {
            // Shared by the whole list, so a statement is prepared once per mask. When an id
            // occurs twice, the later row is written over the earlier one.
            MessageUpserts upserts(db, json);
            for (const CachedMessage& row : rows)
                upserts.write(row);
        });
    });
    co_await call;
}

// Gives the newest messages of a channel, oldest first. The query sorts descending so that LIMIT
// cuts off the old end, and the list is reversed afterwards: timestamps 1, 2, 3 with a limit of 2
// are read as 3, 2 and returned as 2, 3. The id decides between equal timestamps, which keeps the
// cut and the order stable from call to call.
QCoro::Task<QList<CachedMessage>> AppDatabase::latestMessages(QString channelId, int limit)
{
    auto call = connection_->run([channelId = std::move(channelId), limit](QSqlDatabase& db) {
        static const QString sql = QStringLiteral("SELECT ") + messageColumns
            + QStringLiteral(" FROM messages WHERE channel_id = ? ORDER BY timestamp DESC, id DESC LIMIT ?");
        NativeStatement& q = cachedStatement(db, sql);
        // A statement left in the middle of its rows would keep SQLite's read transaction open.
        const auto release = qScopeGuard([&q] { q.reset(); });  // also when a row cannot be read
        q.bindText(1, channelId);
        q.bindInt64(2, limit);
        const int id = q.column("id"), channel = q.column("channel_id"), sender = q.column("sender_id"),
                  content = q.column("content"), timestamp = q.column("timestamp"), type = q.column("type"),
                  attachments = q.column("attachments_json"), mentions = q.column("mentions_json"),
                  callMeta = q.column("call_meta_json");
        const auto required = [&q](int column, const char* name) {
            const QByteArrayView utf8 = q.utf8(column);
            if (utf8.isNull())
                nullInColumn("messages", name);
            return utf8;
        };
        const auto optional = [&q](int column) -> std::optional<QString> {
            if (q.isNull(column))
                return std::nullopt;
            return q.text(column);
        };
        // Each of these columns has its own set of repeated values, so each gets its own table.
        // Ids and contents differ from row to row and are decoded directly.
        SharedTexts channelText, senderText, typeText;
        QList<CachedMessage> rows;
        rows.reserve(limit);
        while (q.step()) {
            if (q.isNull(timestamp))
                nullInColumn("messages", "timestamp");
            rows.emplaceBack(QString::fromUtf8(required(id, "id")), channelText(required(channel, "channel_id")),
                             senderText(required(sender, "sender_id")), QString::fromUtf8(required(content, "content")),
                             q.int64(timestamp), typeText(required(type, "type")), optional(attachments),
                             optional(mentions), optional(callMeta));
        }
        std::reverse(rows.begin(), rows.end());
        return rows;
    });
    co_return co_await call;
}

// Returns the number of rows removed: 1, or 0 when the id is not in the cache.
QCoro::Task<int> AppDatabase::deleteMessage(QString messageId)
{
    auto call = connection_->run([messageId = std::move(messageId)](QSqlDatabase& db) {
        return execSql(db, QStringLiteral("DELETE FROM messages WHERE id = ?"), {messageId}).numRowsAffected();
    });
    co_return co_await call;
}

QCoro::Task<int> AppDatabase::countMessages(QString channelId)
{
    auto call = connection_->run([channelId = std::move(channelId)](QSqlDatabase& db) {
        NativeStatement& q = cachedStatement(db, QStringLiteral("SELECT COUNT(*) FROM messages WHERE channel_id = ?"));
        const auto release = qScopeGuard([&q] { q.reset(); });
        q.bindText(1, channelId);
        return q.step() ? int(q.int64(0)) : 0;
    });
    co_return co_await call;
}

// Counts from 0 at the newest message: with timestamps 10, 20 and 30, offset 0 gives 30, offset 2
// gives 10 and offset 3 gives nothing. The result fits deleteMessagesOlderThan as a cut-off:
// offset 1 gives 20, and deleting below it leaves the two newest.
QCoro::Task<std::optional<qint64>> AppDatabase::messageTimestampFromNewest(QString channelId, int offset)
{
    auto call = connection_->run([channelId = std::move(channelId), offset](QSqlDatabase& db) {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT timestamp FROM messages WHERE channel_id = ? "
                                             "ORDER BY timestamp DESC LIMIT 1 OFFSET ?"),
                              {channelId, offset});
        return firstInt(q);
    });
    co_return co_await call;
}

// The comparison is strict, so messages exactly at the timestamp stay, including several that
// share it.
QCoro::Task<int> AppDatabase::deleteMessagesOlderThan(QString channelId, qint64 timestamp)
{
    auto call = connection_->run([channelId = std::move(channelId), timestamp](QSqlDatabase& db) {
        return execSql(db, QStringLiteral("DELETE FROM messages WHERE channel_id = ? AND timestamp < ?"),
                       {channelId, timestamp})
            .numRowsAffected();
    });
    co_return co_await call;
}

// Builds the statement from the fields that are set; one that is not set is left out, so its
// stored value stays. Column names, placeholders and values have to grow in the same order.
QCoro::Task<void> AppDatabase::upsertChannelState(ChannelCacheStatesCompanion row)
{
    auto call = connection_->run([row = std::move(row)](QSqlDatabase& db) {
        // Thrown inside the job, so the caller meets the error when awaiting, not at the call.
        if (!row.channelId)
            throw DatabaseError(QStringLiteral("channel_cache_states.channel_id is required"));
        QStringList columns{QStringLiteral("channel_id")};
        QStringList updates;
        QVariantList values{textValue(*row.channelId)};
        if (row.lastKnownMessageId) {
            columns << QStringLiteral("last_known_message_id");
            updates << QStringLiteral("last_known_message_id = excluded.last_known_message_id");
            values << nullableValue(*row.lastKnownMessageId);
        }
        if (row.rowId) {
            columns << QStringLiteral("rowid");
            updates << QStringLiteral("rowid = excluded.rowid");
            values << *row.rowId;
        }
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // With only the channel id there is nothing to update, and an empty SET list is not valid
        // SQL. DO NOTHING then adds a missing row and leaves an existing one unchanged.
        const QString conflict = updates.isEmpty() ? QStringLiteral("DO NOTHING")
                                                   : QStringLiteral("DO UPDATE SET ") + updates.join(QStringLiteral(", "));
        execSql(db,
                QStringLiteral("INSERT INTO channel_cache_states (") + columns.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
                    + QStringLiteral(") ON CONFLICT(channel_id) ") + conflict,
                values);
    });
    co_await call;
}

QCoro::Task<void> AppDatabase::setLastKnownMessageIds(QList<QPair<QString, QString>> channelAndMessageIds)
{
    auto call = connection_->run([ids = std::move(channelAndMessageIds)](QSqlDatabase& db) {
        // Each write replaces the value unconditionally, so the last id of each channel is what
        // the whole sequence leaves; one statement per channel, in one transaction.
        QStringList channels;
        // QHash has no order of its own, so the list keeps the channels in order of first
        // appearance. The pairs (a, 1), (b, 2), (a, 3) lead to two writes: a with 3, then b with
        // 2.
        QHash<QString, QString> last;
        for (const auto& [channelId, messageId] : ids) {
            if (!last.contains(channelId))
                channels.append(channelId);
            last.insert(channelId, messageId);
        }
        inTransaction(db, [&] {
            // Prepared once and run again for each channel.
            QSqlQuery q = prepareQuery(db, lastKnownUpsert);
            for (const QString& channelId : std::as_const(channels))
                upsertLastKnown(q, channelId, last.value(channelId));
        });
    });
    co_await call;
}

// A channel without a row gives nothing, while a row whose id is NULL gives a state without a
// message id; callers can tell the two apart.
QCoro::Task<std::optional<ChannelCacheState>> AppDatabase::channelState(QString channelId)
{
    auto call = connection_->run([channelId = std::move(channelId)](QSqlDatabase& db) -> std::optional<ChannelCacheState> {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT channel_id, last_known_message_id FROM channel_cache_states "
                                             "WHERE channel_id = ?"),
                              {channelId});
        const Columns c(q);
        const int channel = c["channel_id"], last = c["last_known_message_id"];
        if (!q.next())
            return std::nullopt;
        return ChannelCacheState(requiredText(q, channel, "channel_cache_states", "channel_id"), optionalText(q, last));
    });
    co_return co_await call;
}

QCoro::Task<void> AppDatabase::upsertPendingSend(PendingSend row)
{
    auto call = connection_->run([row = std::move(row)](QSqlDatabase& db) {
        // Attachment ids are stored as a compact JSON array; a message without attachments stores
        // "[]", which satisfies the not-null column.
        QJsonArray ids;
        for (const QString& id : row.attachmentIds)
            ids.append(id);
        // REPLACE deletes an existing row with this local id and inserts a new one. Nothing is
        // lost by that because every column of the table is written here; a column added later
        // must be added to this list as well.
        execSql(db,
                QStringLiteral("INSERT OR REPLACE INTO pending_sends (local_id, channel_id, created_at, content, "
                               "attachment_ids_json, gamble, reply_to_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {row.localId, row.channelId, row.createdAtMs, textValue(row.content),
                 QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)), row.gamble ? 1 : 0,
                 nullableValue(row.replyToId)});
    });
    co_await call;
}

// Returns 0 when no entry with this local id is left, which is not treated as an error.
QCoro::Task<int> AppDatabase::deletePendingSend(QString localId)
{
    auto call = connection_->run([localId = std::move(localId)](QSqlDatabase& db) {
        return execSql(db, QStringLiteral("DELETE FROM pending_sends WHERE local_id = ?"), {localId}).numRowsAffected();
    });
    co_return co_await call;
}

// Gives the unconfirmed messages of a channel in the order they were created; the local id settles
// equal times, so the order is the same in each call.
QCoro::Task<QList<PendingSend>> AppDatabase::pendingSends(QString channelId)
{
    auto call = connection_->run([channelId = std::move(channelId)](QSqlDatabase& db) {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT local_id, channel_id, created_at, content, attachment_ids_json, "
                                             "gamble, reply_to_id FROM pending_sends WHERE channel_id = ? "
                                             "ORDER BY created_at ASC, local_id ASC"),
                              {channelId});
        const Columns c(q);
        const int local = c["local_id"], channel = c["channel_id"], created = c["created_at"], content = c["content"],
                  ids = c["attachment_ids_json"], gamble = c["gamble"], reply = c["reply_to_id"];
        QList<PendingSend> rows;
        while (q.next()) {
            PendingSend row;
            row.localId = requiredText(q, local, "pending_sends", "local_id");
            row.channelId = requiredText(q, channel, "pending_sends", "channel_id");
            row.createdAtMs = requiredInt(q, created, "pending_sends", "created_at");
            row.content = requiredText(q, content, "pending_sends", "content");
            // Reads back the array that upsertPendingSend stored. A text that does not parse as a
            // JSON array gives an empty list of ids, not an exception.
            for (const QJsonValue& id : QJsonDocument::fromJson(requiredText(q, ids, "pending_sends", "attachment_ids_json").toUtf8()).array())
                row.attachmentIds.append(id.toString());
            row.gamble = requiredInt(q, gamble, "pending_sends", "gamble") != 0;
            row.replyToId = optionalText(q, reply);
            rows.append(std::move(row));
        }
        return rows;
    });
    co_return co_await call;
}

// Adds one error and returns its id. The three not-null fields must be set, and a missing one
// throws before any SQL runs.
QCoro::Task<qint64> AppDatabase::insertClientError(ClientErrorQueueCompanion row)
{
    auto call = connection_->run([row = std::move(row)](QSqlDatabase& db) {
        if (!row.createdAt || !row.fingerprint || !row.payload)
            throw DatabaseError(QStringLiteral("client_error_queue needs created_at, fingerprint and payload"));
        QString columns = QStringLiteral("created_at, fingerprint, payload");
        QString marks = QStringLiteral("?, ?, ?");
        QVariantList values{*row.createdAt, textValue(*row.fingerprint), textValue(*row.payload)};
        // Without an id SQLite assigns the next one. A given id that is already taken makes the
        // insert fail, since there is no conflict clause.
        if (row.id) {
            columns += QStringLiteral(", id");
            marks += QStringLiteral(", ?");
            values << *row.id;
        }
        QSqlQuery q = execSql(db,
                              QStringLiteral("INSERT INTO client_error_queue (") + columns + QStringLiteral(") VALUES (")
                                  + marks + QStringLiteral(")"),
                              values);
        // The id column is an INTEGER PRIMARY KEY and thus the rowid that lastInsertId reports.
        return q.lastInsertId().toLongLong();
    });
    co_return co_await call;
}

QCoro::Task<int> AppDatabase::countClientErrors()
{
    auto call = connection_->run([](QSqlDatabase& db) {
        QSqlQuery q = execSql(db, QStringLiteral("SELECT COUNT(*) FROM client_error_queue"));
        return int(firstInt(q).value_or(0));
    });
    co_return co_await call;
}

// Reads a batch from the old end of the queue without removing it; the ids in the rows are what
// deleteClientErrors takes to do so.
QCoro::Task<QList<ClientErrorQueueData>> AppDatabase::oldestClientErrors(int limit)
{
    auto call = connection_->run([limit](QSqlDatabase& db) {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT id, created_at, fingerprint, payload FROM client_error_queue "
                                             "ORDER BY created_at ASC, id ASC LIMIT ?"),
                              {limit});
        return readClientErrors(q);
    });
    co_return co_await call;
}

// Works like messageTimestampFromNewest, but over the whole queue: with five errors, offset 4
// gives the time of the oldest and offset 5 gives nothing.
QCoro::Task<std::optional<qint64>> AppDatabase::clientErrorCreatedAtFromNewest(int offset)
{
    auto call = connection_->run([offset](QSqlDatabase& db) {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT created_at FROM client_error_queue "
                                             "ORDER BY created_at DESC LIMIT 1 OFFSET ?"),
                              {offset});
        return firstInt(q);
    });
    co_return co_await call;
}

QCoro::Task<int> AppDatabase::deleteClientErrors(QList<qint64> ids)
{
    auto call = connection_->run([ids = std::move(ids)](QSqlDatabase& db) {
        // An empty list returns before a transaction is opened.
        if (ids.isEmpty())
            return 0;
        // Bound values only; in chunks well below SQLite's limit on bound variables.
        constexpr qsizetype chunk = 500;
        // All chunks share one transaction, and the counts of the chunks are added up for the
        // caller.
        return inTransaction(db, [&] {
            int deleted = 0;
            for (qsizetype start = 0; start < ids.size(); start += chunk) {
                // The last chunk takes what is left: 1200 ids are deleted as 500, 500 and 200.
                const qsizetype n = std::min(chunk, ids.size() - start);
                QStringList marks;
                QVariantList values;
                for (qsizetype i = 0; i < n; ++i) {
                    marks << QStringLiteral("?");
                    values << ids[start + i];
                }
                deleted += execSql(db,
                                   QStringLiteral("DELETE FROM client_error_queue WHERE id IN (")
                                       + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                   values)
                               .numRowsAffected();
            }
            return deleted;
        });
    });
    co_return co_await call;
}

// Strictly older errors go; those created exactly at the given time stay, so a value from
// clientErrorCreatedAtFromNewest keeps the row it came from.
QCoro::Task<int> AppDatabase::deleteClientErrorsOlderThan(qint64 createdAt)
{
    auto call = connection_->run([createdAt](QSqlDatabase& db) {
        return execSql(db, QStringLiteral("DELETE FROM client_error_queue WHERE created_at < ?"), {createdAt})
            .numRowsAffected();
    });
    co_return co_await call;
}

// Deletes the rows of all listed tables in one transaction. The tables and the schema version
// remain, so the open connection can be used further. The names come from the fixed list, which is
// why they can be joined into the SQL.
QCoro::Task<void> AppDatabase::clearAll()
{
    auto call = connection_->run([](QSqlDatabase& db) {
        inTransaction(db, [&] {
            for (const QString& table : tableNames())
                execSql(db, QStringLiteral("DELETE FROM ") + table);
        });
    });
    co_await call;
}

// Empties the cache in two stages: first through the open database, and only if that throws by
// dropping the provider and deleting the files. Exceptions are caught at each stage, so a caller
// does not learn of a failure. When the providers cannot be read, nothing is done.
QCoro::Task<void> clearCacheDatabase(ProviderContainer& container)
{
    std::shared_ptr<AppDatabase> db;
    QString path;
    try {
        db = container.read(appDatabaseProvider);
        path = container.read(appDatabasePathProvider);
    } catch (...) {
        co_return;
    }
    bool cleared = false;
    try {
        co_await db->clearAll();
        cleared = true;
    } catch (...) {
        qCInfo(lcCache).noquote() << "[cache] emptying the database failed ("
                                  + describeException(std::current_exception()).text() + "); discarding the file";
    }
    if (cleared)
        co_return;
    try {
        container.invalidate(appDatabaseProvider);
    } catch (...) {
    }
    if (path.isEmpty())
        co_return;
    // SQLite keeps its write-ahead log, shared memory or rollback journal next to the main file
    // under these suffixes. They have to go with it, or a new database of the same name would meet
    // leftovers of the old one. Removing a file that does not exist merely returns false.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

} // namespace ch
