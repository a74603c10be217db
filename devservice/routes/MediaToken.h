#pragma once

#include <QJsonArray>
#include <QString>

namespace ch::devservice {

// A media access token in the media server's form: a JWT (HS256, signed with a key of this run)
// naming the user ("sub") and the room it admits to, valid for ten minutes. Without a media
// server here, it can also name the people the service put into the room ("demo_peers"), so that
// the client's stand-in media engine can show them.
QString mediaToken(const QString& userId, const QString& room, const QJsonArray& demoPeers = {});

}  // namespace ch::devservice
