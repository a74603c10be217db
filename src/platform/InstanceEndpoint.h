#pragma once

#include <QString>

namespace ch::platform {

// The name of the local endpoint on which the running copy of the client listens for later
// starts of the same user. It is private to the user: on Linux a socket in the user's runtime
// directory (mode 0700), on Windows a pipe named after the user's account.
QString instanceEndpointName();

// A lock file beside the endpoint that serialises the start-up check of copies started together.
QString instanceLockPath();

} // namespace ch::platform
