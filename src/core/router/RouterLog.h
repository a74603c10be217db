#pragma once

#include <QLoggingCategory>

namespace ch {
// The router's lines ("[ROUTER] …").
Q_DECLARE_LOGGING_CATEGORY(lcRouter)
} // namespace ch
