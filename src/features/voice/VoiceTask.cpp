/*
 * Starts a voice operation that nobody awaits and turns whatever it throws into a warning in the
 * voice log.
 */
#include "features/voice/VoiceTask.h"

#include "features/voice/VoiceLog.h"

namespace ch {

void runVoiceTask(QCoro::Task<void> task, const char* what)
{
    // Both values go in as parameters because the coroutine frame keeps those, while captures
    // would die with the temporary lambda.
    [](QCoro::Task<void> t, const char* name) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            qCWarning(lcVoiceSession) << "[voice]" << name << "failed:" << e.what();
        } catch (...) {
            qCWarning(lcVoiceSession) << "[voice]" << name << "failed";
        }
    }(std::move(task), what);
}

} // namespace ch
