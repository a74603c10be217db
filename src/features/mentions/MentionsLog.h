#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace ch {

Q_DECLARE_LOGGING_CATEGORY(lcMentions)

// The failure as a log line may show it: tokens and signed addresses scrubbed.
QString mentionsFailureText(std::exception_ptr error);

} // namespace ch
