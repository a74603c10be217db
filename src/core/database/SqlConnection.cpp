#include "core/database/SqlConnection.h"

#include "core/database/DatabaseLog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <set>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace ch {

namespace detail {

QObject* callerReceiver()
{
    // The event dispatcher is an object of the calling thread that lives as long as its loop.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        return dispatcher;
    return QCoreApplication::instance();
}

void warnNoCallerLoop()
{
    qCWarning(lcCache).noquote() << "[cache] no event loop to deliver a result to";
}

} // namespace detail

namespace {

std::atomic<int> connectionCounter{0};

constexpr int sqliteCantOpen = 14;
constexpr int sqliteReadOnly = 8;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

bool isDamaged(const DatabaseError& error)
{
    return error.primaryCode() == sqliteCorrupt || error.primaryCode() == sqliteNotADatabase;
}

// Damage inside pages reads as missing rows and lets writes report success, and a damaged
// header (or a file without write permission) makes SQLite open it read-only, failing every
// later write while reads go on showing old rows: both are found here, when the file is opened,
// so that it is set aside at once.
void checkUsable(QSqlDatabase& db, const QString& file)
{
    const QStringList answers = [&] {
        QStringList out;
        QSqlQuery query = execSql(db, QStringLiteral("PRAGMA quick_check"));
        while (query.next())
            out << query.value(0).toString();
        return out;
    }();
    if (answers != QStringList{QStringLiteral("ok")})
        throw UnusableDatabaseFile(QStringLiteral("the integrity check failed: ") + answers.value(0).left(200));
    // The check reads every page of the file, and the connection would keep the last of them in
    // its page cache (up to its size limit) for as long as it lives, though the reads to come want
    // other pages: they are given back now.
    sqlite3_db_release_memory(nativeHandle(db));
    const QFileInfo info(file);
    const bool shouldBeWritable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    if (sqlite3_db_readonly(nativeHandle(db), "main") == 1)
        throw UnusableDatabaseFile(shouldBeWritable ? QStringLiteral("a writable file opened read-only")
                                                    : QStringLiteral("the file cannot be written"));
}

} // namespace

int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : 0;
}

void throwSqlError(const QString& what, const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw DatabaseError(what + QStringLiteral(": ") + text, sqliteCode(error));
}

QSqlQuery prepareQuery(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throwSqlError(QStringLiteral("prepare"), query.lastError());
    return query;
}

void execPrepared(QSqlQuery& query)
{
    if (!query.exec())
        throwSqlError(QStringLiteral("statement"), query.lastError());
}

QSqlQuery execSql(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = prepareQuery(db, sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    execPrepared(query);
    return query;
}

sqlite3* nativeHandle(QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("the database driver gives no SQLite handle"));
    sqlite3* native = *static_cast<sqlite3* const*>(handle.constData());
    if (!native)
        throw DatabaseError(QStringLiteral("the database is not open"));
    return native;
}

NativeStatement::NativeStatement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &statement_, nullptr) != SQLITE_OK)
        fail("prepare");
    const int columns = sqlite3_column_count(statement_);
    columnNames_.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i)
        columnNames_.emplace_back(sqlite3_column_name(statement_, i));
}

NativeStatement::~NativeStatement()
{
    sqlite3_finalize(statement_);
}

void NativeStatement::fail(const char* what) const
{
    throw DatabaseError(QLatin1String(what) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_)),
                        sqlite3_extended_errcode(db_));
}

void NativeStatement::bindText(int position, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // constData() of an empty array is "" (never null), so an empty text stays a value.
    if (sqlite3_bind_text(statement_, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail("bind");
}

void NativeStatement::bindOptionalText(int position, const std::optional<QString>& value)
{
    if (value)
        bindText(position, *value);
    else if (sqlite3_bind_null(statement_, position) != SQLITE_OK)
        fail("bind");
}

void NativeStatement::bindInt64(int position, qint64 value)
{
    if (sqlite3_bind_int64(statement_, position, value) != SQLITE_OK)
        fail("bind");
}

bool NativeStatement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail("statement");
}

void NativeStatement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int NativeStatement::column(const char* name) const
{
    for (std::size_t i = 0; i < columnNames_.size(); ++i) {
        if (columnNames_[i] == name)
            return int(i);
    }
    throw DatabaseError(QStringLiteral("no column %1 in the result").arg(QLatin1String(name)));
}

bool NativeStatement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QString NativeStatement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

QByteArrayView NativeStatement::utf8(int column) const
{
    // The text first, then its length (the order SQLite asks for); a null pointer is NULL, or
    // a conversion that ran out of memory.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!data) {
        if (sqlite3_column_type(statement_, column) != SQLITE_NULL)
            fail("read");
        return {};
    }
    return QByteArrayView(data, sqlite3_column_bytes(statement_, column));
}

qint64 NativeStatement::int64(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

namespace {
// Per worker thread: the kept statements of each open connection.
thread_local std::unordered_map<sqlite3*, std::unordered_map<QString, std::unique_ptr<NativeStatement>>> keptStatements;
} // namespace

NativeStatement& cachedStatement(QSqlDatabase& db, const QString& sql)
{
    sqlite3* handle = nativeHandle(db);
    auto& statements = keptStatements[handle];
    auto it = statements.find(sql);
    if (it == statements.end())
        it = statements.emplace(sql, std::make_unique<NativeStatement>(handle, sql)).first;
    it->second->reset();
    return *it->second;
}

struct SqlConnection::Worker {
    // What the worker does next, in the order issued. The worker sleeps on a condition variable
    // while there is nothing: waking it costs less than a queued call through an event loop.
    enum class Step { run, close, stop };
    struct Queued {
        Step step;
        Job job;
    };
    std::mutex queueMutex;
    std::condition_variable queueReady;
    std::deque<Queued> queue;

    void push(Step step, Job job = {})
    {
        {
            const std::lock_guard lock(queueMutex);
            queue.push_back({step, std::move(job)});
        }
        queueReady.notify_one();
    }

    Queued take()
    {
        std::unique_lock lock(queueMutex);
        queueReady.wait(lock, [this] { return !queue.empty(); });
        Queued next = std::move(queue.front());
        queue.pop_front();
        return next;
    }

    // The worker thread's body: until the stop, which comes after everything issued before it.
    void serve()
    {
        for (;;) {
            Queued next = take();
            switch (next.step) {
            case Step::run:
                runJob(next.job);
                break;
            case Step::close:
                closeDatabase();
                break;
            case Step::stop:
                closeDatabase();
                return;
            }
        }
    }

    void runJob(const Job& job)
    {
        std::exception_ptr openError;
        try {
            ensureOpen();
        } catch (...) {
            openError = std::current_exception();
        }
        const std::exception_ptr failure = job(openError ? nullptr : &db, openError);
        if (!failure || openError)
            return;
        try {
            std::rethrow_exception(failure);
        } catch (const DatabaseError& error) {
            if (isDamaged(error)) {
                closeDatabase();
                setAsideFirst = true;
            }
        } catch (...) {
        }
    }

    // The rest is touched on the worker thread only.
    Options options;
    QString connectionName;
    QString path;
    QSqlDatabase db;
    bool open = false;
    bool setAsideFirst = false;  // a statement found the file damaged
    QString unavailable;  // why no cache file can be used at all: every statement fails at once

    void closeDatabase()
    {
        if (db.isValid() && db.isOpen()) {
            try {
                keptStatements.erase(nativeHandle(db));  // finalized before the handle closes
            } catch (const DatabaseError&) {
            }
        }
        if (db.isValid()) {
            db.close();
            db = QSqlDatabase();
        }
        if (QSqlDatabase::contains(connectionName))
            QSqlDatabase::removeDatabase(connectionName);
        open = false;
    }

    void openAt(const QString& file)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(file);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            closeDatabase();
            throwSqlError(QStringLiteral("open"), error);
        }
        try {
            checkUsable(db, file);
            if (options.prepare)
                options.prepare(db);
        } catch (...) {
            closeDatabase();
            throw;
        }
        open = true;
    }

    // Renames the file and its journal files to "<file>.broken…", replacing an older one.
    void setAside(const QString& file)
    {
        const QString aside = file + QStringLiteral(".broken");
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
            if (!QFileInfo::exists(file + suffix))
                continue;
            QFile::remove(aside + suffix);
            if (!QFile::rename(file + suffix, aside + suffix))
                QFile::remove(file + suffix);
        }
    }

    void ensureOpen()
    {
        if (open)
            return;
        if (!unavailable.isEmpty())
            throw DatabaseError(unavailable);
        try {
            openOrReplace();
        } catch (const DatabaseError& error) {
            // Nowhere to keep a cache (a folder that cannot be written, a file that cannot be
            // replaced): the client runs without one rather than trying again at every statement.
            if (error.primaryCode() == sqliteCantOpen || error.primaryCode() == sqliteReadOnly
                || dynamic_cast<const UnusableDatabaseFile*>(&error)) {
                unavailable = error.message();
                qCWarning(lcCache).noquote() << "[cache] no usable database file at" << path << "(" + unavailable
                        + "); running without a cache";
            }
            throw;
        }
    }

    void openOrReplace()
    {
        if (path.isEmpty()) {
            path = options.resolvePath ? options.resolvePath() : QString();
            if (path.isEmpty())
                throw DatabaseError(QStringLiteral("no location for the cache database"));
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (std::exchange(setAsideFirst, false)) {
            qCInfo(lcCache).noquote() << "[cache] the database file is damaged; starting a new one";
            setAside(path);
        }
        try {
            openAt(path);
            return;
        } catch (const DatabaseError& error) {
            const bool unusable = dynamic_cast<const UnusableDatabaseFile*>(&error) != nullptr || isDamaged(error)
                || (error.primaryCode() == sqliteCantOpen && QFileInfo::exists(path));
            if (!unusable)
                throw;
            qCInfo(lcCache).noquote() << "[cache] cannot use the database file (" + error.message()
                    + "); moving it aside and starting a new one";
        }
        closeDatabase();
        setAside(path);
        openAt(path);
    }
};

namespace {
// Connections on the UI thread that are still open. One held past the end of main is closed
// while the application object goes: later, Qt's SQL registry is destroyed and closing crashes.
std::set<SqlConnection*>& liveConnections()
{
    static std::set<SqlConnection*> connections;
    return connections;
}
} // namespace

void SqlConnection::stopLiveConnections()
{
    for (SqlConnection* connection : liveConnections())
        connection->stopWorker();
}

SqlConnection::SqlConnection(Options options)
    : worker_(std::make_shared<Worker>())
{
    worker_->options = std::move(options);
    worker_->connectionName = QStringLiteral("corvidhall_cache_%1").arg(++connectionCounter);
    thread_ = QThread::create([worker = worker_] { worker->serve(); });
    thread_->setObjectName(QStringLiteral("cache-db"));
    thread_->start();
    liveConnections().insert(this);
    static const bool routineAdded = [] {
        qAddPostRoutine(stopLiveConnections);
        return true;
    }();
    Q_UNUSED(routineAdded);
}

SqlConnection::~SqlConnection()
{
    liveConnections().erase(this);
    stopWorker();
    delete thread_;
}

void SqlConnection::stopWorker()
{
    if (thread_->isFinished())
        return;
    closed_ = true;
    worker_->push(Worker::Step::stop);
    thread_->wait();
}

void SqlConnection::post(Job job)
{
    if (closed_) {
        job(nullptr, std::make_exception_ptr(DatabaseError(QStringLiteral("the cache database is closed"))));
        return;
    }
    worker_->push(Worker::Step::run, std::move(job));
}

void SqlConnection::close()
{
    if (closed_)
        return;
    closed_ = true;
    worker_->push(Worker::Step::close);
}

} // namespace ch
