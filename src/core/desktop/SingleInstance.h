#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ch {

// Only one copy of the client runs per user. The first copy (the primary) listens on a local
// endpoint private to the user; a later copy (a secondary) sends it
//   "corvidhall-focus"                      or
//   "corvidhall-focus" "\n" "LINK:" <link>  (no line feed at the end)
// waits at most 2 s for "ok" and then ends. The primary brings its window forward, answers "ok"
// and hands the link to the link handler.

// True when the launch arguments or the environment ask for the check to be skipped
// ("--new-instance", or CORVIDHALL_MULTI set to exactly "1").
bool singleInstanceCheckSkipped(const QStringList& arguments);

// Runs the check. False when a running primary acknowledged the hand-over: this process is then
// to end with exit code 0. True when it is to go on starting: it is the primary now (an endpoint
// left by a copy that crashed is taken over), the check was skipped, or no primary answered.
bool ensureSingleInstance(const QStringList& arguments);

// The first launch argument that looks like a link ("^[a-z]+(-[a-z]+)?://", any case).
QString firstLinkArgument(const QStringList& arguments);

// Called by the primary with the text after "LINK:"; links that arrive while none is set are
// dropped.
void setSingleInstanceLinkHandler(std::function<void(const QString&)> handler);

// Where the primary listens.
QString singleInstanceEndpoint();

} // namespace ch
