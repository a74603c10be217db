#pragma once

#include <QString>

namespace ch {

// Removes credentials from a text before it leaves memory (log dumps, error reports):
// - "Bearer <token>" (any case, any blanks)  -> "Bearer [redacted]"
// - JWT shapes "eyJ….….…"                     -> "[redacted-jwt]"
// - the value of the URL query keys token, access_token, refresh_token, grant, signature, sig
//   and key (any case)                        -> "<key>=[redacted]"
// Everything else stays as it is. Applying it twice gives the same text.
QString scrubSecrets(const QString& text);

} // namespace ch
