// The cache database on a real file in a temporary directory: the schema of a new file, upgrades
// of older files, files that cannot be used, the upsert rules, the queue operations and clearAll.

#include "CacheTestSupport.h"

#include "core/database/AppDatabase.h"

#include "support/LogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

// Needed to use the type as a column of a test data table. It has to stand outside the namespaces
// and before the first addColumn() for that type.
Q_DECLARE_METATYPE(ch::ClientErrorQueueCompanion)

using namespace ch;
using namespace ch::test;

namespace {

// Sender and type are fixed and the text follows from the id, so "m1" reads "text of m1". The
// three JSON columns are null unless given.
CachedMessage row(const QString& id, const QString& channel, qint64 timestamp,
                  std::optional<QString> attachments = std::nullopt, std::optional<QString> mentions = std::nullopt,
                  std::optional<QString> callMeta = std::nullopt)
{
    return CachedMessage(id, channel, QStringLiteral("u1"), QStringLiteral("text of ") + id, timestamp,
                         QStringLiteral("user"), std::move(attachments), std::move(mentions), std::move(callMeta));
}

// The order counts: it is compared with the columns of a new file, of upgraded files, and of a
// file after clearAll().
const QStringList v5MessageColumns{"id",   "channel_id",       "sender_id",     "content",       "timestamp",
                                   "type", "attachments_json", "mentions_json", "call_meta_json"};

// The memory the connection's page cache holds; the first statement opens the file.
QCoro::Task<int> pageCacheBytes(std::shared_ptr<AppDatabase> db)
{
    // The status has to be read from the native handle, in a closure that runs on the connection.
    // The database is taken by value, so the coroutine keeps it alive until the answer is there.
    const int used = co_await db->connection()->run([](QSqlDatabase& handle) {
        int current = 0;
        int highest = 0;
        sqlite3_db_status(nativeHandle(handle), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
        return current;
    });
    co_return used;
}

} // namespace

// Tests work on one path in a directory of their own. open() makes a new AppDatabase on it, and
// leaving the block that holds it lets the file go, which stands in for a restart of the client.
// RawFile then looks at the same file without going through AppDatabase.
class CacheDatabaseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Shared by open(), RawFile and the direct file access, so they all mean the same file within
    // a test.
    QString path;

    std::shared_ptr<AppDatabase> open() { return std::make_shared<AppDatabase>(openConnection(path)); }

private slots:
    void init()
    {
        // Replacing the old directory object deletes that directory, along with any files set
        // aside in it.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        path = dir->filePath(QStringLiteral("corvidhall_cache.sqlite"));
    }

    // The inner block ends before RawFile opens the path, so the schema is read from the file the
    // database left behind and not through its open connection.
    void newFileHasTheCurrentSchema()
    {
        {
            auto db = open();
            QVERIFY(!QFile::exists(path));  // opened at the first statement, not before
            QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 0);
        }
        RawFile raw(path);
        QCOMPARE(raw.userVersion(), 6);
        QCOMPARE(raw.tables(), (QStringList{"channel_cache_states", "client_error_queue", "messages", "pending_sends"}));
        QCOMPARE(raw.columnsOf(QStringLiteral("messages")), v5MessageColumns);
        QCOMPARE(raw.columnsOf(QStringLiteral("channel_cache_states")),
                 (QStringList{"channel_id", "last_known_message_id"}));
        QCOMPARE(raw.columnsOf(QStringLiteral("client_error_queue")),
                 (QStringList{"id", "created_at", "fingerprint", "payload"}));
        // SQLite records WAL mode in the file itself, so another connection sees it too.
        QCOMPARE(raw.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    void olderFilesAreUpgradedInPlace_data()
    {
        QTest::addColumn<int>("version");
        // The error queue came with version 3. Older files have no such table, so no row in it can
        // survive.
        QTest::addColumn<bool>("hadQueue");
        QTest::newRow("version 1") << 1 << false;
        QTest::newRow("version 2") << 2 << false;
        QTest::newRow("version 3") << 3 << true;
        QTest::newRow("version 4") << 4 << true;
        QTest::newRow("version 5") << 5 << true;
    }
    void olderFilesAreUpgradedInPlace()
    {
        QFETCH(int, version);
        QFETCH(bool, hadQueue);
        // Leaves a file of the given version with one message and one channel state, and from
        // version 3 on also one queued error.
        writeOldCacheFile(path, version);
        {
            auto db = open();
            const QList<CachedMessage> rows = valueOf(db->latestMessages(QStringLiteral("c-old"), 50));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].content(), QStringLiteral("kept"));
            QCOMPARE(rows[0].attachmentsJson(), std::nullopt);
            const auto state = valueOf(db->channelState(QStringLiteral("c-old")));
            QVERIFY(state);
            QCOMPARE(state->lastKnownMessageId(), std::optional<QString>(QStringLiteral("m-old")));
            // Files from version 3 on keep their queued error; for older ones the new table must
            // exist and be empty.
            QCOMPARE(valueOf(db->countClientErrors()), hadQueue ? 1 : 0);
            // The upgraded table takes every column.
            succeed(db->upsertMessage(row(QStringLiteral("m-new"), QStringLiteral("c-old"), 1, QStringLiteral("[]"),
                                          QStringLiteral("[]"), QStringLiteral("{}"))));
        }
        RawFile raw(path);
        QCOMPARE(raw.userVersion(), 6);
        QVERIFY(raw.tables().contains(QStringLiteral("pending_sends")));
        // ADD COLUMN appends, so the column order shows the order of the steps.
        QCOMPARE(raw.columnsOf(QStringLiteral("messages")), v5MessageColumns);
        QVERIFY(raw.tables().contains(QStringLiteral("client_error_queue")));
    }

    void filesThatCannotBeUsedAreSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("storedVersion");  // -1: not a database at all
        // Either way of being unusable must lead to the same result: the old file kept under
        // another name, and a working new one in its place.
        QTest::newRow("text file") << QByteArray("this is not a database, only some text\n").repeated(200) << -1;
        // The length of 16 is given because the file signature ends in a zero byte, which a plain
        // string would lose. With 4080 more bytes the file is 4096 long: the start looks right and
        // the rest does not.
        QTest::newRow("damaged header")
            << (QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff')) << -1;
        // Version 9 is above the current 6. There is no content here because SQLite itself writes
        // this file.
        QTest::newRow("newer schema") << QByteArray() << 9;
    }
    void filesThatCannotBeUsedAreSetAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, storedVersion);
        if (storedVersion >= 0) {
            RawFile raw(path);
            raw.exec(QStringLiteral("CREATE TABLE future (x TEXT)"));
            raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(storedVersion));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Read before the database is opened, to compare with the file set aside: it must be moved
        // byte for byte, not repaired or rewritten.
        QByteArray before;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        {
            auto db = open();
            // The first statement opens the file, finds it unusable and must still succeed, so the
            // caller notices nothing but an empty cache.
            succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
            QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 1);
        }
        QFile aside(path + QStringLiteral(".broken"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), before);
        // The new file is at the original path and has the current version, so the next start
        // opens it as usual.
        RawFile raw(path);
        QCOMPARE(raw.userVersion(), 6);
    }

    // Damage that SQLite only finds when it checks the file: rows that silently read as gone,
    // and a header that opens a writable file read-only. Each file is set aside when opened.
    void damageFoundWhenOpeningSetsTheFileAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("data page") << QStringLiteral("page");
        QTest::newRow("header makes it read-only") << QStringLiteral("header");
    }
    // Fills a sound file, changes a few bytes in it while nothing has it open, and expects the
    // next opening to notice, although SQLite would open it without an error.
    void damageFoundWhenOpeningSetsTheFileAside()
    {
        QFETCH(QString, damage);
        {
            auto db = open();
            QList<CachedMessage> rows;
            for (int i = 0; i < 154; ++i)
                rows << row(QStringLiteral("m%1").arg(i), QStringLiteral("c"), i);
            succeed(db->upsertMessages(rows));
            QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 154);
        }
        int root = 0;
        int pageSize = 0;
        {
            RawFile raw(path);
            // Moves the rows from the write-ahead log into the main file and empties the log.
            // Otherwise the bytes changed below could be missing from the file, or be overruled by
            // the log.
            raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            root = raw.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'messages'")).toInt();
            pageSize = raw.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        // Page 1 begins with the header of the database file, so only on a later page does the
        // page's own header start at its first byte, as the change below assumes.
        QVERIFY(root > 1 && pageSize > 0);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            QVERIFY(bytes.size() > root * pageSize);
            // Pages are numbered from 1, so with a page size of 4096 a root page 2 starts at byte
            // 4096.
            if (damage == QLatin1String("page")) {
                // The table's root page now reads as an empty leaf: its rows vanish without error.
                const qsizetype at = qsizetype(root - 1) * pageSize;
                // In SQLite's format the first byte of a page is its type and bytes 3 and 4 are
                // the number of cells. Setting that number to zero hides the rows while the page
                // stays well formed.
                bytes[at] = 0x0d;
                bytes[at + 3] = 0;
                bytes[at + 4] = 0;
            } else {
                bytes[18] = 3;  // a write version this SQLite does not know: read-only
            }
            // Reading left the position at the end, so without this the changed bytes would be
            // appended instead of replacing the old ones.
            file.seek(0);
            file.write(bytes);
        }
        {
            auto db = open();
            succeed(db->upsertMessage(row(QStringLiteral("new"), QStringLiteral("c"), 1000)));
            const QList<CachedMessage> page = valueOf(db->latestMessages(QStringLiteral("c"), 500));
            // The limit of 500 is above the 154 old rows, so any that had been carried over would
            // show up here.
            QCOMPARE(page.size(), 1);
            QCOMPARE(page.first().id(), QStringLiteral("new"));
        }
        QVERIFY(QFile::exists(path + QStringLiteral(".broken")));
        RawFile raw(path);
        // The file now in use has to pass SQLite's own check, so the damage was not taken along.
        QCOMPARE(raw.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }

    // Opening checks every page of the file; a large cache must not stay in memory for that.
    void openingALargeFileKeepsFewOfItsPages()
    {
        {
            auto db = open();
            QList<CachedMessage> rows;
            const QString text(1000, QLatin1Char('x'));
            // The texts alone make 4,000,000 bytes; the other columns and the page overhead carry
            // the file over the 4,194,304 checked below. Spread over eight channels, each one gets
            // 500 rows.
            for (int i = 0; i < 4000; ++i)
                rows << CachedMessage(QStringLiteral("m%1").arg(i), QStringLiteral("c%1").arg(i % 8), QStringLiteral("u1"),
                                      text, i, QStringLiteral("user"), std::nullopt, std::nullopt, std::nullopt);
            succeed(db->upsertMessages(rows));
        }
        {
            RawFile raw(path);
            // Brings the rows into the main file, whose size is checked next.
            raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        QVERIFY(QFileInfo(path).size() > 4 * 1024 * 1024);
        auto db = open();
        // This is the first statement on the new connection, so it opens the file and runs the
        // check, and then measures at once. The bound is 262,144 bytes, about a sixteenth of the
        // file.
        QVERIFY2(valueOf(pageCacheBytes(db)) < 256 * 1024, "the pages read by the check stay cached");
        // Freeing the pages must not disturb later reads: c3 still gives a full page.
        QCOMPARE(valueOf(db->latestMessages(QStringLiteral("c3"), 50)).size(), 50);
    }

    void aStatementThatFindsTheFileDamagedSetsItAside()
    {
        auto db = open();
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
        // What SQLite answers when it meets a damaged page in the middle of a statement.
        auto damaged = db->connection()->run([](QSqlDatabase&) -> int {
            // Thrown from inside a statement, so no damaged file is needed. The connection has to
            // act on the error itself, whoever issued the statement.
            throw DatabaseError(QStringLiteral("database disk image is malformed"), 11);
        });
        Q_UNUSED(damaged);
        // Issued after the failing statement, so it runs on the file that replaced the damaged
        // one, where m1 no longer exists.
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 0);  // a new, empty file
        QVERIFY(QFile::exists(path + QStringLiteral(".broken")));
        // The same AppDatabase goes on working, so its holders need not fetch a new one.
        succeed(db->upsertMessage(row(QStringLiteral("m2"), QStringLiteral("c"), 2)));
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 1);
    }

    void aFileThatCannotBeMadeFailsEveryStatement()
    {
        // A directory in place of the file's folder cannot be made: a plain file is in the way.
        QFile blocker(dir->filePath(QStringLiteral("blocker")));
        // Creates the plain file whose name the path below uses as a folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto db = std::make_shared<AppDatabase>(openConnection(dir->filePath(QStringLiteral("blocker/cache.sqlite"))));
        // Asked twice, so the second statement must also report the failure, rather than succeed
        // against a connection that never opened.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto out = runToEnd(db->countMessages(QStringLiteral("c")));
            QVERIFY(!out.ok());
            bool isDatabaseError = false;
            // The outcome holds the exception as a pointer, so it has to be thrown again to learn
            // its type. Any other type leaves the flag false and fails the test.
            try {
                std::rethrow_exception(out.error);
            } catch (const DatabaseError&) {
                isDatabaseError = true;
            } catch (...) {
            }
            QVERIFY(isDatabaseError);
        }
    }

    // A file the client may not write would be read from (showing rows that never change) while
    // every write failed in silence. It is found when the file is opened: set aside when it can
    // be, otherwise the client runs without a cache, saying so once. Root ignores file modes, so
    // there the file is made immutable, which also keeps it from being moved.
    void aFileThatCannotBeWrittenIsNotUsed()
    {
        {
            auto db = open();
            // Puts a row into the file that must not be seen again once the file has become
            // unwritable.
            succeed(db->upsertMessage(row(QStringLiteral("stale"), QStringLiteral("c"), 1)));
        }
        const bool root = geteuid() == 0;
        // True only if the command ran and ended with 0; where it is missing or refused, the check
        // below fails the test instead of going on with a writable file.
        const auto immutable = [&](bool on) {
            return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
        };
        if (root)
            QVERIFY(immutable(true));
        else
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // Runs on an early return from a failed check too. An immutable file could not be deleted
        // with the directory. Declared before the database, it runs after that has gone.
        const auto restore = qScopeGuard([&] {
            if (root)
                immutable(false);
        });
        // Has to stand before the first statement, because the message is written when the file is
        // opened.
        LogCapture log(QStringLiteral("[cache]"));
        auto db = open();
        if (root) {
            // Three rounds make six failing statements, but the log may hold only one line about
            // it.
            for (int attempt = 0; attempt < 3; ++attempt) {
                QVERIFY(!runToEnd(db->latestMessages(QStringLiteral("c"), 50)).ok());
                QVERIFY(!runToEnd(db->upsertMessage(row(QStringLiteral("new"), QStringLiteral("c"), 2))).ok());
            }
            QCOMPARE(log.lines.filter(QStringLiteral("running without a cache")).size(), 1);
        } else {
            QVERIFY(valueOf(db->latestMessages(QStringLiteral("c"), 50)).isEmpty());  // a new file
            succeed(db->upsertMessage(row(QStringLiteral("new"), QStringLiteral("c"), 2)));
            QCOMPARE(valueOf(db->latestMessages(QStringLiteral("c"), 50)).size(), 1);
            QVERIFY(QFile::exists(path + QStringLiteral(".broken")));
        }
    }

    void statementsRunInTheOrderIssued()
    {
        auto db = open();
        // None of these is awaited before the read is issued.
        auto first = db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1));
        // The tasks are kept but not awaited. They must take effect in the order of the calls, so
        // the read sees both inserts and then the removal, leaving only m2.
        auto second = db->upsertMessage(row(QStringLiteral("m2"), QStringLiteral("c"), 2));
        auto removal = db->deleteMessage(QStringLiteral("m1"));
        const QList<CachedMessage> rows = valueOf(db->latestMessages(QStringLiteral("c"), 50));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].id(), QStringLiteral("m2"));
    }

    void upsertKeepsOrReplacesTheJsonColumns_data()
    {
        // Tells whether a message that carries no JSON columns clears the stored ones or leaves
        // them alone. The other columns are overwritten in both cases.
        QTest::addColumn<bool>("replace");
        QTest::newRow("columns left out keep their value") << false;
        QTest::newRow("a whole row replaces them") << true;
    }
    void upsertKeepsOrReplacesTheJsonColumns()
    {
        QFETCH(bool, replace);
        auto db = open();
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1, QStringLiteral("[1]"),
                                      QStringLiteral("[2]"), QStringLiteral("{\"kind\":\"voice\"}"))));
        // Same id, but channel, sender, text, time and type all differ, and the JSON columns are
        // not given.
        CachedMessage edited(QStringLiteral("m1"), QStringLiteral("c2"), QStringLiteral("u2"), QStringLiteral("edited"),
                             7, QStringLiteral("call"));
        succeed(db->upsertMessage(edited, replace ? AppDatabase::JsonColumns::Replace : AppDatabase::JsonColumns::KeepStored));
        // The row has moved to channel c2; the id alone decides which row is meant, so none stays
        // behind in c.
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 0);
        const QList<CachedMessage> rows = valueOf(db->latestMessages(QStringLiteral("c2"), 50));
        QCOMPARE(rows.size(), 1);
        const CachedMessage& stored = rows[0];
        QCOMPARE(stored.senderId(), QStringLiteral("u2"));
        QCOMPARE(stored.content(), QStringLiteral("edited"));
        QCOMPARE(stored.timestamp(), 7);
        QCOMPARE(stored.type(), QStringLiteral("call"));
        if (replace) {
            // With Replace the missing JSON columns are stored as null, so the row read back
            // equals the one passed in.
            QCOMPARE(stored, edited);
        } else {
            QCOMPARE(stored.attachmentsJson(), std::optional<QString>(QStringLiteral("[1]")));
            QCOMPARE(stored.mentionsJson(), std::optional<QString>(QStringLiteral("[2]")));
            QCOMPARE(stored.callMetaJson(), std::optional<QString>(QStringLiteral("{\"kind\":\"voice\"}")));
        }
    }

    void aMessageWrittenWithoutTypeGetsText()
    {
        auto db = open();
        succeed(db->upsertMessage(row(QStringLiteral("m0"), QStringLiteral("c"), 0)));  // creates the file
        // Written in plain SQL, because rows made by row() bring a type. The value "text" can only
        // come from the default in the table, since the helper uses "user".
        auto insert = db->connection()->run([](QSqlDatabase& d) {
            execSql(d, QStringLiteral("INSERT INTO messages (id, channel_id, sender_id, content, timestamp) "
                                      "VALUES ('m1', 'c', 'u', 'x', 5)"));
        });
        Q_UNUSED(insert);
        const QList<CachedMessage> rows = valueOf(db->latestMessages(QStringLiteral("c"), 50));
        // Rows come back oldest first: m0 has time 0 and m1 has 5, so m1 is the second.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].type(), QStringLiteral("text"));
    }

    void latestMessagesIsTheNewestPageOldestFirst()
    {
        auto db = open();
        QList<CachedMessage> rows;
        // m0 gets 1000, m1 990, and so on down to m11 with 890. Written newest first, they show
        // that the order read back follows the time and not the insertion.
        for (int i = 0; i < 12; ++i)
            rows << row(QStringLiteral("m%1").arg(i), QStringLiteral("c"), 1000 - i * 10);  // newest first
        // Newer than anything in c, so it would head the page if the channel were not respected.
        rows << row(QStringLiteral("other"), QStringLiteral("d"), 5000);
        succeed(db->upsertMessages(rows));
        const QList<CachedMessage> page = valueOf(db->latestMessages(QStringLiteral("c"), 5));
        QStringList ids;
        for (const CachedMessage& r : page)
            ids << r.id();
        // The newest five are m0 to m4, and they are returned from the oldest of them to the
        // newest.
        QCOMPARE(ids, (QStringList{"m4", "m3", "m2", "m1", "m0"}));
        // Counted from 0: 1000, 990, 980, so position 2 is 980. Twelve rows end at position 11, so
        // 12 gives no value.
        QCOMPARE(valueOf(db->messageTimestampFromNewest(QStringLiteral("c"), 2)), std::optional<qint64>(980));
        QCOMPARE(valueOf(db->messageTimestampFromNewest(QStringLiteral("c"), 12)), std::nullopt);
        // The bound itself stays: m4 at 960 is kept, and m5 to m11 go, which makes seven.
        QCOMPARE(valueOf(db->deleteMessagesOlderThan(QStringLiteral("c"), 960)), 7);  // 950 down to 890
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 5);
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("d"))), 1);
    }

    // Values met before in the page are shared by the page read: a sender or type that changes
    // (to one of the same length too, or the same last byte), comes back, is empty, is not ASCII,
    // or is one of more senders than the read keeps must still read back exactly.
    void aPageReadsBackEveryFieldOfEveryRow()
    {
        auto db = open();
        // The number gives both the id and the time, 100 + i, so a list built in rising order is
        // also in the order of the page. Only message 26 has attachments, to have one row unlike
        // its neighbours.
        const auto message = [](int i, const QString& sender, const QString& type, const QString& content) {
            return CachedMessage(QStringLiteral("m%1").arg(i), QStringLiteral("c"), sender, content, 100 + i, type,
                                 i == 26 ? std::optional<QString>(QStringLiteral("[]")) : std::nullopt);
        };
        // Read newest first: these eight first, while the read still has room for each value.
        const QList<CachedMessage> newest{
            message(24, QStringLiteral("ana"), QStringLiteral("user"), QStringLiteral("hi")),
            message(25, QStringLiteral("ana"), QStringLiteral("user"), QString()),
            message(26, QStringLiteral("bo"), QStringLiteral("system"), QStringLiteral("joined")),
            message(27, QStringLiteral("ana"), QStringLiteral("user"), QStringLiteral("größer")),
            message(28, QStringLiteral("anb"), QStringLiteral("user"), QStringLiteral("hi")),
            message(29, QString(), QStringLiteral("user"), QStringLiteral("hi")),
            message(30, QStringLiteral("anä"), QString(), QStringLiteral("hi")),
            message(31, QStringLiteral("bna"), QStringLiteral("user"), QStringLiteral("hi")),
        };
        // Then the last of 20 more senders and the first of them in turn, and the 20 senders.
        QList<CachedMessage> written;
        // Numbers 0 to 19 get the senders s0 to s19, and 20 to 23 get s19, s0, s19, s0. Read from
        // the newest down, s0 and s19 thus alternate before the other senders appear.
        for (int i = 0; i < 24; ++i)
            written << message(i, QStringLiteral("s%1").arg(i < 20 ? i : (i % 2 ? 0 : 19)), QStringLiteral("user"),
                               QStringLiteral("hi"));
        written << newest;
        succeed(db->upsertMessages(written));
        // The 32 rows fit into the limit of 50 and were written in rising time, so the page must
        // equal the list exactly.
        QCOMPARE(valueOf(db->latestMessages(QStringLiteral("c"), 50)), written);
        QCOMPARE(valueOf(db->latestMessages(QStringLiteral("c"), 50)), written);  // the kept statement again
    }

    void aFailingBatchWritesNothing()
    {
        auto db = open();
        // The one row that has to be there afterwards, alone.
        succeed(db->upsertMessage(row(QStringLiteral("keep"), QStringLiteral("c"), 1)));
        // The second row breaks the upsert: the same id in one statement set cannot conflict, but a
        // null in a not-null column can.
        auto broken = db->connection()->run([](QSqlDatabase& d) {
            // The first insert is valid and succeeds; the second then fails, and the transaction
            // has to take the first back. Without it, row a would stay and the count would be 2.
            inTransaction(d, [&] {
                execSql(d, QStringLiteral("INSERT INTO messages (id, channel_id, sender_id, content, timestamp) "
                                          "VALUES ('a', 'c', 'u', 'x', 2)"));
                execSql(d, QStringLiteral("INSERT INTO messages (id, channel_id, sender_id, content, timestamp) "
                                          "VALUES ('b', 'c', 'u', NULL, 3)"));
            });
        });
        // Wrapped in a small coroutine so that runToEnd() gets a Task<void>. The call is passed as
        // a parameter and not captured, so it lives in the coroutine's frame after the temporary
        // lambda is gone.
        QVERIFY(!runToEnd([](auto call) -> QCoro::Task<void> { co_await call; }(std::move(broken))).ok());
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 1);
    }

    // Three cases have to stay apart: a column left out of the write, a column given as null, and
    // a channel that has no row at all.
    void channelStatesWriteOnlyTheGivenColumns()
    {
        auto db = open();
        succeed(db->upsertChannelState(ChannelCacheStatesCompanion::insert(QStringLiteral("c"), QStringLiteral("m1"))));
        // Only the key given: the stored id stays.
        succeed(db->upsertChannelState(ChannelCacheStatesCompanion{QStringLiteral("c"), std::nullopt, std::nullopt}));
        // The second write named only the channel, so m1 must still be there.
        QCOMPARE(valueOf(db->channelState(QStringLiteral("c"))),
                 std::optional<ChannelCacheState>(ChannelCacheState(QStringLiteral("c"), QStringLiteral("m1"))));
        // Given as "no value": stored as null.
        succeed(db->upsertChannelState(ChannelCacheStatesCompanion::insert(QStringLiteral("c"), std::nullopt)));
        QCOMPARE(valueOf(db->channelState(QStringLiteral("c"))),
                 std::optional<ChannelCacheState>(ChannelCacheState(QStringLiteral("c"), std::nullopt)));
        // A channel never written gives no state, unlike one whose stored id is null.
        QCOMPARE(valueOf(db->channelState(QStringLiteral("never"))), std::nullopt);
        // A row without its key is refused.
        QVERIFY(!runToEnd(db->upsertChannelState(ChannelCacheStatesCompanion{})).ok());
    }

    void queueRowsNeedEveryColumn_data()
    {
        QTest::addColumn<ClientErrorQueueCompanion>("companion");
        // The first field, the id, is missing in all three rows and may be, since the table hands
        // it out. Each row then leaves out one column that is required.
        QTest::newRow("no created_at") << ClientErrorQueueCompanion{std::nullopt, std::nullopt, QStringLiteral("f"), QStringLiteral("{}")};
        QTest::newRow("no fingerprint") << ClientErrorQueueCompanion{std::nullopt, 1, std::nullopt, QStringLiteral("{}")};
        QTest::newRow("no payload") << ClientErrorQueueCompanion{std::nullopt, 1, QStringLiteral("f"), std::nullopt};
    }
    void queueRowsNeedEveryColumn()
    {
        QFETCH(ClientErrorQueueCompanion, companion);
        auto db = open();
        QVERIFY(!runToEnd(db->insertClientError(companion)).ok());
        // A refused row must not be stored in part, so the queue stays empty.
        QCOMPARE(valueOf(db->countClientErrors()), 0);
    }

    void queueOperations()
    {
        auto db = open();
        QList<qint64> ids;
        // created_at out of insertion order: reads go by created_at, not by id.
        for (qint64 createdAt : {30, 10, 20, 10})
            ids << valueOf(db->insertClientError(ClientErrorQueueCompanion::insert(createdAt, QStringLiteral("f"), QStringLiteral("{}"))));
        // Ids follow the insertions, so the creation times 30, 10, 20, 10 belong to the ids 1, 2,
        // 3, 4.
        QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(valueOf(db->countClientErrors()), 4);
        QList<qint64> oldest;
        for (const ClientErrorQueueData& r : valueOf(db->oldestClientErrors(3)))
            oldest << r.id();
        // By time this gives 10, 10, 20; between the two equal times the smaller id comes first,
        // so 2, 4, 3.
        QCOMPARE(oldest, (QList<qint64>{2, 4, 3}));
        // From the newest the times are 30, 20, 10, 10 at positions 0 to 3, so position 4 has
        // nothing to give.
        QCOMPARE(valueOf(db->clientErrorCreatedAtFromNewest(0)), std::optional<qint64>(30));
        QCOMPARE(valueOf(db->clientErrorCreatedAtFromNewest(1)), std::optional<qint64>(20));
        QCOMPARE(valueOf(db->clientErrorCreatedAtFromNewest(4)), std::nullopt);
        // Removes both rows with 10 and keeps the one with exactly 20.
        QCOMPARE(valueOf(db->deleteClientErrorsOlderThan(20)), 2);
        // An empty list deletes nothing; it must not be taken to mean every row.
        QCOMPARE(valueOf(db->deleteClientErrors({})), 0);
        // Unknown ids are skipped and not counted, so only id 1 goes, and the row with id 3
        // remains.
        QCOMPARE(valueOf(db->deleteClientErrors({1, 99})), 1);
        QCOMPARE(valueOf(db->countClientErrors()), 1);
    }

    // The sends the service has not confirmed outlive the process: they come back in the order
    // they were written, per channel, until removed.
    void pendingSendsOutliveTheConnection()
    {
        // Uses every field, with two attachments, so a value lost on the way through the file
        // would show in the comparison.
        const PendingSend first{QStringLiteral("l1"), QStringLiteral("c"), 20, QStringLiteral("first"),
                                {QStringLiteral("a1"), QStringLiteral("a2")}, true, QStringLiteral("r1")};
        // The bare counterpart: no text, an empty list and no value in the last field.
        const PendingSend second{QStringLiteral("l2"), QStringLiteral("c"), 30, QString(), {}, false, std::nullopt};
        const PendingSend elsewhere{QStringLiteral("l3"), QStringLiteral("d"), 10, QStringLiteral("x"), {}, false, std::nullopt};
        {
            auto db = open();
            // The send with time 30 is stored before the one with 20, so getting them back as
            // first, second shows that the order comes from those times and not from the order of
            // these calls.
            succeed(db->upsertPendingSend(second));
            succeed(db->upsertPendingSend(first));
            succeed(db->upsertPendingSend(elsewhere));
        }
        auto db = open();
        PendingSend emptyText = second;
        // The text was written as a null string, and it is expected back as an empty one.
        emptyText.content = QStringLiteral("");
        QCOMPARE(valueOf(db->pendingSends(QStringLiteral("c"))), (QList<PendingSend>{first, emptyText}));
        QCOMPARE(valueOf(db->deletePendingSend(QStringLiteral("l1"))), 1);
        QCOMPARE(valueOf(db->pendingSends(QStringLiteral("c"))), QList<PendingSend>{emptyText});
        succeed(db->clearAll());
        // Checked on channel d, whose send was not deleted singly, so only clearAll() can have
        // removed it.
        QVERIFY(valueOf(db->pendingSends(QStringLiteral("d"))).isEmpty());
    }

    void deletingManyQueueRowsAtOnce()
    {
        auto db = open();
        QList<qint64> ids;
        // One id is then taken off the list, so exactly one row must survive. A list this long has
        // to be deleted completely, whatever limit SQLite sets on the values bound in one
        // statement.
        for (int i = 0; i < 1200; ++i)
            ids << valueOf(db->insertClientError(ClientErrorQueueCompanion::insert(i, QStringLiteral("f"), QStringLiteral("{}"))));
        ids.removeLast();
        // The number returned covers the whole list, not just a part of it.
        QCOMPARE(valueOf(db->deleteClientErrors(ids)), 1199);
        QCOMPARE(valueOf(db->countClientErrors()), 1);
    }

    void clearAllEmptiesEveryTableAndKeepsTheIdSequence()
    {
        auto db = open();
        // Also the first statement here, so clearing has to work on a file that is only now being
        // made.
        succeed(db->clearAll());  // on an empty database
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
        succeed(db->upsertChannelState(ChannelCacheStatesCompanion::insert(QStringLiteral("c"), QStringLiteral("m1"))));
        const qint64 before =
            valueOf(db->insertClientError(ClientErrorQueueCompanion::insert(1, QStringLiteral("f"), QStringLiteral("{}"))));
        succeed(db->clearAll());
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 0);
        QCOMPARE(valueOf(db->channelState(QStringLiteral("c"))), std::nullopt);
        QCOMPARE(valueOf(db->countClientErrors()), 0);
        const qint64 after =
            valueOf(db->insertClientError(ClientErrorQueueCompanion::insert(2, QStringLiteral("f"), QStringLiteral("{}"))));
        // Ids are not handed out again after clearing, so an id someone still holds from before
        // can never mean a newer row.
        QVERIFY(after > before);
        // Closes the database before the file is looked at directly.
        db.reset();
        RawFile raw(path);
        // Clearing removes rows, not tables: version and columns are as they were, so no upgrade
        // or new schema is needed afterwards.
        QCOMPARE(raw.userVersion(), 6);
        QCOMPARE(raw.columnsOf(QStringLiteral("messages")), v5MessageColumns);
    }

    void closedDatabaseRefusesStatements()
    {
        auto db = open();
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
        // Not awaited until after the close, so the result depends on the order of issue: what
        // came before close() is still answered, and what comes after it fails.
        auto pending = db->countMessages(QStringLiteral("c"));  // issued before the close: still runs
        db->close();
        QCOMPARE(runToEnd(std::move(pending)).value, std::optional<int>(1));
        QVERIFY(!runToEnd(db->countMessages(QStringLiteral("c"))).ok());
    }

    void providerUsesThePathAndClosesOnDispose()
    {
        auto container = std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(appDatabasePathProvider, path)});
        // Holding the database here keeps the object alive after the container is gone. That it is
        // closed then shows that disposing the provider closes it, not merely the last owner
        // letting go.
        auto db = container->read(appDatabaseProvider);
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
        QVERIFY(QFile::exists(path));
        container.reset();
        QVERIFY(db->connection()->isClosed());
    }

    void theSessionResetEmptiesTheCache()
    {
        ProviderContainer container({overrideWithValue(appDatabasePathProvider, path)});
        auto db = container.read(appDatabaseProvider);
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
        succeed(clearCacheDatabase(container));
        // The provider still gives the same object, so code that holds it from before the reset
        // goes on using a valid database.
        QCOMPARE(container.read(appDatabaseProvider), db);  // emptied in place
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 0);
    }

    void aResetThatCannotEmptyTheCacheDiscardsTheFile()
    {
        ProviderContainer container({overrideWithValue(appDatabasePathProvider, path)});
        auto db = container.read(appDatabaseProvider);
        succeed(db->upsertMessage(row(QStringLiteral("m1"), QStringLiteral("c"), 1)));
        // The connection refuses every write from now on, so the tables cannot be emptied.
        auto readOnly = db->connection()->run([](QSqlDatabase& d) { execSql(d, QStringLiteral("PRAGMA query_only = 1")); });
        Q_UNUSED(readOnly);
        // Shows first that emptying really does fail here; otherwise the test could pass without
        // ever needing the fallback.
        QVERIFY(!runToEnd(db->clearAll()).ok());
        // The reset succeeds all the same, because it does not end with the failed clearing: the
        // old database is closed and its file given up.
        succeed(clearCacheDatabase(container));
        QVERIFY(db->connection()->isClosed());
        auto fresh = container.read(appDatabaseProvider);
        // Whoever needs the cache after such a reset has to read the provider again, since the old
        // object stays closed.
        QVERIFY(fresh != db);
        // Message m1 was in the old file, so a count of 0 shows that the new database did not open
        // that file again.
        QCOMPARE(valueOf(fresh->countMessages(QStringLiteral("c"))), 0);
    }

    void rowsCompareAndPrintByEveryField()
    {
        const CachedMessage a = row(QStringLiteral("m1"), QStringLiteral("c"), 5, QStringLiteral("[]"));
        QCOMPARE(a.toString(),
                 QStringLiteral("CachedMessage(id: m1, channelId: c, senderId: u1, content: text of m1, timestamp: 5, "
                                "type: user, attachmentsJson: [], mentionsJson: null, callMetaJson: null)"));
        // Changes a single field, and the last one, so a comparison that stops early would take
        // the two as equal.
        QVERIFY(a != a.copyWith({.callMetaJson = QStringLiteral("{}")}));
        QVERIFY(qHash(a) != qHash(a.copyWith({.timestamp = 6})));
        QCOMPARE(ClientErrorQueueData(1, 2, QStringLiteral("f"), QStringLiteral("p")).toString(),
                 QStringLiteral("ClientErrorQueueData(id: 1, createdAt: 2, fingerprint: f, payload: p)"));
        // A missing id is written as null and the key stays, so a reader finds the same keys in
        // each object.
        QCOMPARE(QString::fromStdString(ChannelCacheState(QStringLiteral("c"), std::nullopt).toJson().dump()),
                 QStringLiteral("{\"channelId\":\"c\",\"lastKnownMessageId\":null}"));
    }
};

QTEST_GUILESS_MAIN(CacheDatabaseTest)
#include "CacheDatabaseTest.moc"
