#pragma once

#include <QLoggingCategory>

namespace ch {

// The community-server clients and their providers log with the tag "[cs-gateway]", the global
// client with "[qor-gateway]".
Q_DECLARE_LOGGING_CATEGORY(lcCsGateway)
Q_DECLARE_LOGGING_CATEGORY(lcQorGateway)

} // namespace ch
