#pragma once

#include <QStringList>

namespace ch {

// True when the launch arguments or the environment ask for the single-instance check to be
// skipped ("--new-instance", or CORVIDHALL_MULTI set to exactly "1").
bool singleInstanceCheckSkipped(const QStringList& arguments);

// Hands a start over to an already running copy for this user and ends the process when that
// copy acknowledged; returns when this process is to go on starting.
void ensureSingleInstance(const QStringList& arguments);

} // namespace ch
