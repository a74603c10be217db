#pragma once

#include "models/ConversationRecords.h"
#include "models/DmChannel.h"
#include "models/Message.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// The direct-message area of the REST client, on the global service: the channel list, one-to-one
// and group channels, their messages, reactions and read markers, and group membership. Failures
// arrive as ApiError kinds; an answer that lacks a required part fails with a data error.
class DmApi {
public:
    virtual ~DmApi() = default;

    virtual QCoro::Task<QList<DmChannel>> getDms() = 0;
    // The one-to-one channel with the user, existing or new as the service decides.
    virtual QCoro::Task<DmChannel> createDm(QString userId) = 0;
    // A group with the given members; "name" only when given.
    virtual QCoro::Task<DmChannel> createGroup(QStringList members, std::optional<QString> name = std::nullopt) = 0;
    virtual QCoro::Task<DmChannel> patchGroup(QString dmChannelId, std::optional<QString> manageMode = std::nullopt,
                                              std::optional<QString> name = std::nullopt) = 0;
    virtual QCoro::Task<void> addGroupMember(QString dmChannelId, QString userId) = 0;
    virtual QCoro::Task<void> removeGroupMember(QString dmChannelId, QString userId) = 0;
    // Leaves the group, handing it to `transferTo` or deleting it when asked.
    virtual QCoro::Task<void> leaveGroup(QString dmChannelId, bool deleteGroup = false,
                                         std::optional<QString> transferTo = std::nullopt) = 0;

    // A page of 50 messages older than `before` (the newest page without it).
    virtual QCoro::Task<DmMessagesPage> getDmMessages(QString dmChannelId,
                                                      std::optional<QString> before = std::nullopt) = 0;
    // "reply_to_id" when given; "attachment_ids" only for a non-empty list.
    virtual QCoro::Task<Message> sendDmMessage(QString dmChannelId, QString content,
                                               std::optional<QString> replyToId = std::nullopt,
                                               std::optional<QStringList> attachmentIds = std::nullopt) = 0;
    virtual QCoro::Task<Message> editDmMessage(QString dmChannelId, QString messageId, QString content,
                                               std::optional<QStringList> removeAttachmentIds = std::nullopt) = 0;
    virtual QCoro::Task<void> deleteDmMessage(QString dmChannelId, QString messageId) = 0;
    virtual QCoro::Task<void> toggleDmReaction(QString dmChannelId, QString messageId, QString emoji,
                                               std::optional<QString> emojiId = std::nullopt) = 0;
    virtual QCoro::Task<void> ackDm(QString dmChannelId, QString messageId) = 0;
    // The copy of the message posted into `targetChannelId`.
    virtual QCoro::Task<Message> forwardDmMessage(QString dmChannelId, QString messageId, QString targetChannelId) = 0;

    // Unread counts per channel id; an empty list answers at once without a request.
    virtual QCoro::Task<QHash<QString, DmUnreadCount>> getDmUnreadCounts(QStringList channelIds) = 0;
};

} // namespace ch
