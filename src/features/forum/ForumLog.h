#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace ch {

Q_DECLARE_LOGGING_CATEGORY(lcForum)

// The one debug line of a failed step: `where` ("ForumNotifier.loadPosts"), " error: ", the
// failure with tokens and signed addresses scrubbed and, when asked, a line break and the stack.
void logForumFailure(const char* where, std::exception_ptr error, bool withStack = true);

// An event that could not be read: `where` (class and handler), " parse error: ", the reason,
// and " — reloading" when the store loads anew because of it.
void logForumParseFailure(const char* where, const QString& reason, bool reloading = false);

// The text of a failure as the log shows it.
QString forumFailureText(std::exception_ptr error);

} // namespace ch
