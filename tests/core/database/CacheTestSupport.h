/*
 * Builds SQLite cache files by hand and reads them back through plain SQL, on a connection
 * separate from the one the code under test holds. RawFile opens the file in its constructor, and
 * its exec and column calls look that connection up by name; the other readers all go through
 * column. writeOldCacheFile uses a RawFile to create the tables, fill in the rows and stamp the
 * schema version, and the file is closed again when it returns. A failed open, prepare or query
 * ends the process through qFatal, so a broken setup can't pass for a test result.
 */
#pragma once

// Shared by the cache database tests: old or damaged cache files made with a connection of the
// test's own (tasks run to their end with the shared task runner).

#include "core/database/AppDatabase.h"
#include "support/TaskRunner.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>


namespace ch::test {

// A connection of the test's own to a cache file, for making old files and looking inside.
class RawFile {
public:
    // Qt keeps connections in a process-wide registry by name, and adding a name twice replaces
    // the earlier connection. The counter gives each RawFile its own name, so several can be open
    // at once.
    explicit RawFile(const QString& path) : name_(QStringLiteral("test_raw_%1").arg(++counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    ~RawFile()
    {
        {
            // The inner block ends the life of this handle before removeDatabase runs; Qt warns
            // that the connection is still in use if a handle is left.
            QSqlDatabase db = QSqlDatabase::database(name_);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(name_));
        if (!q.prepare(sql))
            qFatal("prepare failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("exec failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QVariantList column(const QString& sql, int index = 0)
    {
        QSqlQuery q(QSqlDatabase::database(name_));
        if (!q.exec(sql))
            qFatal("query failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QVariantList out;
        while (q.next())
            out << q.value(index);
        return out;
    }
    // A query without rows gives an invalid QVariant, which userVersion would turn into 0.
    QVariant scalar(const QString& sql)
    {
        const QVariantList values = column(sql);
        return values.isEmpty() ? QVariant() : values.first();
    }
    int userVersion() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }
    QStringList columnsOf(const QString& table)
    {
        QStringList out;
        // In the rows of table_info, column 1 is the column's name; column 0 is its position.
        for (const QVariant& v : column(QStringLiteral("PRAGMA table_info(%1)").arg(table), 1))
            out << v.toString();
        return out;
    }
    QStringList tables()
    {
        QStringList out;
        for (const QVariant& v : column(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
            out << v.toString();
        return out;
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    QString name_;
};

// A cache file as an older client left it, at schema version 1 to 4, with one message, one
// channel state and (from version 3) one queued report.
inline void writeOldCacheFile(const QString& path, int version)
{
    RawFile raw(path);
    QString messages = QStringLiteral(
        "CREATE TABLE messages (id TEXT NOT NULL, channel_id TEXT NOT NULL, sender_id TEXT NOT NULL, "
        "content TEXT NOT NULL, timestamp INTEGER NOT NULL, type TEXT NOT NULL DEFAULT 'text'");
    // The column list grows with the version: 1 has no JSON column, 3 has attachments_json only, 4
    // has mentions_json too.
    if (version >= 2)
        messages += QStringLiteral(", attachments_json TEXT NULL");
    if (version >= 4)
        messages += QStringLiteral(", mentions_json TEXT NULL");
    if (version >= 5)
        messages += QStringLiteral(", call_meta_json TEXT NULL");
    raw.exec(messages + QStringLiteral(", PRIMARY KEY (id))"));
    raw.exec(QStringLiteral("CREATE TABLE channel_cache_states (channel_id TEXT NOT NULL, "
                            "last_known_message_id TEXT NULL, PRIMARY KEY (channel_id))"));
    raw.exec(QStringLiteral("INSERT INTO messages (id, channel_id, sender_id, content, timestamp, type) "
                            "VALUES ('m-old', 'c-old', 'u-old', 'kept', 1700000000000, 'user')"));
    raw.exec(QStringLiteral("INSERT INTO channel_cache_states VALUES ('c-old', 'm-old')"));
    if (version >= 3) {
        raw.exec(QStringLiteral("CREATE TABLE client_error_queue (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "created_at INTEGER NOT NULL, fingerprint TEXT NOT NULL, payload TEXT NOT NULL)"));
        raw.exec(QStringLiteral("INSERT INTO client_error_queue (created_at, fingerprint, payload) "
                                "VALUES (5, 'fp', '{}')"));
    }
    raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace ch::test
