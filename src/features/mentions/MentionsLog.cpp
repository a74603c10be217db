/*
 * Turns a caught exception into scrubbed text and defines the category the mentions code logs
 * under.
 */
#include "features/mentions/MentionsLog.h"

#include "core/diagnostics/Scrub.h"
#include "core/diagnostics/StackTrace.h"

namespace ch {

Q_LOGGING_CATEGORY(lcMentions, "corvidhall.mentions")

QString mentionsFailureText(std::exception_ptr error)
{
    return scrubSecrets(describeException(error).text());
}

} // namespace ch
