#pragma once

#include <QLoggingCategory>
#include <QCoroTask>

namespace ch {

// Direct-message calls and their ringing.
Q_DECLARE_LOGGING_CATEGORY(lcCalls)

// Runs a call operation nobody waits for; a failure is logged as "<what> error: …".
void runCallTask(QCoro::Task<void> task, const char* what);

} // namespace ch
