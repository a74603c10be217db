#pragma once

#include "models/Channel.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace ch {

// The media-room access of a voice channel: the media server's address and the room token.
struct VoiceCredentials {
    QString url;
    QString token;
    bool operator==(const VoiceCredentials&) const = default;
};

// The unread messages of one channel (count always above 0) and the server it belongs to.
struct ChannelUnread {
    int count = 0;
    QString serverId;
    bool operator==(const ChannelUnread&) const = default;
};

// channel id -> its unread messages.
using UnreadCounts = QMap<QString, ChannelUnread>;

// The values a channel update changes; every value left empty is not sent, none at all sends {}.
struct ChannelUpdate {
    std::optional<QString> name = std::nullopt;
    std::optional<QString> topic = std::nullopt;
    std::optional<int> userLimit = std::nullopt;  // 0: no limit
    std::optional<int> voiceBitrateKbps = std::nullopt;
    std::optional<bool> voiceStereo = std::nullopt;
    std::optional<bool> voiceDtx = std::nullopt;
    std::optional<bool> voiceRed = std::nullopt;
    std::optional<bool> allowVoiceMessagesOverride = std::nullopt;
};

// The channel area of the REST client: the selected community server's channels, their
// overrides and voice rooms, and the unread counts of any community server. Failures arrive as
// ApiError kinds unless an operation says otherwise; an answer that lacks what the operation
// reads fails with DataError.
class ChannelApi {
public:
    virtual ~ChannelApi() = default;

    // On `csUrl`'s community server when given (the share sheet lists every server's channels).
    virtual QCoro::Task<QList<Channel>> getChannels(QString serverId, std::optional<QString> csUrl = std::nullopt) = 0;
    // Sent to `csUrl`, not to the selected server: works for every server of the rail.
    virtual QCoro::Task<UnreadCounts> getAllUnreadCounts(QString csUrl) = 0;
    virtual QCoro::Task<QList<ChannelOverride>> getOverrides(QString channelId) = 0;
    virtual QCoro::Task<QList<ChannelOverride>> getCategoryOverrides(QString categoryId) = 0;
    virtual QCoro::Task<Channel> updateChannel(QString channelId, ChannelUpdate update) = 0;
    virtual QCoro::Task<VoiceCredentials> voiceToken(QString serverId, QString channelId) = 0;

    // "category_id" is sent only with a category.
    virtual QCoro::Task<Channel> createChannel(QString serverId, std::optional<QString> categoryId, QString name,
                                               ChannelType type, int userLimit = 0) = 0;
    virtual QCoro::Task<void> deleteChannel(QString channelId) = 0;
    // Both fail with the HTTP client's TransportFailure (status and answer intact), not an
    // ApiError: the override editor reads a 409 as "changed by someone else meanwhile".
    virtual QCoro::Task<Channel> updateOverrides(QString channelId, QList<ChannelOverride> overrides,
                                                 qint64 permissionsVersion) = 0;
    virtual QCoro::Task<void> updateCategoryOverrides(QString categoryId, QList<ChannelOverride> overrides) = 0;

    // Moderation of people in voice; each names the voice channel the person is in.
    virtual QCoro::Task<void> voiceMove(QString serverId, QString sourceChannelId, QString targetChannelId,
                                        QString userId) = 0;
    virtual QCoro::Task<void> voiceMute(QString serverId, QString channelId, bool muted, QString userId) = 0;
    virtual QCoro::Task<void> voiceDeafen(QString serverId, QString channelId, bool deafened, QString userId) = 0;
    virtual QCoro::Task<void> voiceDisconnect(QString serverId, QString channelId, QString userId) = 0;
};

} // namespace ch
