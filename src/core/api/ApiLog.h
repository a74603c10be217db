#pragma once

#include <QLoggingCategory>

namespace ch {
// The REST frame: the interceptors' debug lines ("[AUTH][401] …") and the HTTP layer.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
} // namespace ch
