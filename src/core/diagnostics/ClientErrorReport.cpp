/*
 * Takes in failures, as exceptions or plain texts, and brings both to one ReportedError. That goes
 * through deliver, which logs it, shows it to the installed observer and then submits it to the
 * error reporter. The observer is the only shared state. Exceptions are swallowed at each stage,
 * because one leaving a noexcept function would end the process.
 */
#include "core/diagnostics/ClientErrorReport.h"

#include "core/diagnostics/ClientError.h"
#include "core/diagnostics/ClientErrorReporter.h"

#include "core/diagnostics/Logging.h"
#include "core/diagnostics/Scrub.h"
#include "core/diagnostics/StackTrace.h"

#include <QMutex>

namespace ch {
namespace {

// Hold this for any access through the reference that installedHandler() returns.
QMutex handlerMutex;
ClientErrorHandler& installedHandler()
{
    static ClientErrorHandler handler;
    return handler;
}

void deliver(ReportedError report) noexcept
{
    try {
        // One line where warnings show (the terminal); the stack goes to the debug lines, which
        // the ring keeps for the log file.
        const QString line = QStringLiteral("[ClientError] %1 at %2: %3: %4")
                                 .arg(report.level, report.where, report.errorType, report.message);
        // The report still carries the caller's raw texts here, so the log lines need their own
        // scrubbing; submitClientError scrubs separately for what it stores.
        qCWarning(lcDiagnostics).noquote() << scrubSecrets(line);
        if (!report.stackTrace.isEmpty())
            qCDebug(lcDiagnostics).noquote() << scrubSecrets(QStringLiteral("[ClientError] stack:\n") + report.stackTrace);

        // The handler is copied under the lock and called outside it, so it may itself report an
        // error or replace the handler without deadlocking. A handler just replaced can therefore
        // still receive a report already under way.
        ClientErrorHandler handler;
        {
            QMutexLocker lock(&handlerMutex);
            handler = installedHandler();
        }
        if (handler) {
            try {
                handler(report);
            } catch (...) {
            }
        }
        submitClientError(report);
    } catch (...) {
        // Reporting must never become a second failure.
    }
}

} // namespace

ClientErrorHandler setClientErrorHandler(ClientErrorHandler handler)
{
    QMutexLocker lock(&handlerMutex);
    return std::exchange(installedHandler(), std::move(handler));
}

void reportClientError(std::exception_ptr error, const QString& stackTrace, const QString& where,
                       const QVariantMap& contextData, bool force, const QString& level) noexcept
{
    try {
        ReportedError report{level, QString(), QString(), stackTrace, where, contextData, force};
        try {
            // Rethrowing is how the type behind an exception_ptr is examined. A null pointer must
            // be skipped, since rethrowing one is undefined.
            if (error)
                std::rethrow_exception(error);
        } catch (const ReportableError& reportable) {
            report.errorType = reportable.reportedType();
            report.expected = reportable.isExpectedFailure();
        } catch (...) {
        }
        const ExceptionDescription described = describeException(error);
        // A name given by a ReportableError wins over the described type; the message comes from
        // the description either way.
        if (report.errorType.isEmpty())
            report.errorType = described.type;
        report.message = described.message;
        deliver(std::move(report));
    } catch (...) {
    }
}

void reportClientError(const QString& error, const QString& stackTrace, const QString& where,
                       const QVariantMap& contextData, bool force, const QString& level) noexcept
{
    try {
        // `expected` stays false for a plain text, though isExpectedError can still recognise it
        // by its message.
        deliver({level, QStringLiteral("Error"), error, stackTrace, where, contextData, force});
    } catch (...) {
    }
}

} // namespace ch
