/*
 * Loads a thread with its comments page by page and folds gateway events into the same state. The
 * constructor subscribes to the events and queues the first load, which ends by moving the read
 * mark on. Changes are made on a copy of the state, which is then published whole. Code that runs
 * on after a co_await tests an AliveToken taken before it, because the notifier may be gone by
 * then. The vote and reaction handlers also count the events they apply, and the operations on
 * votes and reactions compare those counters when a request fails.
 */
#include "features/forum/ForumPostNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "core/utils/Overloaded.h"
#include "features/forum/ForumGateway.h"
#include "features/forum/ForumLog.h"
#include "features/forum/ForumRules.h"

#include <QCoreApplication>
#include <QJsonValue>

namespace ch {

ForumPostNotifier::ForumPostNotifier(Ref& ref, QString postId)
    : Notifier(ForumPostState{}), ref_(ref), postId_(std::move(postId))
{
    forum::followSelectedGateway(ref, this, events_);
    // The load starts from a microtask, not inside the constructor. The token is captured with it,
    // since the notifier can be disposed before the microtask runs.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            startGuarded(load());
    });
}

std::unique_ptr<ForumApi> ForumPostNotifier::api() const
{
    return ref_.read(apiClientProvider)->forum();
}

// The pointer leads into the comment list of the current state. Use it up before the next state
// change or co_await, either of which can leave it dangling.
const ForumComment* ForumPostNotifier::findComment(const QString& commentId) const
{
    for (const ForumComment& c : state().comments)
        if (c.commentId() == commentId)
            return &c;
    return nullptr;
}

// fn gets the comment as it stands now, not as a caller saw it before a request. The state is
// published on a match only, so an id that is not listed causes no update.
bool ForumPostNotifier::replaceComment(const QString& commentId, const std::function<ForumComment(const ForumComment&)>& fn)
{
    ForumPostState s = state();
    for (ForumComment& c : s.comments) {
        if (c.commentId() != commentId)
            continue;
        c = fn(c);
        setState(std::move(s));
        return true;
    }
    return false;
}

void ForumPostNotifier::setPost(ForumPost post)
{
    ForumPostState s = state();
    s.post = std::move(post);
    setState(std::move(s));
}

// ---- loading

QCoro::Task<void> ForumPostNotifier::load()
{
    if (isDisposed())
        co_return;
    const AliveToken alive = aliveToken();
    updateState([](ForumPostState s) {
        s.isLoading = true;
        s.error.reset();
        return s;
    });
    // A local copy lives in the coroutine frame, so the requests do not depend on the member while
    // the coroutine is suspended.
    const QString postId = postId_;
    std::optional<ForumPost> post;
    std::optional<ForumCommentPage> page;
    std::exception_ptr failure;
    {
        const std::unique_ptr<ForumApi> forum = api();
        // Both tasks are created before either is awaited. QCoro tasks start at once, so the two
        // requests overlap and do not queue behind each other.
        QCoro::Task<ForumPost> postRequest = forum->getPost(postId);
        QCoro::Task<ForumCommentPage> pageRequest = forum->listComments(postId, std::nullopt);
        try {
            post = co_await std::move(postRequest);
        } catch (...) {
            failure = std::current_exception();
        }
        // The page is awaited even when the post has failed, so neither task outlives the API
        // object of this block. The first failure is the one that is kept and shown.
        try {
            page = co_await std::move(pageRequest);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure) {
        logForumFailure("ForumPostNotifier.load", failure);
        // Only the loading flag and the error change here: a failed reload leaves the post and
        // comments that were already shown.
        if (alive)
            updateState([&](ForumPostState s) {
                s.isLoading = false;
                s.error = errorTextFor(failure, QCoreApplication::translate("ch::ForumPostNotifier",
                                                                            "Could not load this post — please try again"));
                return s;
            });
        co_return;
    }
    if (!alive)
        co_return;
    // Must come before the post is moved into the new state below. The marker is computed from
    // this value, and later pages are measured against it too.
    openedReadMark_ = post->lastReadCommentId();
    // A fresh state, not a copy of the old one: what is not set below goes back to its default,
    // and comments from later pages give way to the first page.
    ForumPostState s;
    s.firstUnreadCommentId = forum::firstUnreadCommentId(openedReadMark_, page->comments);
    s.post = std::move(post);
    s.comments = std::move(page->comments);
    s.hasMoreComments = page->nextCursor.has_value();
    s.nextCursor = page->nextCursor;
    setState(std::move(s));
    // Not awaited, so the load does not wait for the read request. It must follow setState,
    // because markRead takes the last comment from the published state.
    startGuarded(markRead());
}

QCoro::Task<void> ForumPostNotifier::loadMoreComments()
{
    // isLoading is shared with load(), so a page is not requested while the thread itself loads,
    // nor twice for the same cursor.
    if (isDisposed() || state().isLoading || !state().hasMoreComments || !state().nextCursor)
        co_return;
    const AliveToken alive = aliveToken();
    const QString postId = postId_;
    const std::optional<QString> cursor = state().nextCursor;
    updateState([](ForumPostState s) {
        s.isLoading = true;
        return s;
    });
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumCommentPage page = co_await forum->listComments(postId, cursor);
        if (!alive)
            co_return;
        // The state is copied after the answer arrives, not before the request, so events applied
        // in the meantime are kept.
        ForumPostState s = state();
        // A comment that came live while further pages remained can come again in a page.
        for (const ForumComment& c : page.comments)
            if (!findComment(c.commentId()))
                s.comments.append(c);
        // The first unread comment may lie beyond the pages loaded so far, so the search is
        // repeated until it is found; after that the marker stays put. It uses the mark from
        // opening, since markRead has moved the post's own mark on.
        if (!s.firstUnreadCommentId)
            s.firstUnreadCommentId = forum::firstUnreadCommentId(openedReadMark_, s.comments);
        s.isLoading = false;
        s.hasMoreComments = page.nextCursor.has_value();
        if (page.nextCursor)
            s.nextCursor = page.nextCursor;
        setState(std::move(s));
    } catch (...) {
        logForumFailure("ForumPostNotifier.loadMoreComments", std::current_exception());
        if (alive)
            updateState([](ForumPostState s) {
                s.isLoading = false;
                return s;
            });
    }
}

// With no comments the request still goes out, without a comment id. With comments it is skipped
// when the mark would not advance. On success the unread flag and count are cleared locally; a
// failure is only logged and leaves the post as it was.
QCoro::Task<void> ForumPostNotifier::markRead()
{
    if (isDisposed())
        co_return;
    const AliveToken alive = aliveToken();
    const QList<ForumComment>& comments = state().comments;
    const std::optional<QString> last = comments.isEmpty() ? std::nullopt : std::optional(comments.last().commentId());
    if (last && state().post && !forum::readMarkAdvances(state().post->lastReadCommentId(), *last, comments))
        co_return;
    const QString postId = postId_;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        co_await forum->markPostRead(postId, last);
        if (alive && state().post)
            setPost(state().post->copyWith({.lastReadCommentId = last, .unread = false, .unreadCommentCount = 0}));
    } catch (...) {
        logForumFailure("ForumPostNotifier.markRead", std::current_exception(), false);
    }
}

// ---- events

void ForumPostNotifier::handleEvent(const GatewayEvent& event)
{
    if (isDisposed())
        return;
    // The generic lambda at the end takes the event types that have no handler of their own; a
    // typed lambda is preferred over it. An event type added to the variant is therefore ignored
    // silently until it gets a line here.
    std::visit(Overloaded{
                   [this](const ForumAttachmentUpdateEvent& e) { onAttachmentUpdate(e); },
                   [this](const ForumReactionAddEvent& e) { onReactionChange(e.data, true); },
                   [this](const ForumReactionRemoveEvent& e) { onReactionChange(e.data, false); },
                   [this](const ForumVoteUpdateEvent& e) { onVoteUpdate(e); },
                   [this](const ForumCommentCreateEvent& e) { onCommentCreate(e); },
                   [this](const ForumCommentUpdateEvent& e) { onCommentUpdate(e); },
                   [this](const ForumCommentDeleteEvent& e) { onCommentDelete(e); },
                   [this](const ForumPostUpdateEvent& e) { onPostUpdate(e); },
                   [this](const ForumPostDeleteEvent& e) {
                       // Only the flag is set. The post and comments stay in the state, so the
                       // screen still has something to show while it reacts.
                       if (e.postId == postId_)
                           updateState([](ForumPostState s) {
                               s.postWasDeleted = true;
                               return s;
                           });
                   },
                   [](const auto&) {},
               },
               event);
}

void ForumPostNotifier::onAttachmentUpdate(const ForumAttachmentUpdateEvent& e)
{
    // An event that names a comment never reaches the post's attachments, even when that comment
    // is not loaded. If patchAttachments gives nothing, no state is published.
    if (e.commentId) {
        const ForumComment* c = findComment(*e.commentId);
        if (!c)
            return;
        if (auto attachments = forum::patchAttachments(c->attachments(), e))
            replaceComment(*e.commentId, [&](const ForumComment& old) { return old.copyWith({.attachments = *attachments}); });
        return;
    }
    // An event without a postId is still tried against the post; only one that names another
    // thread is turned away.
    const std::optional<ForumPost>& post = state().post;
    if (!post || (e.postId && *e.postId != post->postId()))
        return;
    if (auto attachments = forum::patchAttachments(post->attachments(), e))
        setPost(post->copyWith({.attachments = std::move(*attachments)}));
}

void ForumPostNotifier::onReactionChange(const QJsonObject& data, bool adding)
{
    const QJsonValue emoji = data.value(QLatin1String("emoji"));
    if (!emoji.isString())
        return;
    const QString target = data.value(QLatin1String("target")).toString();
    // JSON numbers are read as doubles, and a missing count becomes 0.
    const qint64 count = qint64(data.value(QLatin1String("count")).toDouble(0));
    if (target == QLatin1String("post")) {
        const std::optional<ForumPost>& post = state().post;
        if (post && data.value(QLatin1String("post_id")).toString() == postId_) {
            ++reactionEvents_[{postId_, emoji.toString()}];
            setPost(post->copyWith({.reactions = forum::applyReactionCount(post->reactions(), emoji.toString(), count, adding)}));
        }
    } else if (target == QLatin1String("comment")) {
        const QJsonValue commentId = data.value(QLatin1String("comment_id"));
        // The event is counted only when the comment was listed and changed, so the counter
        // matches what the state has really taken in.
        if (commentId.isString() && replaceComment(commentId.toString(), [&](const ForumComment& c) {
                return c.copyWith({.reactions = forum::applyReactionCount(c.reactions(), emoji.toString(), count, adding)});
            }))
            ++reactionEvents_[{commentId.toString(), emoji.toString()}];
    }
}

void ForumPostNotifier::onVoteUpdate(const ForumVoteUpdateEvent& e)
{
    // The counters are everyone's; the user's own vote is not in a broadcast.
    auto counted = [&](const auto& item) {
        // With a tally of 5 up, 1 down, score 4 and own vote 1, an event of 6, 1 and 5 gives 6, 1,
        // 5 and still own vote 1.
        return forum::withTally(item, {e.upvotes, e.downvotes, e.score, item.myVote()});
    };
    if (e.target == QLatin1String("post") && e.id == postId_ && state().post) {
        ++voteEvents_[e.id];
        setPost(counted(*state().post));
    } else if (e.target == QLatin1String("comment") && replaceComment(e.id, counted)) {
        ++voteEvents_[e.id];
    }
}

void ForumPostNotifier::onCommentCreate(const ForumCommentCreateEvent& e)
{
    if (e.postId().value_or(QString()) != postId_)
        return;
    std::optional<ForumComment> comment;
    try {
        comment = ForumComment::fromJson(e.data);
    } catch (const std::exception& error) {
        logForumParseFailure("ForumPostNotifier._onCommentCreate", QString::fromUtf8(error.what()));
        return;
    }
    // The user's own comment may have come with its answer already.
    if (findComment(comment->commentId()))
        return;
    ForumPostState s = state();
    // The new comment goes to the end even while older pages are not loaded yet; loadMoreComments
    // skips it when its page arrives. List and count change together, behind the same id test as
    // in createComment, so a comment that comes by event and by answer moves the count from 12 to
    // 13, not to 14.
    s.comments.append(*comment);
    if (s.post)
        s.post = s.post->copyWith({.commentCount = s.post->commentCount() + 1});
    setState(std::move(s));
}

// No thread id is compared: a comment that is not listed here finds no match, and the event has no
// effect.
void ForumPostNotifier::onCommentUpdate(const ForumCommentUpdateEvent& e)
{
    std::optional<ForumComment> comment;
    try {
        comment = ForumComment::fromJson(e.data);
    } catch (const std::exception& error) {
        logForumParseFailure("ForumPostNotifier._onCommentUpdate", QString::fromUtf8(error.what()));
        return;
    }
    // A broadcast carries the editor's own vote and reactions, not the receiver's: those stay.
    replaceComment(comment->commentId(), [&](const ForumComment& old) {
        return comment->copyWith({.myVote = old.myVote(), .reactions = old.reactions()});
    });
}

void ForumPostNotifier::onCommentDelete(const ForumCommentDeleteEvent& e)
{
    if (e.postId != postId_)
        return;
    // The comment keeps its place in the list, and the post's comment count is left alone.
    // deleteComment applies the same patch, so the echo of the user's own delete changes nothing
    // further.
    replaceComment(e.commentId, [](const ForumComment& c) { return c.copyWith({.content = QString(), .isDeleted = true}); });
}

void ForumPostNotifier::onPostUpdate(const ForumPostUpdateEvent& e)
{
    if (e.postId().value_or(QString()) != postId_ || !state().post)
        return;
    // If the patch throws, setPost is not reached, and the post stays as it was instead of half
    // updated.
    try {
        setPost(forum::patchPost(*state().post, e.data, forum::PostUpdateScope::Thread));
    } catch (const std::exception& error) {
        logForumParseFailure("ForumPostNotifier._onPostUpdate", QString::fromUtf8(error.what()));
    }
}

} // namespace ch
