#pragma once

#include <QString>

namespace ch::auth {

// The countdown of the rate-limit notice for `remainingMs` until signing in is allowed again:
// "0 seconds" when the moment has passed, "N seconds" under a minute, else
// "N minutes M seconds" (whole units, cut, not rounded; the plural stands for every count).
QString formatRemainingTime(qint64 remainingMs);

// "/verify-inbox?email=" followed by the address, URI-component-encoded.
QString verifyInboxLocation(const QString& email);

// `text` with its first occurrence of "Exception: " removed.
QString withoutExceptionPrefix(const QString& text);

} // namespace ch::auth
