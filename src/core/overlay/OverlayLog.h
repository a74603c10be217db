#pragma once

#include <QLoggingCategory>

namespace ch {

// "[CH-OVERLAY]": the client's side of the speaker overlay (its process, the lines it sends and
// reads); the process's own error output is copied under "[overlay-proc!]".
Q_DECLARE_LOGGING_CATEGORY(lcOverlayHost)
// "[overlay]": the overlay process itself.
Q_DECLARE_LOGGING_CATEGORY(lcOverlayProcess)

} // namespace ch
