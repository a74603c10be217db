/*
 * Builds the forum's failure texts and writes them as debug output under one logging category,
 * which filter rules can switch on or off by its name.
 */
#include "features/forum/ForumLog.h"

#include "core/diagnostics/Scrub.h"
#include "core/diagnostics/StackTrace.h"

namespace ch {

Q_LOGGING_CATEGORY(lcForum, "corvidhall.forum")

QString forumFailureText(std::exception_ptr error)
{
    return scrubSecrets(describeException(error).text());
}

void logForumFailure(const char* where, std::exception_ptr error, bool withStack)
{
    QString logLine = QLatin1String(where) + QStringLiteral(" error: ") + forumFailureText(error);
    if (withStack)
        logLine += u'\n' + captureStackTrace(1);
    // noquote() matters here: QDebug would otherwise quote the string and escape its line breaks,
    // putting the stack on one line.
    qCDebug(lcForum).noquote() << logLine;
}

void logForumParseFailure(const char* where, const QString& reason, bool reloading)
{
    qCDebug(lcForum).noquote() << QLatin1String(where) + QStringLiteral(" parse error: ") + reason
                                          + (reloading ? QStringLiteral(" — reloading") : QString());
}

} // namespace ch
