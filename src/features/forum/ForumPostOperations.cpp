// The operations of ForumPostNotifier that change a thread.

#include "features/forum/ForumPostNotifier.h"

#include "features/forum/ForumLog.h"
#include "features/forum/ForumPostChanges.h"
#include "features/forum/ForumRules.h"

#include <QDateTime>

namespace ch {

using forum::VoteTally;

// Shows the vote first, then lets the server settle it. The tally and the event counter are read
// before the optimistic change, as they are what a failure is measured against. A successful
// answer overwrites all four values, own vote included; a failure is rolled back from the tally as
// it is at that moment.
QCoro::Task<void> ForumPostNotifier::votePost(int value)
{
    if (isDisposed() || !state().post)
        co_return;
    const AliveToken alive = aliveToken();
    const VoteTally snapshot = forum::tallyOf(*state().post);
    const VoteTally optimistic = forum::applyVote(snapshot, value);
    // An id without events reads as 0. If the counter goes from 2 to 3 during the request, a
    // failed vote knows that the server has sent newer counts, and rollbackVote is told so and
    // does not put the old ones back.
    const quint64 countedBefore = voteEvents_.value(postId_);
    setPost(forum::withTally(*state().post, optimistic));
    const QString postId = postId_;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumVoteResult answer = co_await forum->votePost(postId, value);
        // The post is read again from the state here, because events may have replaced it while
        // the request ran.
        if (alive && state().post)
            setPost(forum::withTally(*state().post, {answer.upvotes, answer.downvotes, answer.score, answer.myVote}));
    } catch (...) {
        logForumFailure("ForumPostNotifier.votePost", std::current_exception());
        if (alive && state().post)
            setPost(forum::withTally(*state().post, forum::rollbackVote(forum::tallyOf(*state().post), snapshot,
                                                                                 voteEvents_.value(postId_) != countedBefore)));
    }
}

QCoro::Task<void> ForumPostNotifier::voteComment(QString commentId, int value)
{
    // findComment is not called on a disposed notifier. A comment that is not loaded gets no
    // request at all.
    const ForumComment* comment = isDisposed() ? nullptr : findComment(commentId);
    if (!comment)
        co_return;
    const AliveToken alive = aliveToken();
    // The tally is copied out before replaceComment publishes a new list, after which the comment
    // pointer must not be used.
    const VoteTally snapshot = forum::tallyOf(*comment);
    const VoteTally optimistic = forum::applyVote(snapshot, value);
    const quint64 countedBefore = voteEvents_.value(commentId);
    replaceComment(commentId, [&](const ForumComment& c) { return forum::withTally(c, optimistic); });
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumVoteResult answer = co_await forum->voteComment(commentId, value);
        if (alive)
            replaceComment(commentId, [&](const ForumComment& c) {
                return forum::withTally(c, {answer.upvotes, answer.downvotes, answer.score, answer.myVote});
            });
    } catch (...) {
        logForumFailure("ForumPostNotifier.voteComment", std::current_exception());
        // The comment is looked up again by id, so if a reload has dropped it from the list, the
        // rollback does nothing.
        if (alive)
            replaceComment(commentId, [&](const ForumComment& c) {
                return forum::withTally(c, forum::rollbackVote(forum::tallyOf(c), snapshot, voteEvents_.value(commentId) != countedBefore));
            });
    }
}

QCoro::Task<void> ForumPostNotifier::togglePostReaction(QString emoji, std::optional<QString> emojiId)
{
    if (isDisposed() || !state().post)
        co_return;
    const AliveToken alive = aliveToken();
    const QList<MessageReaction> snapshot = state().post->reactions();
    // The counter belongs to one emoji on one item: an event for another emoji on this post does
    // not make a failed toggle look as if the server had settled its count.
    const QPair<QString, QString> counted{postId_, emoji};
    const quint64 countedBefore = reactionEvents_.value(counted);
    // Only the reactions are replaced. On success this list stands until the gateway sends the
    // count.
    setPost(state().post->copyWith({.reactions = forum::toggleOwnReaction(snapshot, emoji)}));
    const QString postId = postId_;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        // The count is settled by the gateway's reaction event, not by the answer.
        co_await forum->togglePostReaction(postId, emoji, emojiId);
    } catch (...) {
        logForumFailure("ForumPostNotifier.togglePostReaction", std::current_exception());
        // The rollback works on the reactions as they are now and uses the snapshot for this
        // emoji's earlier state, so it does not simply restore the old list.
        if (alive && state().post)
            setPost(state().post->copyWith(
                {.reactions = forum::rollbackReaction(state().post->reactions(), snapshot, emoji,
                                                     reactionEvents_.value(counted) != countedBefore)}));
    }
}

QCoro::Task<void> ForumPostNotifier::toggleCommentReaction(QString commentId, QString emoji, std::optional<QString> emojiId)
{
    const ForumComment* comment = isDisposed() ? nullptr : findComment(commentId);
    if (!comment)
        co_return;
    const AliveToken alive = aliveToken();
    // Copied before the list is replaced, for both the toggle below and a possible rollback.
    const QList<MessageReaction> snapshot = comment->reactions();
    const QPair<QString, QString> counted{commentId, emoji};
    const quint64 countedBefore = reactionEvents_.value(counted);
    replaceComment(commentId, [&](const ForumComment& c) { return c.copyWith({.reactions = forum::toggleOwnReaction(snapshot, emoji)}); });
    try {
        const std::unique_ptr<ForumApi> forum = api();
        co_await forum->toggleCommentReaction(commentId, emoji, emojiId);
    } catch (...) {
        // As for the post, a successful request needs no further step here, since onReactionChange
        // brings the count.
        logForumFailure("ForumPostNotifier.toggleCommentReaction", std::current_exception());
        if (alive)
            replaceComment(commentId, [&](const ForumComment& c) {
                return c.copyWith({.reactions = forum::rollbackReaction(c.reactions(), snapshot, emoji, reactionEvents_.value(counted) != countedBefore)});
            });
    }
}

// Nothing is shown before the server answers, so a failure has nothing to undo: it is logged and
// thrown on. The created comment is returned even when the notifier went away during the request;
// only the state update is skipped.
QCoro::Task<std::optional<ForumComment>> ForumPostNotifier::createComment(QString content, QStringList attachmentIds)
{
    if (isDisposed())
        co_return std::nullopt;
    const AliveToken alive = aliveToken();
    const QString postId = postId_;
    std::optional<ForumComment> created;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        created = co_await forum->createComment(postId, attachmentIds, content);
    } catch (...) {
        logForumFailure("ForumPostNotifier.createComment", std::current_exception());
        throw;
    }
    // The gateway's create event may have listed it first.
    if (alive && !findComment(created->commentId())) {
        // The same append and count step as in onCommentCreate. Whichever of the two comes second
        // finds the id listed and leaves both alone.
        ForumPostState s = state();
        s.comments.append(*created);
        if (s.post)
            s.post = s.post->copyWith({.commentCount = s.post->commentCount() + 1});
        setState(std::move(s));
    }
    co_return created;
}

QCoro::Task<bool> ForumPostNotifier::updateComment(QString commentId, QString content, QStringList addAttachmentIds,
                                                   QStringList removeAttachmentIds)
{
    const ForumComment* comment = isDisposed() ? nullptr : findComment(commentId);
    if (!comment)
        co_return false;
    const AliveToken alive = aliveToken();
    // A full copy, because the pointer does not survive the replacement below and the old text is
    // needed if the request fails.
    const ForumComment snapshot = *comment;
    replaceComment(commentId, [&](const ForumComment& c) {
        // The local UTC time marks the comment as edited until the answer brings the server's
        // value. Attachment changes are not shown ahead; they arrive with the answer, which
        // replaces the whole comment.
        return c.copyWith({.content = content, .editedAt = DateTime::fromQDateTime(QDateTime::currentDateTimeUtc())});
    });
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumComment answer = co_await forum->updateComment(commentId, addAttachmentIds, content, removeAttachmentIds);
        if (alive)
            replaceComment(commentId, [&](const ForumComment&) { return answer; });
        co_return true;
    } catch (...) {
        logForumFailure("ForumPostNotifier.updateComment", std::current_exception());
    }
    // Reached only after a failure. Just the text and the edit time go back, so a vote or reaction
    // that arrived during the request is kept.
    if (alive)
        replaceComment(commentId, [&](const ForumComment& c) {
            return c.copyWith({.content = snapshot.content(), .editedAt = snapshot.editedAt()});
        });
    co_return false;
}

// Empties the comment at once and leaves it so on success, without waiting for the gateway's
// delete event.
QCoro::Task<bool> ForumPostNotifier::deleteComment(QString commentId)
{
    const ForumComment* comment = isDisposed() ? nullptr : findComment(commentId);
    if (!comment)
        co_return false;
    const AliveToken alive = aliveToken();
    const ForumComment snapshot = *comment;
    replaceComment(commentId, [](const ForumComment& c) { return c.copyWith({.content = QString(), .isDeleted = true}); });
    try {
        const std::unique_ptr<ForumApi> forum = api();
        co_await forum->deleteComment(commentId);
        co_return true;
    } catch (...) {
        logForumFailure("ForumPostNotifier.deleteComment", std::current_exception());
    }
    if (alive)
        replaceComment(commentId, [&](const ForumComment& c) {
            // The flag comes from the snapshot and is not set to false outright: a comment that
            // was already deleted stays deleted when a second delete fails.
            return c.copyWith({.content = snapshot.content(), .isDeleted = snapshot.isDeleted()});
        });
    co_return false;
}

// The shared path of edit, moderation and assignment. Nothing changes until the server answers
// with the full post, which then replaces the one in the state. The result says whether the server
// took the change: it is true even if the notifier went away meanwhile and the state was not
// updated.
QCoro::Task<bool> ForumPostNotifier::changePost(ForumPostChange change, const char* where)
{
    const AliveToken alive = aliveToken();
    const QString postId = postId_;
    const std::optional<ForumPost> post = co_await sendPostChange(api(), postId, std::move(change), where);
    if (post && alive)
        setPost(*post);
    co_return post.has_value();
}

QCoro::Task<bool> ForumPostNotifier::editPost(QString title, QString body, QStringList addAttachmentIds,
                                              QStringList removeAttachmentIds)
{
    // Just these four fields are set, so status, tags and the rest of the change stay at their
    // defaults.
    ForumPostChange change;
    change.title = title;
    change.body = body;
    change.addAttachmentIds = addAttachmentIds;
    change.removeAttachmentIds = removeAttachmentIds;
    co_return co_await changePost(std::move(change), "ForumPostNotifier.editPost");
}

QCoro::Task<bool> ForumPostNotifier::moderatePost(ForumPostChange change)
{
    co_return co_await changePost(std::move(change), "ForumPostNotifier.moderatePost");
}

QCoro::Task<bool> ForumPostNotifier::setAssignee(std::optional<QString> userId, std::optional<QString> roleId)
{
    // With neither id, both clear flags are set, which leaves the thread without an assignee.
    co_return co_await changePost(assigneeChange(userId, roleId), "ForumPostNotifier.setAssignee");
}

QCoro::Task<bool> ForumPostNotifier::deletePost()
{
    // The gateway's delete event marks the thread deleted; the caller leaves it on true.
    const QString postId = postId_;
    co_return co_await sendPostDelete(api(), postId, "ForumPostNotifier.deletePost");
}

// Raises a flag that stays up until clearEditRequest takes it down, so the request is not lost if
// the screen reads the state later.
void ForumPostNotifier::requestEdit()
{
    if (!isDisposed())
        updateState([](ForumPostState s) {
            s.editRequested = true;
            return s;
        });
}

void ForumPostNotifier::clearEditRequest()
{
    // The extra test avoids publishing a state when there is no request to clear.
    if (!isDisposed() && state().editRequested)
        updateState([](ForumPostState s) {
            s.editRequested = false;
            return s;
        });
}

} // namespace ch
