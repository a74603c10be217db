/*
 * Keeps the thread list of one channel: it fetches pages by cursor and applies gateway events to
 * the loaded threads in between. Each change edits a copy of the state and publishes it with
 * setState. isLoading lets one request run at a time, and loadGeneration_ numbers the loads
 * started by loadPosts(), so an answer that a newer load has outdated is dropped. A filter change
 * clears isLoading first to get its reload past that guard.
 */
#include "features/forum/ForumNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/utils/Overloaded.h"
#include "features/forum/ForumGateway.h"
#include "features/forum/ForumLog.h"
#include "features/forum/ForumRules.h"

#include <QJsonArray>

namespace ch {

// The first load waits for a microtask, so it changes the state only after the constructor has
// returned. The notifier may be gone by then, hence the token.
ForumNotifier::ForumNotifier(Ref& ref, ForumKey key) : Notifier(ForumState{}), ref_(ref), key_(std::move(key))
{
    forum::followSelectedGateway(ref, this, events_);
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            startGuarded(loadPosts());
    });
}

std::unique_ptr<ForumApi> ForumNotifier::api() const
{
    return ref_.read(apiClientProvider)->forum();
}

// A refresh empties the list and asks for the first page. Otherwise the threads stay and the
// stored cursor is sent, which is none on the first load.
QCoro::Task<void> ForumNotifier::loadPosts(bool refresh)
{
    if (isDisposed() || state().isLoading)
        co_return;
    const AliveToken alive = aliveToken();
    // Outdates every request still under way, a next page included.
    const int generation = ++loadGeneration_;
    ForumState s = state();
    s.isLoading = true;
    if (refresh) {
        s.posts.clear();
        s.nextCursor.reset();
    }
    setState(s);
    ForumPostFilter filter;
    filter.cursor = refresh ? std::nullopt : s.nextCursor;
    if (s.tagId)
        filter.tag = QStringList{*s.tagId};
    filter.status = s.statusFilter;
    filter.priority = s.priorityFilter;
    // A copy in the coroutine's frame, as the notifier and its key_ may be destroyed while the
    // request runs.
    const QString channelId = key_.channelId;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumPostPage page = co_await forum->listPosts(channelId, filter);
        // The token is tested first: when the notifier is gone, loadGeneration_ may not be read.
        if (!alive || generation != loadGeneration_)
            co_return;
        // The state is read again because filters or gateway events may have changed it during the
        // wait; s is from before the request.
        ForumState next = state();
        next.posts = forum::appendUnlisted(refresh ? QList<ForumPost>() : next.posts, page.posts);
        next.isLoading = false;
        next.hasMore = page.nextCursor.has_value();
        if (page.nextCursor)
            next.nextCursor = page.nextCursor;
        setState(std::move(next));
    } catch (...) {
        logForumFailure("ForumNotifier.loadPosts", std::current_exception());
        // An outdated load must leave isLoading alone, since the flag now belongs to the newer
        // one. The current load must clear it, or no later load would start.
        if (alive && generation == loadGeneration_)
            updateState([](ForumState s) {
                s.isLoading = false;
                return s;
            });
    }
}

// Remembers the generation without raising it: a filter change during the wait starts a new list,
// and this page of the old one is then dropped. Nothing is sent unless the last page came with a
// cursor.
QCoro::Task<void> ForumNotifier::loadMore()
{
    const ForumState& now = state();
    if (isDisposed() || now.isLoading || !now.hasMore || !now.nextCursor)
        co_return;
    const AliveToken alive = aliveToken();
    const int generation = loadGeneration_;
    ForumState s = now;
    s.isLoading = true;
    setState(s);
    ForumPostFilter filter;
    filter.cursor = s.nextCursor;
    if (s.tagId)
        filter.tag = QStringList{*s.tagId};
    filter.status = s.statusFilter;
    filter.priority = s.priorityFilter;
    const QString channelId = key_.channelId;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumPostPage page = co_await forum->listPosts(channelId, filter);
        if (!alive || generation != loadGeneration_)
            co_return;
        ForumState next = state();
        next.posts = forum::appendUnlisted(next.posts, page.posts);
        next.isLoading = false;
        // The presence of a cursor decides this. After a last page without one, the used cursor
        // stays in the state, and hasMore being false keeps it from being sent again.
        next.hasMore = page.nextCursor.has_value();
        if (page.nextCursor)
            next.nextCursor = page.nextCursor;
        setState(std::move(next));
    } catch (...) {
        logForumFailure("ForumNotifier.loadMore", std::current_exception());
        if (alive && generation == loadGeneration_)
            updateState([](ForumState s) {
                s.isLoading = false;
                return s;
            });
    }
}

void ForumNotifier::setTagFilter(std::optional<QString> tagId)
{
    if (tagId == state().tagId)
        return;
    // Starting from an empty state drops the threads, the cursor and isLoading in one step; only
    // the two board filters are carried over.
    ForumState s;
    s.tagId = std::move(tagId);
    s.statusFilter = state().statusFilter;
    s.priorityFilter = state().priorityFilter;
    setState(std::move(s));
    startGuarded(loadPosts(true));
}

void ForumNotifier::setStatusFilter(std::optional<QString> status)
{
    reloadWithBoardFilter(&ForumState::statusFilter, std::move(status));
}

void ForumNotifier::setPriorityFilter(std::optional<QString> priority)
{
    reloadWithBoardFilter(&ForumState::priorityFilter, std::move(priority));
}

// The member pointer selects which of the two board filters is set. Unlike setTagFilter, this
// reloads even when the value is unchanged.
void ForumNotifier::reloadWithBoardFilter(std::optional<QString> ForumState::*filter, std::optional<QString> value)
{
    ForumState s = state();
    s.*filter = std::move(value);
    s.nextCursor.reset();
    // Without this, loadPosts() would return at once while an earlier request is running, and the
    // list would keep the threads of the old filter.
    s.isLoading = false;
    setState(std::move(s));
    startGuarded(loadPosts(true));
}

void ForumNotifier::applyReorder(const std::optional<QString>& categoryId, const QStringList& order)
{
    if (order.isEmpty())
        return;
    ForumState s = state();
    // The qualified name is needed: it calls the free function in ch::forum and not this method
    // again.
    s.posts = forum::applyReorder(s.posts, categoryId, order);
    setState(std::move(s));
}

void ForumNotifier::onPostRead(const QString& postId)
{
    ForumState s = state();
    // Clears the unread flag and the unread count together; the total comment count stays.
    for (ForumPost& p : s.posts)
        if (p.postId() == postId)
            p = p.copyWith({.unread = false, .unreadCommentCount = 0});
    setState(std::move(s));
}

bool ForumNotifier::matches(const ForumPost& post) const
{
    return forum::matchesFilters(post, state().tagId, state().statusFilter, state().priorityFilter);
}

void ForumNotifier::handleEvent(const GatewayEvent& event)
{
    if (isDisposed())
        return;
    // The generic lambda takes every other event type, so the visit compiles for the whole variant
    // and those events change nothing.
    std::visit(Overloaded{
                   [this](const ForumPostCreateEvent& e) { onPostCreate(e); },
                   [this](const ForumPostUpdateEvent& e) { onPostUpdate(e); },
                   [this](const ForumPostDeleteEvent& e) { onPostDelete(e); },
                   [this](const ForumCommentCreateEvent& e) { onCommentCreate(e); },
                   [](const auto&) {},
               },
               event);
}

void ForumNotifier::reloadSoon()
{
    startGuarded(loadPosts(true));
}

void ForumNotifier::onPostCreate(const ForumPostCreateEvent& e)
{
    if (e.channelId().value_or(QString()) != key_.channelId)
        return;
    std::optional<ForumPost> post;
    try {
        // A thread that cannot be read cannot be added either, so the list is fetched anew in its
        // place.
        post = ForumPost::fromJson(e.data);
    } catch (const std::exception& error) {
        logForumParseFailure("ForumNotifier._onPostCreate", QString::fromUtf8(error.what()), true);
        reloadSoon();
        return;
    }
    // A filtered list takes only the threads its filters let through, as its pages do.
    if (!matches(*post))
        return;
    // The thread may already be listed, from a page that was loaded before its event came in; it
    // is then left where it is.
    for (const ForumPost& p : state().posts)
        if (p.postId() == post->postId())
            return;
    ForumState s = state();
    s.posts.prepend(*post);
    setState(std::move(s));
}

void ForumNotifier::onPostUpdate(const ForumPostUpdateEvent& e)
{
    if (e.channelId().value_or(QString()) != key_.channelId)
        return;
    const QJsonObject& data = e.data;
    // The event has two forms. With action "reorder", category_id "c1" and order ["p2", 7, "p1"]
    // it moves threads, here by the order p2, p1, as entries that are not strings are skipped. Any
    // other action patches the one thread named by the post id.
    if (data.value(QLatin1String("action")).toString() == QLatin1String("reorder")) {
        const QJsonValue category = data.value(QLatin1String("category_id"));
        QStringList order;
        for (const QJsonValue& id : data.value(QLatin1String("order")).toArray())
            if (id.isString())
                order.append(id.toString());
        applyReorder(category.isString() && !category.toString().isEmpty() ? std::optional(category.toString()) : std::nullopt,
                     order);
        return;
    }
    const QString postId = e.postId().value_or(QString());
    if (postId.isEmpty())
        return;
    // Refers to the live state, so it is used only up to setState, after which the method returns.
    // The patch goes into the copy s: if it throws, the copy is discarded and the listed thread
    // stays as it was.
    const QList<ForumPost>& posts = state().posts;
    for (qsizetype i = 0; i < posts.size(); ++i) {
        if (posts[i].postId() != postId)
            continue;
        ForumState s = state();
        try {
            s.posts[i] = forum::patchPost(posts[i], data, forum::PostUpdateScope::List);
        } catch (const std::exception& error) {
            logForumParseFailure("ForumNotifier._onPostUpdate", QString::fromUtf8(error.what()));
            return;
        }
        // A thread that no longer passes the filters leaves the filtered list.
        if (!matches(s.posts[i]))
            s.posts.removeAt(i);
        setState(std::move(s));
        return;
    }
}

void ForumNotifier::onPostDelete(const ForumPostDeleteEvent& e)
{
    if (e.channelId != key_.channelId)
        return;
    ForumState s = state();
    // Publishes only when something was removed, so deleting a thread that is not loaded wakes no
    // listener.
    if (s.posts.removeIf([&](const ForumPost& p) { return p.postId() == e.postId; }) > 0)
        setState(std::move(s));
}

void ForumNotifier::onCommentCreate(const ForumCommentCreateEvent& e)
{
    if (e.channelId().value_or(QString()) != key_.channelId)
        return;
    const QString postId = e.postId().value_or(QString());
    // The user's own comment is not news to the user.
    const bool mine = e.textOf("author_id") == ref_.read(currentUserIdProvider);
    ForumState s = state();
    for (ForumPost& p : s.posts) {
        if (p.postId() != postId)
            continue;
        // With 4 comments and 1 unread, a comment by someone else gives 5 and 2, the user's own
        // gives 5 and 1.
        p = p.copyWith({.commentCount = p.commentCount() + 1,
                        .unreadCommentCount = p.unreadCommentCount() + (mine ? 0 : 1)});
        setState(std::move(s));
        return;
    }
}

} // namespace ch
