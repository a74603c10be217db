#pragma once

// Running a coroutine to its end from a test: the event loop turns until the task has given its
// value or thrown, or until a time-out passes (then the outcome holds a failure saying so).
// (QCoro::waitFor never returns when the task throws, hence this.)

#include <QCoroTask>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace ch::test {

// The value of a task without one.
struct Nothing {};

// How long a task may take before the test gives up on it: a guard against a hang, not a timing.
inline constexpr int taskTimeoutMs = 30000;

// The failure an outcome holds when its task did not end in time.
class TaskTimedOut : public std::runtime_error {
public:
    TaskTimedOut() : std::runtime_error("the task did not finish in time") {}
};

// The exception behind `error` as an `E`, or null when it is something else.
template <class E>
std::optional<E> errorAs(const std::exception_ptr& error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// The answer of a task, or the failure it threw.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    bool ok() const { return value.has_value(); }
    bool timedOut() const { return test::errorAs<TaskTimedOut>(error).has_value(); }
    template <class E>
    std::optional<E> errorAs() const
    {
        return test::errorAs<E>(error);
    }
    QString errorText() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("an exception that is no std::exception");
        }
        return {};
    }
};

template <class T>
using OutcomeOf = Outcome<std::conditional_t<std::is_void_v<T>, Nothing, T>>;

namespace detail {
template <class T>
struct Pending {
    OutcomeOf<T> out;
    QEventLoop* loop = nullptr;
    bool done = false;
};

template <class T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::shared_ptr<Pending<T>> pending)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            pending->out.value = Nothing{};
        } else {
            pending->out.value = co_await std::move(task);
        }
    } catch (...) {
        pending->out.error = std::current_exception();
    }
    pending->done = true;
    if (pending->loop)
        pending->loop->quit();
}
} // namespace detail

// Runs `task` to its end: its value (`Nothing` for a task without one) or the failure it threw.
template <class T>
OutcomeOf<T> runToEnd(QCoro::Task<T> task, int timeoutMs = taskTimeoutMs)
{
    auto pending = std::make_shared<detail::Pending<T>>();
    auto settling = detail::settle(std::move(task), pending);
    if (!pending->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        pending->loop = &loop;
        loop.exec();
        pending->loop = nullptr;
    }
    if (!pending->done) {
        // Still suspended: it runs on (it owns what it touches) and the time-out is reported.
        // Dropping its task object as this returns leaves it to itself, to free its frame when it
        // ends; a task object kept on the heap would keep that frame for good.
        OutcomeOf<T> late;
        late.error = std::make_exception_ptr(TaskTimedOut());
        return late;
    }
    return std::move(pending->out);
}

// The task with its value thrown away, for tables of operations that differ in what they return.
template <class T>
QCoro::Task<void> withoutValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}
inline QCoro::Task<void> withoutValue(QCoro::Task<void> task)
{
    return task;
}

// Runs a task without a value to its end: null, or the failure it threw.
inline std::exception_ptr finish(QCoro::Task<void> task)
{
    return runToEnd(std::move(task)).error;
}

// The value of a task that must succeed; a failure ends the test run.
template <class T>
T valueOf(QCoro::Task<T> task)
{
    OutcomeOf<T> out = runToEnd(std::move(task));
    if (!out.ok())
        qFatal("task failed: %s", qPrintable(out.errorText()));
    return std::move(*out.value);
}

inline void succeed(QCoro::Task<void> task)
{
    const OutcomeOf<void> out = runToEnd(std::move(task));
    if (!out.ok())
        qFatal("task failed: %s", qPrintable(out.errorText()));
}

} // namespace ch::test
