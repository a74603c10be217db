#pragma once

#include <QUrl>

namespace ch {

// The base URL of the global service: the build setting, unless the environment variable
// CORVIDHALL_GLOBAL_URL names another http(s) origin (the local service, in tests and `scripts/run`).
// A malformed override is ignored with one log line.
QUrl globalServiceUrl();

// The same rule on given values, for tests.
QUrl resolveGlobalServiceUrl(const QString& buildDefault, const QString& override);

} // namespace ch
