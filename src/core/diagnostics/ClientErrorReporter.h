#pragma once

// The error reporter behind reportClientError: it drops failures that normal operation expects,
// scrubs every text it keeps, stamps the build and platform facts and hands the report to the
// installed sink, or keeps it in a bounded pending list until a sink is installed.

#include "core/diagnostics/ClientError.h"
#include "core/diagnostics/ClientErrorReport.h"

#include <QList>
#include <QVariant>

#include <functional>

namespace ch {

using ClientErrorSink = std::function<void(const ClientError&)>;

inline constexpr int maxScrubbedLength = 16384;
inline constexpr int maxPendingClientErrors = 50;

// Removes credentials: the values registered with setKnownSecret (exact match), "Bearer <token>",
// JWT shapes and the values of token-like URL query keys; then cuts the text to 16,384
// characters followed by "…[truncated]".
QString scrubText(const QString& text);
// Every text of a context value scrubbed, maps and lists recursively; other values unchanged.
QVariant scrubContextValue(const QVariant& value);
QJsonObject scrubContext(const QVariantMap& context);

// The token values the client currently holds, under a name of the caller's choice (the token
// store registers the access and refresh tokens it reads and writes). Empty value: forget it.
void setKnownSecret(const QString& name, const QString& value);
void clearKnownSecrets();

// Whether a report would be dropped as part of normal operation.
bool isExpectedError(const ReportedError& report);

// Builds the stored form of a report (scrubbed, stamped); null for an expected, unforced one.
std::optional<ClientError> makeClientError(const ReportedError& report);

// Called by reportClientError: sink or pending list. Never throws.
void submitClientError(const ReportedError& report) noexcept;

// Installs the sink and hands it the pending reports, oldest first (a failure of the sink for
// one report is swallowed).
void installClientErrorSink(ClientErrorSink sink);
// Removes the sink and empties the pending list.
void resetClientErrorSink();
QList<ClientError> pendingClientErrors();

} // namespace ch
