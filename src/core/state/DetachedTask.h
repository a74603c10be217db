#pragma once

#include <QCoroTask>

namespace ch {

// Starts a task that nobody awaits: it runs from its start and finishes on its own. Only for
// tasks that catch their own failures and check their owner's alive token after each await.
inline void startDetached(QCoro::Task<void> task)
{
    Q_UNUSED(task);
}

} // namespace ch
