#pragma once

#include <QString>

#include <optional>

namespace ch {

// The code of the first invite path ("/invite/<code>") in `text` that is not the tail of a web
// link to another site: a path on its own, or one on `origin` (the client's own web origin, when
// it has one). Used by the invite links of the servers feature and by the message renderer.
std::optional<QString> extractInviteCode(const QString& text, const std::optional<QString>& origin);

} // namespace ch
