/*
 * Declares the WhisperApi implementation, which handles whisper groups, sessions and settings over
 * a single guarded client. It stores no groups or settings, so callers keep the returned values
 * themselves.
 */
#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/api/WhisperApi.h"

namespace ch {

class RealWhisperApi final : public WhisperApi {
public:
    explicit RealWhisperApi(GuardedHttpClient cs);

    QCoro::Task<QList<WhisperGroup>> getWhisperGroups(QString serverId) override;
    QCoro::Task<WhisperSessionState> startWhisper(QString serverId, QString groupId, bool warm) override;
    QCoro::Task<WhisperGroup> createWhisperGroup(QString serverId, QString name, QString targetType,
                                                 QStringList targetChannelIds) override;
    QCoro::Task<WhisperGroup> renameWhisperGroup(QString serverId, QString groupId, QString name) override;
    QCoro::Task<void> deleteWhisperGroup(QString serverId, QString groupId) override;
    QCoro::Task<WhisperGroup> replaceWhisperGroupMembers(QString serverId, QString groupId,
                                                         QStringList userIds) override;
    QCoro::Task<WhisperGroup> replaceWhisperGroupChannels(QString serverId, QString groupId,
                                                          QStringList channelIds) override;
    // The channel flag comes before the users flag and both have the same type, so check the order
    // at each call. Unset means the setting is not sent.
    QCoro::Task<WhisperSettings> updateWhisperSettings(QString serverId, std::optional<bool> channelAllowed,
                                                       std::optional<bool> usersAllowed) override;

private:
    // Needed until pending calls are done, since the coroutines use it through this object.
    GuardedHttpClient cs_;
};

} // namespace ch
