#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QQmlEngine;
class QQmlError;

namespace ch {

// The error log: every debug output line is kept in memory in a ring of the last 800 entries;
// only when an error is caught is the ring appended to "corvidhall.log" as a crash dump, so the
// file shows what led up to each failure. Nothing touches the disk per line.
//
// All functions are safe to call from any thread and never throw.
class ErrorLog {
public:
    static constexpr int kRingSize = 800;
    // The file is emptied at start when larger than this, and one session appends at most this
    // many bytes of dumps (so the next start trims it again).
    static constexpr qint64 kMaxFileBytes = 2097152;
    // The same error (label and text) is dumped at most once in this interval.
    static constexpr qint64 kDumpRepeatIntervalMs = 60000;

    // Dump labels and the `where` texts of the two hooks installed here (constant data, so
    // that they are still usable when a failure happens during static destruction).
    static constexpr QLatin1StringView kUncaughtLabel{"Uncaught"};
    static constexpr QLatin1StringView kUncaughtWhere{"std::terminate"};
    static constexpr QLatin1StringView kQmlLabel{"QQmlEngine::warnings"};
    static constexpr QLatin1StringView kQmlWhere{"QQmlEngine::warnings"};

    // Resolves "corvidhall.log" in `directory` (the application support directory when empty),
    // empties it when larger than kMaxFileBytes, installs the debug-output replacement and the
    // uncaught-error hook (once per process), and records the session header. When the
    // directory or the file cannot be used the process simply has no log file: dumps are skipped.
    static void init(const QString& directory = {});

    // Connects a QML engine's warnings to the error path: each QML error gets a debug line, a
    // dump with kQmlLabel and a report with level "error". The engine still prints it as usual.
    static void attachEngine(QQmlEngine* engine);

    // Adds one entry "[<local time>] <text>" (a null text is ignored), dropping the oldest
    // entries beyond kRingSize.
    static void record(const QString& text);

    // Appends one crash dump of the whole ring, every entry scrubbed, to the log file, unless
    // there is no file, the same `label` and `errorText` were dumped within the repeat interval,
    // or the session's dumps would exceed kMaxFileBytes (then no further dumps this session).
    // Returns whether a dump was written.
    static bool flushToDisk(const QString& label, const QString& errorText = {});

    // The two hook bodies (without the platform's default handling after an uncaught error).
    static void handleUncaughtError(std::exception_ptr error, const QString& stackTrace);
    static void handleQmlError(const QQmlError& error);

    static QStringList entries();
    // The resolved log file, or an empty text when the process has none.
    static QString logFilePath();

    // The monotonic milliseconds the dump rate limit reads; an empty function restores the
    // steady clock. For tests that need to move time.
    static void setClock(std::function<qint64()> monotonicMs);
    // Forgets the ring, the file, the dump history and the session's byte count; the installed
    // handlers stay. For tests.
    static void reset();
};

// Start-up's entry point: ErrorLog::init in the application support directory, or in `directory`.
void initErrorLog();
void initErrorLog(const QString& directory);

// Shorthand for ErrorLog::attachEngine.
void attachEngine(QQmlEngine* engine);

} // namespace ch
