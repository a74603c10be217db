#pragma once

#include "models/Whisper.h"
#include "models/WhisperGroup.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// The server's whisper switches: "whisper_users_allowed" and "whisper_channel_allowed".
using WhisperSettings = QMap<QString, bool>;

// The whisper area of the REST client, on the selected community server.
class WhisperApi {
public:
    virtual ~WhisperApi() = default;

    // A null answer gives the empty list.
    virtual QCoro::Task<QList<WhisperGroup>> getWhisperGroups(QString serverId) = 0;
    virtual QCoro::Task<WhisperSessionState> startWhisper(QString serverId, QString groupId, bool warm) = 0;
    // Unguarded: a failure is the HTTP client's TransportFailure, with the server's answer (a 409
    // for a name in use, say) intact.
    virtual QCoro::Task<WhisperGroup> createWhisperGroup(QString serverId, QString name, QString targetType,
                                                         QStringList targetChannelIds) = 0;
    virtual QCoro::Task<WhisperGroup> renameWhisperGroup(QString serverId, QString groupId, QString name) = 0;
    virtual QCoro::Task<void> deleteWhisperGroup(QString serverId, QString groupId) = 0;
    virtual QCoro::Task<WhisperGroup> replaceWhisperGroupMembers(QString serverId, QString groupId,
                                                                 QStringList userIds) = 0;
    virtual QCoro::Task<WhisperGroup> replaceWhisperGroupChannels(QString serverId, QString groupId,
                                                                  QStringList channelIds) = 0;
    // Sends only the switches given; a switch the answer leaves out reads as true.
    virtual QCoro::Task<WhisperSettings> updateWhisperSettings(QString serverId, std::optional<bool> channelAllowed,
                                                               std::optional<bool> usersAllowed) = 0;
};

} // namespace ch
