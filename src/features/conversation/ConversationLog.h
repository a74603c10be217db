#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace ch {

// The conversation engine's debug lines; each starts with its component's tag
// ("[ConversationNotifier]", "[CsChannelTransport]", "[DmTransport]").
Q_DECLARE_LOGGING_CATEGORY(lcConversation)

// "<tag> <operation> failed: <failure>", scrubbed of tokens and signed addresses, then the stack
// trace as a second line when `withStack`.
void logConversationFailure(const char* tag, const char* operation, std::exception_ptr error, bool withStack);

} // namespace ch
