#pragma once

// The background connection of the cache database. One worker thread owns the QSqlDatabase
// connection (Qt's connections are bound to the thread that made them) and runs every statement
// in the order it was issued. Callers on the UI thread co_await the result; the UI thread never
// waits for the database.
//
// The file is opened at the first statement, not before. When it cannot be used (not a database,
// damaged, unreadable, or written by a newer schema) it is moved aside as "<file>.broken" and a
// new file is made in its place: the cache holds nothing that cannot be fetched again.

#include "core/database/DatabaseError.h"

#include <QByteArrayView>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class QThread;
struct sqlite3;
struct sqlite3_stmt;

namespace ch {

// Raised by a schema setup that finds a file it must not use as it is (a newer schema): the
// connection then moves the file aside and starts a new one.
class UnusableDatabaseFile : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

namespace detail {

template <class T>
struct SqlCallState {
    std::optional<T> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    bool done = false;
};

QObject* callerReceiver();
void warnNoCallerLoop();

// Posts `deliver` to the event loop of the thread that issued the statement.
template <class F>
void postToCaller(QObject* receiver, F deliver)
{
    if (!receiver) {
        warnNoCallerLoop();
        return;
    }
    QMetaObject::invokeMethod(receiver, std::move(deliver), Qt::QueuedConnection);
}

} // namespace detail

// The result of one statement job, awaited on the thread that issued it.
template <class T>
class [[nodiscard]] SqlCall {
public:
    explicit SqlCall(std::shared_ptr<detail::SqlCallState<T>> state) : state_(std::move(state)) {}

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { state_->waiter = waiter; }
    T await_resume()
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        return std::move(*state_->value);
    }

private:
    std::shared_ptr<detail::SqlCallState<T>> state_;
};

// The value of a job that gives nothing.
struct SqlDone {};

class SqlConnection {
public:
    struct Options {
        // The file to open, resolved on the worker at the first statement.
        std::function<QString()> resolvePath;
        // Runs on the worker right after the file was opened: pragmas, schema and migrations.
        // Throws DatabaseError (or UnusableDatabaseFile) on failure.
        std::function<void(QSqlDatabase&)> prepare;
    };

    explicit SqlConnection(Options options);
    // Lets the statements already issued finish, closes the file and ends the worker.
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Queues `job` for the worker; it receives the open database. Whatever it throws reaches the
    // awaiting caller (a failure to open the file as a DatabaseError).
    template <class F>
    auto run(F job) -> SqlCall<std::conditional_t<std::is_void_v<std::invoke_result_t<F&, QSqlDatabase&>>, SqlDone,
                                                  std::invoke_result_t<F&, QSqlDatabase&>>>
    {
        using R = std::invoke_result_t<F&, QSqlDatabase&>;
        using V = std::conditional_t<std::is_void_v<R>, SqlDone, R>;
        auto state = std::make_shared<detail::SqlCallState<V>>();
        QObject* receiver = detail::callerReceiver();
        post([state, receiver, job = std::move(job)](QSqlDatabase* db, std::exception_ptr openError) mutable {
            if (openError) {
                state->error = openError;
            } else {
                try {
                    if constexpr (std::is_void_v<R>) {
                        job(*db);
                        state->value.emplace();
                    } else {
                        state->value.emplace(job(*db));
                    }
                } catch (...) {
                    state->error = std::current_exception();
                }
            }
            detail::postToCaller(receiver, [state] {
                state->done = true;
                if (auto waiter = std::exchange(state->waiter, {}))
                    waiter.resume();
            });
            return state->error;
        });
        return SqlCall<V>(std::move(state));
    }

    // Closes the file after the statements already issued; later statements fail.
    void close();
    bool isClosed() const { return closed_; }

private:
    struct Worker;
    // The job runs on the worker with the database, or with the failure to open it; it returns
    // its own failure (so that a damaged file found by a statement is set aside).
    using Job = std::function<std::exception_ptr(QSqlDatabase*, std::exception_ptr)>;
    void post(Job job);

    std::shared_ptr<Worker> worker_;
    QThread* thread_ = nullptr;
    bool closed_ = false;

    void stopWorker();
    static void stopLiveConnections();
};

// ---- helpers for jobs (worker thread) -------------------------------------------------------

// SQLite's result code of a failed Qt Sql call.
int sqliteCode(const QSqlError& error);
[[noreturn]] void throwSqlError(const QString& what, const QSqlError& error);

// A forward-only query prepared from `sql`.
QSqlQuery prepareQuery(QSqlDatabase& db, const QString& sql);
// Runs a prepared query with its bound values; throws on failure.
void execPrepared(QSqlQuery& query);
// Prepares, binds `values` in order and runs `sql`.
QSqlQuery execSql(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The connection's own SQLite handle, for the statements that run once per row of a large batch
// or per page read: binding UTF-8 directly spares a conversion and a QVariant per value. Throws
// when the driver is not Qt's SQLite driver.
sqlite3* nativeHandle(QSqlDatabase& db);

// One prepared statement on the native handle (worker thread only). Inside a transaction begun
// through QSqlDatabase it belongs to that transaction: it is the same connection.
class NativeStatement {
public:
    NativeStatement(sqlite3* db, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // Positions count from 1. A null QString is bound as an empty text, not as NULL.
    void bindText(int position, const QString& value);
    void bindOptionalText(int position, const std::optional<QString>& value);
    void bindInt64(int position, qint64 value);
    // True while it gives a row; throws on failure. reset() makes it ready for new values.
    bool step();
    void reset();

    int column(const char* name) const;
    bool isNull(int column) const;
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step or reset; a null view for NULL.
    QByteArrayView utf8(int column) const;
    qint64 int64(int column) const;

private:
    [[noreturn]] void fail(const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    std::vector<std::string> columnNames_;  // read once: a lookup by name then asks SQLite nothing
};

// A statement prepared once per connection and kept until the connection closes, reset and
// ready for new values. For statements run again and again (the page read, the counts).
NativeStatement& cachedStatement(QSqlDatabase& db, const QString& sql);

// Runs `body` inside one transaction: committed when it returns, rolled back when it throws.
template <class F>
decltype(auto) inTransaction(QSqlDatabase& db, F&& body)
{
    if (!db.transaction())
        throwSqlError(QStringLiteral("begin transaction"), db.lastError());
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            body();
            if (!db.commit())
                throwSqlError(QStringLiteral("commit"), db.lastError());
        } else {
            auto result = body();
            if (!db.commit())
                throwSqlError(QStringLiteral("commit"), db.lastError());
            return result;
        }
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace ch
