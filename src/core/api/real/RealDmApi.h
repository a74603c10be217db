/*
 * Declares the direct-message operations as coroutines over one guarded HTTP client. Apart from
 * the static reader of unread counts, the methods are overrides of DmApi, so callers can work
 * through that interface. Arguments are taken by value and stay valid in the coroutine frame while
 * the request is pending.
 */
#pragma once

#include "core/api/DmApi.h"
#include "core/api/GuardedHttpClient.h"

namespace ch {

class RealDmApi final : public DmApi {
public:
    explicit RealDmApi(GuardedHttpClient global);

    QCoro::Task<QList<DmChannel>> getDms() override;
    QCoro::Task<DmChannel> createDm(QString userId) override;
    QCoro::Task<DmChannel> createGroup(QStringList members, std::optional<QString> name) override;
    // Two optionals of one type stand side by side, so the compiler cannot catch a swapped
    // manageMode and name.
    QCoro::Task<DmChannel> patchGroup(QString dmChannelId, std::optional<QString> manageMode,
                                      std::optional<QString> name) override;
    QCoro::Task<void> addGroupMember(QString dmChannelId, QString userId) override;
    QCoro::Task<void> removeGroupMember(QString dmChannelId, QString userId) override;
    QCoro::Task<void> leaveGroup(QString dmChannelId, bool deleteGroup, std::optional<QString> transferTo) override;

    QCoro::Task<DmMessagesPage> getDmMessages(QString dmChannelId, std::optional<QString> before) override;
    QCoro::Task<Message> sendDmMessage(QString dmChannelId, QString content, std::optional<QString> replyToId,
                                       std::optional<QStringList> attachmentIds) override;
    QCoro::Task<Message> editDmMessage(QString dmChannelId, QString messageId, QString content,
                                       std::optional<QStringList> removeAttachmentIds) override;
    QCoro::Task<void> deleteDmMessage(QString dmChannelId, QString messageId) override;
    QCoro::Task<void> toggleDmReaction(QString dmChannelId, QString messageId, QString emoji,
                                       std::optional<QString> emojiId) override;
    QCoro::Task<void> ackDm(QString dmChannelId, QString messageId) override;
    QCoro::Task<Message> forwardDmMessage(QString dmChannelId, QString messageId, QString targetChannelId) override;

    // The result holds the channels named in the answer, not the ones asked for. Look an id up
    // with a default, since it may be missing.
    QCoro::Task<QHash<QString, DmUnreadCount>> getDmUnreadCounts(QStringList channelIds) override;

    // The unread-count answer read as a map; throws a data error for a malformed answer.
    static QHash<QString, DmUnreadCount> readUnreadCounts(const HttpResponse& response);

private:
    // Used by running coroutines through the object pointer, so the object has to live until its
    // tasks have finished.
    GuardedHttpClient global_;
};

} // namespace ch
