#pragma once

#include <QString>

namespace ch::devservice {

// A media access token in the media server's form: a JWT (HS256, signed with a key of this run)
// naming the user ("sub") and the room it admits to, valid for ten minutes.
QString mediaToken(const QString& userId, const QString& room);

}  // namespace ch::devservice
