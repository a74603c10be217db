/*
 * Defines the conversation log category and writes failures to it as debug lines.
 */
#include "features/conversation/ConversationLog.h"

#include "core/diagnostics/Scrub.h"
#include "core/diagnostics/StackTrace.h"

namespace ch {

Q_LOGGING_CATEGORY(lcConversation, "corvidhall.conversation")

void logConversationFailure(const char* tag, const char* operation, std::exception_ptr error, bool withStack)
{
    // The text is scrubbed before it reaches the log call, so the raw description of the failure
    // is not written out.
    const QString text = scrubSecrets(describeException(error).text());
    qCDebug(lcConversation).noquote() << QStringLiteral("%1 %2 failed: %3").arg(QLatin1String(tag), QLatin1String(operation), text);
    if (withStack)
        qCDebug(lcConversation).noquote() << captureStackTrace(1);
}

} // namespace ch
