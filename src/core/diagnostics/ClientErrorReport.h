#pragma once

#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>

namespace ch {

// One unexpected failure as handed to reportClientError, before it becomes a stored report.
// The texts are as the caller gave them; whoever stores or sends them scrubs them first.
struct ReportedError {
    QString level;        // "error" or "fatal"
    QString errorType;    // the exception's type name; "Error" for a plain text
    QString message;      // the error's text
    QString stackTrace;   // empty when the caller had none
    QString where;        // which hook or feature reported it
    QVariantMap contextData;
    bool force = false;   // report even what normal operation expects
    bool expected = false;  // normal operation expects it (an ApiError kind such as ApiNetworkError)
};

using ClientErrorHandler = std::function<void(const ReportedError&)>;

// Installs an observer of every report, expected ones included (tests observe reports with it),
// and returns the one it replaces. An empty handler removes it. Every report also writes one
// scrubbed debug line and goes to the error reporter (ClientErrorReporter.h), which drops the
// expected ones and keeps or forwards the rest, handler or not.
ClientErrorHandler setClientErrorHandler(ClientErrorHandler handler);

// Reports an unexpected failure. Never throws and never blocks its caller.
void reportClientError(std::exception_ptr error, const QString& stackTrace, const QString& where,
                       const QVariantMap& contextData = {}, bool force = false,
                       const QString& level = QStringLiteral("error")) noexcept;
void reportClientError(const QString& error, const QString& stackTrace, const QString& where,
                       const QVariantMap& contextData = {}, bool force = false,
                       const QString& level = QStringLiteral("error")) noexcept;

} // namespace ch
