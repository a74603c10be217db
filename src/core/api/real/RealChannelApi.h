/*
 * Declares the channel and voice operations as coroutines that share one guarded HTTP client. Each
 * call returns a QCoro task, and the caller gets the value, or the exception that ended the call,
 * by awaiting it. Strings, lists and update records are taken by value, so the coroutine frame
 * owns them while a request is pending.
 */
#pragma once

#include "core/api/ChannelApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

class RealChannelApi final : public ChannelApi {
public:
    explicit RealChannelApi(GuardedHttpClient cs);

    // Default arguments are chosen by the static type, so a call through ChannelApi uses the
    // default declared there, not this one. The same holds for userLimit in createChannel.
    QCoro::Task<QList<Channel>> getChannels(QString serverId, std::optional<QString> csUrl = std::nullopt) override;
    QCoro::Task<UnreadCounts> getAllUnreadCounts(QString csUrl) override;
    QCoro::Task<QList<ChannelOverride>> getOverrides(QString channelId) override;
    QCoro::Task<QList<ChannelOverride>> getCategoryOverrides(QString categoryId) override;
    QCoro::Task<Channel> updateChannel(QString channelId, ChannelUpdate update) override;
    QCoro::Task<VoiceCredentials> voiceToken(QString serverId, QString channelId) override;

    QCoro::Task<Channel> createChannel(QString serverId, std::optional<QString> categoryId, QString name,
                                       ChannelType type, int userLimit = 0) override;
    QCoro::Task<void> deleteChannel(QString channelId) override;
    QCoro::Task<Channel> updateOverrides(QString channelId, QList<ChannelOverride> overrides,
                                         qint64 permissionsVersion) override;
    QCoro::Task<void> updateCategoryOverrides(QString categoryId, QList<ChannelOverride> overrides) override;

    QCoro::Task<void> voiceMove(QString serverId, QString sourceChannelId, QString targetChannelId,
                                QString userId) override;
    QCoro::Task<void> voiceMute(QString serverId, QString channelId, bool muted, QString userId) override;
    QCoro::Task<void> voiceDeafen(QString serverId, QString channelId, bool deafened, QString userId) override;
    QCoro::Task<void> voiceDisconnect(QString serverId, QString channelId, QString userId) override;

private:
    // Takes a whole path instead of an id, so it is not tied to channels or to categories.
    QCoro::Task<QList<ChannelOverride>> readOverrides(QString path, QString operation);
    QCoro::Task<void> voiceAction(QString serverId, QString channelId, QString action, OrderedJson body);

    // Member coroutines reach this through the object pointer, so the object must outlive any task
    // still running.
    GuardedHttpClient cs_;
};

} // namespace ch
