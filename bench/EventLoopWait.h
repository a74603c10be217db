#pragma once

// What the benchmarks against the local service share: spinning the event loop until a condition
// holds, running a task to its end for its result, and holding the service's answers to one
// kind of request for a while.

#include "devservice/Control.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <exception>
#include <optional>

namespace chbench {

// Spins the event loop until `pred` holds (false when `timeoutMs` passed first). Outside exec()
// deferred deletions wait for an explicit turn, as the event loop would give them.
template <class Pred>
bool waitFor(Pred pred, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Awaits `task` into `out` (left empty when it throws, which is printed). Named coroutines:
// lambda coroutines with by-value parameters are miscompiled by GCC 12.
template <class T>
QCoro::Task<void> storeResult(QCoro::Task<T> task, std::optional<T>& out)
{
    try {
        out = co_await std::move(task);
    } catch (const std::exception& e) {
        std::printf("bench: a task failed: %s\n", e.what());
    }
}

inline QCoro::Task<void> storeDone(QCoro::Task<void> task, bool& ok)
{
    try {
        co_await std::move(task);
        ok = true;
    } catch (const std::exception& e) {
        std::printf("bench: a task failed: %s\n", e.what());
    }
}

// Runs `task` to its end on the event loop: its result, or no value when it failed.
template <class T>
std::optional<T> await(QCoro::Task<T> task)
{
    std::optional<T> out;
    QCoro::Task<void> run = storeResult(std::move(task), out);
    waitFor([&] { return run.isReady(); });
    return out;
}

// The same for a task without a result: true when it ended without an error.
inline bool await(QCoro::Task<void> task)
{
    bool ok = false;
    QCoro::Task<void> run = storeDone(std::move(task), ok);
    waitFor([&] { return run.isReady(); });
    return ok;
}

// Every `method` request to `path` waits `delayMs` before the service answers it, until the
// faults are cleared: a round trip of a known length.
inline void holdAnswers(ch::devservice::Control& control, const QByteArray& method, const QString& path, int delayMs)
{
    ch::devservice::Fault hold;
    hold.method = method;
    hold.path = path;
    hold.count = -1;
    hold.delayMs = delayMs;
    control.injectFault(hold);
}

} // namespace chbench
