#pragma once

#include <QCoroTask>

namespace ch {

// Runs a voice operation nobody waits for; a failure is logged under "[voice]" with `what`.
void runVoiceTask(QCoro::Task<void> task, const char* what);

} // namespace ch
