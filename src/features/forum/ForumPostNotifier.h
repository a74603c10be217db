#pragma once

#include "features/forum/ForumPostState.h"

#include "core/api/ForumApi.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>
#include <QHash>
#include <QPair>

#include <functional>
#include <memory>

namespace ch {

// One open thread: the post, the comments loaded so far, the read mark and the first-unread
// marker, kept current from the selected server's gateway, and every operation on the thread.
//
// Votes, own reactions, comment edits and comment deletes show at once and are taken back when
// the request fails; only the fields the operation touched go back, so what the gateway changed
// meanwhile stays. Comments and changes of the post wait for the server's answer. An echo of the
// user's own change may come before or after the answer: either way the change counts once.
class ForumPostNotifier final : public Notifier<ForumPostState> {
    Q_OBJECT
public:
    ForumPostNotifier(Ref& ref, QString postId);

    // The post and the first comment page, at the same time; then the read mark moves on.
    QCoro::Task<void> load();
    QCoro::Task<void> loadMoreComments();
    // Moves the read mark to the last loaded comment, never backwards.
    QCoro::Task<void> markRead();

    // 1 up, -1 down, 0 withdraw; the same vote again withdraws it.
    QCoro::Task<void> votePost(int value);
    QCoro::Task<void> voteComment(QString commentId, int value);
    QCoro::Task<void> togglePostReaction(QString emoji, std::optional<QString> emojiId);
    QCoro::Task<void> toggleCommentReaction(QString commentId, QString emoji, std::optional<QString> emojiId);
    // The created comment, or none when the store is gone before the call; a failure is thrown on
    // to the caller, which shows its text.
    QCoro::Task<std::optional<ForumComment>> createComment(QString content, QStringList attachmentIds);
    QCoro::Task<bool> updateComment(QString commentId, QString content, QStringList addAttachmentIds,
                                    QStringList removeAttachmentIds);
    // The comment stays as a tombstone.
    QCoro::Task<bool> deleteComment(QString commentId);
    QCoro::Task<bool> editPost(QString title, QString body, QStringList addAttachmentIds, QStringList removeAttachmentIds);
    // Pin, lock, status, priority, tags and category (only what is given is sent).
    QCoro::Task<bool> moderatePost(ForumPostChange change);
    // A member, a role, or neither (nobody); see assigneeChange.
    QCoro::Task<bool> setAssignee(std::optional<QString> userId, std::optional<QString> roleId);
    QCoro::Task<bool> deletePost();
    void requestEdit();
    void clearEditRequest();

    void handleEvent(const GatewayEvent& event);

private:
    std::unique_ptr<ForumApi> api() const;
    // Replaces the first comment of that id by fn(comment); false when none is listed.
    bool replaceComment(const QString& commentId, const std::function<ForumComment(const ForumComment&)>& fn);
    const ForumComment* findComment(const QString& commentId) const;
    void setPost(ForumPost post);
    QCoro::Task<bool> changePost(ForumPostChange change, const char* where);

    void onAttachmentUpdate(const ForumAttachmentUpdateEvent& e);
    void onReactionChange(const QJsonObject& data, bool adding);
    void onVoteUpdate(const ForumVoteUpdateEvent& e);
    void onCommentCreate(const ForumCommentCreateEvent& e);
    void onCommentUpdate(const ForumCommentUpdateEvent& e);
    void onCommentDelete(const ForumCommentDeleteEvent& e);
    void onPostUpdate(const ForumPostUpdateEvent& e);

    Ref& ref_;
    const QString postId_;
    Subscription events_;
    // The server's read mark when the thread was loaded: what the divider is measured against for
    // as long as the thread is open, while the mark itself moves on.
    std::optional<QString> openedReadMark_;
    // How many events have set the votes of an item (by id) and the count of an emoji on an item
    // (by id and emoji): a failed vote or toggle keeps the counts the server sent since it began.
    QHash<QString, quint64> voteEvents_;
    QHash<QPair<QString, QString>, quint64> reactionEvents_;
};

} // namespace ch
