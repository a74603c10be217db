/*
 * Keeps recent log lines in a memory ring and appends the whole ring to a file only when an error
 * calls for it. ErrorLog::init chooses the file and hooks Qt's message output and std::terminate.
 * Messages then flow through messageHandler into the ring; uncaught and QML errors are logged
 * first, dumped next and reported last. The state has two mutexes, and where both are needed
 * dumpMutex is taken before the other.
 */
#include "core/diagnostics/ErrorLog.h"

#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/Logging.h"
#include "core/diagnostics/Platform.h"
#include "core/diagnostics/Scrub.h"
#include "core/diagnostics/StackTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QQmlEngine>
#include <QQmlError>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace ch {


namespace {

// A steady clock does not jump when the system time is changed, so the interval between repeated
// dumps stays right.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// `sessionBytes` counts what was written since init, not the size of the file. `lastDumpMs` holds
// the time of the last dump for each pair of label and error text.
struct LogState {
    QMutex mutex;  // guards everything below except the dump writing
    std::deque<QString> ring;
    QString filePath;
    qint64 sessionBytes = 0;
    bool sessionFull = false;
    QHash<QString, qint64> lastDumpMs;
    std::function<qint64()> clock = steadyMs;

    QMutex dumpMutex;  // one dump at a time; never held while recording
};

LogState& state()
{
    static LogState* s = new LogState;  // never destroyed: late messages at exit must find it
    return *s;
}

// ---- debug-output replacement ----

// Read by every thread that logs; written once, before the replacement is installed.
std::atomic<QtMessageHandler> previousHandler{nullptr};
std::atomic_bool handlerInstalled{false};
// Kept per thread, so one thread busy recording does not make another's messages miss the ring.
thread_local bool inHandler = false;

// With CORVIDHALL_LOG_TERMINAL=warnings (what scripts/run sets) the terminal shows warnings and
// worse only; every line still reaches the ring, and so the crash dumps.
bool quietTerminal()
{
    static const bool quiet = qgetenv("CORVIDHALL_LOG_TERMINAL") == "warnings";
    return quiet;
}

// Prints the message, or holds it back on a quiet terminal, and then records it. The ring gets the
// bare message text, without the category or pattern formatting that the terminal may show.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtDebugMsg || type == QtInfoMsg) && quietTerminal()) {
        // not printed
    } else if (const QtMessageHandler previous = previousHandler.load(std::memory_order_acquire)) {
        previous(type, context, message);
    } else {
        const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
        std::fflush(stderr);
    }
    if (inHandler)  // a message raised while recording one: already printed, do not recurse
        return;
    inHandler = true;
    // record() swallows its exceptions, so the flag is reset on the next line.
    ErrorLog::record(message);
    inHandler = false;
}

// ---- uncaught-error hook ----

std::terminate_handler previousTerminate = nullptr;
std::atomic_bool terminateInstalled{false};
std::atomic_flag terminating = ATOMIC_FLAG_INIT;

[[noreturn]] void onTerminate()
{
    // Only the first call handles the error. A second thread failing meanwhile, or a failure
    // inside the handling itself, goes straight to the previous handler.
    if (!terminating.test_and_set()) {
        try {
            // current_exception() is null when std::terminate was called without an exception;
            // handleUncaughtError has its own text for that case.
            ErrorLog::handleUncaughtError(std::current_exception(), captureStackTrace());
        } catch (...) {
        }
    }
    // The platform's own handling still runs (it prints the exception and aborts).
    if (previousTerminate)
        previousTerminate();
    // A terminate handler must not return, so this covers a previous handler that is absent or
    // comes back.
    std::abort();
}

} // namespace

void ErrorLog::init(const QString& directory)
{
    LogState& s = state();
    // An empty path means no file could be used. Recording still works then, and flushToDisk
    // returns false.
    QString path;
    try {
        const QString dir = directory.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : directory;
        if (!dir.isEmpty() && QDir().mkpath(dir) && QFileInfo(dir).isWritable()) {
            const QString candidate = QDir(dir).filePath(QStringLiteral("corvidhall.log"));
            const QFileInfo file(candidate);
            // Something other than a regular file under this name, such as a directory, rules the
            // path out. An oversized file left from earlier is emptied here; a smaller one is kept
            // and appended to.
            bool usable = !file.exists() || file.isFile();
            if (usable && file.exists() && file.size() > kMaxFileBytes) {
                QFile f(candidate);
                usable = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            }
            if (usable)
                path = candidate;
        }
    } catch (...) {
        path.clear();
    }
    {
        // Each init starts a new byte budget and forgets earlier dumps, but leaves the ring alone,
        // so lines recorded before it still reach the next dump.
        QMutexLocker lock(&s.mutex);
        s.filePath = path;
        s.sessionBytes = 0;
        s.sessionFull = false;
        s.lastDumpMs.clear();
    }

    // Done once per process. On a second init the handler handed back would be messageHandler
    // itself, which would then call itself without end.
    if (!handlerInstalled.exchange(true)) {
        // The handler Qt has now is known only by replacing it; the default (null) answers in
        // the short moment between, so a message from another thread is never lost.
        previousHandler.store(qInstallMessageHandler(nullptr), std::memory_order_release);
        qInstallMessageHandler(messageHandler);
    }
    if (!terminateInstalled.exchange(true))
        previousTerminate = std::set_terminate(onTerminate);

    // Recorded directly instead of logged, so the line does not appear on the terminal and reaches
    // the file with the first dump.
    record(QStringLiteral("=== session %1 (%2) — log: %3 ===")
               .arg(currentLogTime(), platformName(),
                    path.isEmpty() ? QStringLiteral("null") : QDir::toNativeSeparators(path)));
}

void ErrorLog::attachEngine(QQmlEngine* engine)
{
    if (!engine)
        return;
    // The engine is both sender and context object, so the connection ends with it and needs no
    // undoing.
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            handleQmlError(error);
    });
}

void ErrorLog::record(const QString& text)
{
    // Only a null string is skipped; an empty one that is not null is recorded as a time with no
    // text.
    if (text.isNull())
        return;
    try {
        // The entry is built before locking to keep the lock short, as logging threads share it.
        QString entry = u'[' + currentLogTime() + QStringLiteral("] ") + text;
        LogState& s = state();
        QMutexLocker lock(&s.mutex);
        s.ring.push_back(std::move(entry));
        while (s.ring.size() > size_t(kRingSize))
            s.ring.pop_front();
    } catch (...) {
    }
}

// Appends a scrubbed copy of the ring to the file. Returns true only when all bytes were written,
// and false when there is no file, the session budget is used up, the same error was dumped too
// recently or writing failed.
bool ErrorLog::flushToDisk(const QString& label, const QString& errorText)
{
    try {
        LogState& s = state();
        // Held until the file is closed, so two dumps cannot mix in the file or both spend the
        // same remaining budget.
        QMutexLocker dumpLock(&s.dumpMutex);

        const QString key = label + QChar(0) + errorText;
        QString path;
        std::deque<QString> entries;
        qint64 now = 0;
        {
            QMutexLocker lock(&s.mutex);
            if (s.filePath.isEmpty() || s.sessionFull)
                return false;
            // The clock runs with the state mutex held, so a replacement given to setClock must
            // not call back into ErrorLog.
            now = s.clock ? s.clock() : steadyMs();
            const auto last = s.lastDumpMs.constFind(key);
            if (last != s.lastDumpMs.constEnd() && now - *last < kDumpRepeatIntervalMs)
                return false;
            path = s.filePath;
            // Scrubbing and writing use this copy, so other threads can go on logging, and a
            // message raised during the dump can be recorded without deadlock.
            entries = s.ring;
        }

        QString text = QStringLiteral("\n===== %1 dump @ %2 =====\n").arg(label, currentLogTime());
        bool first = true;
        for (const QString& entry : entries) {
            if (!first)
                text += u'\n';
            first = false;
            text += scrubSecrets(entry);
        }
        text += u'\n';
        const QByteArray bytes = text.toUtf8();

        {
            QMutexLocker lock(&s.mutex);
            // The first dump that does not fit closes the file for the session: later ones are
            // refused even if they are smaller, until init or reset.
            if (s.sessionBytes + bytes.size() > kMaxFileBytes) {
                s.sessionFull = true;
                return false;
            }
            if (s.lastDumpMs.size() > 256) {  // errors with ever new texts must not grow this
                // Only entries past the interval are erased, as they no longer hold anything back.
                // The table can stay above 256 while its entries are recent.
                for (auto it = s.lastDumpMs.begin(); it != s.lastDumpMs.end();)
                    it = now - *it >= kDumpRepeatIntervalMs ? s.lastDumpMs.erase(it) : std::next(it);
            }
            // Noted before the file is opened, so a dump that fails to write is not tried again
            // for the same error until the interval has passed.
            s.lastDumpMs.insert(key, now);
        }

        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const qint64 written = file.write(bytes);
        file.flush();
        file.close();
        // A partial write still uses up budget, although the call then returns false.
        if (written > 0) {
            QMutexLocker lock(&s.mutex);
            s.sessionBytes += written;
        }
        return written == bytes.size();
    } catch (...) {
        return false;
    }
}

void ErrorLog::handleUncaughtError(std::exception_ptr error, const QString& stackTrace)
{
    try {
        const QString errorText = error
            ? describeException(error).text()
            : QStringLiteral("std::terminate called without an active exception");
        // Logged before the dump, so that the error and its stack are in the ring when flushToDisk
        // copies it.
        qCCritical(lcDiagnostics).noquote() << QStringLiteral("Uncaught: ") + errorText + u'\n' + stackTrace;
        flushToDisk(kUncaughtLabel, errorText);
        // Reporting comes after the dump, so the file is written even if reporting goes wrong. The
        // report's own log lines land in the ring too late for this dump and can appear in the
        // next one.
        if (error)
            reportClientError(error, stackTrace, kUncaughtWhere, {}, false, QStringLiteral("fatal"));
        else
            reportClientError(errorText, stackTrace, kUncaughtWhere, {}, false, QStringLiteral("fatal"));
    } catch (...) {
    }
}

void ErrorLog::handleQmlError(const QQmlError& error)
{
    try {
        const QString description = error.description();
        QString location;
        // Builds a place such as "qrc:/Main.qml:12:5"; line and column are left out when not
        // positive. It is passed on as the stack trace, so it also becomes the first line that a
        // fingerprint uses.
        if (error.url().isValid()) {
            location = error.url().toString();
            if (error.line() > 0)
                location += u':' + QString::number(error.line());
            if (error.column() > 0)
                location += u':' + QString::number(error.column());
        }
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("QML error: ") + description + u'\n' + location;
        // toString() includes the place, so the same description at two places counts as two
        // errors for the repeat limit.
        flushToDisk(kQmlLabel, error.toString());
        reportClientError(description, location, kQmlWhere);
    } catch (...) {
    }
}

QStringList ErrorLog::entries()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    // A copy of the ring, oldest first, as recorded; scrubbing happens only when a dump is
    // written.
    return QStringList(s.ring.begin(), s.ring.end());
}

QString ErrorLog::logFilePath()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.filePath;
}

void ErrorLog::setClock(std::function<qint64()> monotonicMs)
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    // An empty function brings back the steady clock.
    s.clock = monotonicMs ? std::move(monotonicMs) : std::function<qint64()>(steadyMs);
}

// Clears the data but leaves both hooks in place. Messages are still recorded afterwards, while
// dumps are refused until init sets a file again.
void ErrorLog::reset()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.ring.clear();
    s.filePath.clear();
    s.sessionBytes = 0;
    s.sessionFull = false;
    s.lastDumpMs.clear();
    s.clock = steadyMs;
}

void initErrorLog()
{
    ErrorLog::init();
}

void initErrorLog(const QString& directory)
{
    ErrorLog::init(directory);
}

void attachEngine(QQmlEngine* engine)
{
    ErrorLog::attachEngine(engine);
}

} // namespace ch
