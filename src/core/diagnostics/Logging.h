#pragma once

#include <QLoggingCategory>
#include <QString>

#include <chrono>

// How components log
// ------------------
// Every component declares its own logging category in its own library, named
// "corvidhall.<component>", and starts each line with its bracketed tag:
//
//   // in the component's header (or a private RouterLog.h):
//   Q_DECLARE_LOGGING_CATEGORY(lcRouter)
//   // in exactly one of its .cpp files:
//   Q_LOGGING_CATEGORY(lcRouter, "corvidhall.router")
//   // when logging (noquote() keeps texts as written):
//   qCDebug(lcRouter).noquote() << "[ROUTER] redirect" << from << "->" << to;
//
// Every line, of every category and level, is also kept in the error log's ring of the last 800
// lines, which is written to "corvidhall.log" when an error is caught. So never log tokens,
// passwords, login names, response bodies of sign-in calls, or full URLs with their query; the
// dump scrubs bearer tokens, JWTs and token-like query values, but it cannot know everything.

namespace ch {

// The category of the diagnostics code itself (error hooks, client error reports).
Q_DECLARE_LOGGING_CATEGORY(lcDiagnostics)

// Local time as "YYYY-MM-DDTHH:MM:SS.mmm", followed by three digits of microseconds only when
// they are not zero; no zone designator. Used by the error log ring and its dumps.
QString formatLogTime(std::chrono::system_clock::time_point time);
QString currentLogTime();

} // namespace ch
