// Forum and board channels of a community server: threads, comments, votes, reactions,
// self-assignment, categories and tags.

#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/ForumData.h"
#include "devservice/world/GatewayFanout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace ch::devservice {
namespace {

using serverroutes::BodyReader;
using serverroutes::idList;

// Serves threads and their comments from the lists in ForumData, on channels of type "forum" or
// "board". Handlers begin by resolving the id in their path: forumChannel finds the channel on
// this listener's server, postOf builds on it, and commentOf builds on postOf, so a comment is
// reachable only when its thread and channel are. Bodies are read through BodyReader, which
// gathers errors by field, and a handler returns them before it writes anything. Changes that
// others should see are then published to the channel. The scopes hold pointers into the ForumData
// lists, so ids needed after a removal are copied first.
constexpr int pageSize = 25;
// The statuses an update may set. An empty text is not among them, so a status can be changed but
// not cleared.
const QSet<QString> boardStatuses{QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("resolved"),
                                  QStringLiteral("closed"), QStringLiteral("wontfix")};
// Checked both when a thread is created and when it is updated.
const QSet<QString> boardPriorities{QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high"),
                                    QStringLiteral("critical")};

ForumData& forum(RequestContext& c)
{
    return c.world().part<ForumData>();
}

// Converts to UTC first, so the times in the answers share one zone and carry milliseconds.
QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// For texts where empty stands for "not set": clients get null, never an empty string.
QJsonValue textOrNull(const QString& s)
{
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

// Null for an absent value. Unlike textOrNull, an empty text that is present stays an empty text.
template <class T>
QJsonValue optionalOrNull(const std::optional<T>& v)
{
    if (!v)
        return QJsonValue::Null;
    // A date has no direct JSON form and goes through iso. The choice is made at compile time, so
    // the other branch is not compiled for dates.
    if constexpr (std::is_same_v<T, QDateTime>)
        return iso(*v);
    else
        return *v;
}

// Both types share these routes. They differ when a thread is created, where a board fills in a
// status and a priority.
bool isForum(const Channel& channel)
{
    return channel.type == QLatin1String("forum") || channel.type == QLatin1String("board");
}

// Gives a plain yes or no, for rules where being the author can be enough. requireManagePosts is
// the form that yields a ready refusal.
bool moderates(RequestContext& c, const CommunityServer& server)
{
    return serverroutes::data(c).can(server, c.userId, perm::managePosts);
}

// Tallies of one post or comment as the caller sees them.
struct Tally {
    int up = 0;
    int down = 0;
};

// Anything not above zero counts as a downvote, so a stored 0 would be counted wrongly. vote keeps
// that from happening by removing the entry for 0. Votes of 1, 1 and -1 give 2 up and 1 down.
Tally tally(const ForumFeedback& f)
{
    Tally t;
    for (int v : f.votes)
        (v > 0 ? t.up : t.down)++;
    return t;
}

// Lists each emoji with its number of users and whether the viewer is one of them.
QJsonArray reactionsJson(const ForumFeedback& f, const QString& viewer)
{
    QJsonArray out;
    for (auto it = f.reactions.cbegin(); it != f.reactions.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        out.append(QJsonObject{{QStringLiteral("emoji"), it.key()},
                               {QStringLiteral("emoji_id"), textOrNull(f.reactionEmojiIds.value(it.key()))},
                               {QStringLiteral("count"), int(it.value().size())},
                               {QStringLiteral("me"), it.value().contains(viewer)}});
    }
    return out;
}

// Adds the vote and reaction fields that threads and comments have in common, as the viewer sees
// them.
void putFeedback(QJsonObject& o, const ForumFeedback& f, const QString& viewer)
{
    const Tally t = tally(f);
    o.insert(QStringLiteral("upvotes"), t.up);
    o.insert(QStringLiteral("downvotes"), t.down);
    o.insert(QStringLiteral("score"), t.up - t.down);
    // A viewer who has not voted has no entry, and the default value 0 then means "no vote".
    o.insert(QStringLiteral("my_vote"), f.votes.value(viewer));
    o.insert(QStringLiteral("reactions"), reactionsJson(f, viewer));
}

QJsonArray attachmentsJson(const QStringList&)
{
    // Attachments are stored by the attachment area; the forum lists none of its own here.
    return {};
}

// Keeps the stored order, which is oldest first because createComment appends. The unread count
// and markRead depend on that. The pointers are good only until the comment list changes.
QList<const ForumCommentData*> commentsOf(RequestContext& c, const QString& postId)
{
    QList<const ForumCommentData*> out;
    for (const ForumCommentData& comment : forum(c).comments())
        if (comment.postId == postId)
            out.append(&comment);
    return out;
}

// Builds the thread as the caller sees it, so the unread fields and the caller's vote depend on
// who asks.
QJsonObject postJson(RequestContext& c, const ForumPostData& p)
{
    QJsonArray tags;
    for (const ForumTagData& tag : forum(c).tags()) {
        // Tag ids are resolved against the tags of the thread's own channel. An id that matches
        // none of them stays on the thread but does not appear in the answer.
        if (tag.channelId == p.channelId && p.tagIds.contains(tag.tagId))
            tags.append(QJsonObject{{QStringLiteral("tag_id"), tag.tagId},
                                    {QStringLiteral("channel_id"), tag.channelId},
                                    {QStringLiteral("name"), tag.name},
                                    {QStringLiteral("color"), optionalOrNull(tag.color)},
                                    {QStringLiteral("emoji"), optionalOrNull(tag.emoji)},
                                    {QStringLiteral("position"), tag.position}});
    }
    const QList<const ForumCommentData*> comments = commentsOf(c, p.postId);
    const QString lastRead = p.lastReadCommentId.value(c.userId);
    qsizetype unreadFrom = 0;
    // Finds the position just after the last comment read. With 5 comments and the third one
    // marked, unreadFrom is 3 and 2 comments are unread.
    for (qsizetype i = 0; i < comments.size(); ++i)
        if (comments[i]->commentId == lastRead)
            unreadFrom = i + 1;
    // Having an entry at all means the thread was opened, even if the stored id is empty because
    // there were no comments then. That is why this asks contains and does not test lastRead.
    const bool read = p.lastReadCommentId.contains(c.userId);
    const int unreadCount = read ? int(comments.size() - unreadFrom) : int(comments.size());
    QJsonObject o{
        {QStringLiteral("post_id"), p.postId},
        {QStringLiteral("channel_id"), p.channelId},
        {QStringLiteral("author_id"), p.authorId},
        {QStringLiteral("title"), p.title},
        {QStringLiteral("body"), p.body},
        {QStringLiteral("body_preview"), p.body.left(200)},
        {QStringLiteral("pinned"), p.pinned},
        {QStringLiteral("locked"), p.locked},
        {QStringLiteral("comment_count"), int(comments.size())},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("status"), textOrNull(p.status)},
        {QStringLiteral("priority"), textOrNull(p.priority)},
        {QStringLiteral("assignee_id"), textOrNull(p.assigneeId)},
        {QStringLiteral("assignee_role_id"), textOrNull(p.assigneeRoleId)},
        {QStringLiteral("category_id"), textOrNull(p.categoryId)},
        {QStringLiteral("manual_position"), QJsonValue::Null},
        {QStringLiteral("last_activity_at"), iso(p.lastActivityAt)},
        {QStringLiteral("created_at"), iso(p.createdAt)},
        {QStringLiteral("edited_at"), optionalOrNull(p.editedAt)},
        {QStringLiteral("last_read_comment_id"), textOrNull(lastRead)},
        {QStringLiteral("unread"), !read || unreadCount > 0},
        {QStringLiteral("unread_comment_count"), unreadCount},
        {QStringLiteral("attachments"), attachmentsJson(p.attachmentIds)},
        {QStringLiteral("mentions"), QJsonArray()},
    };
    putFeedback(o, p.feedback, c.userId);
    return o;
}

// Comments form a flat list here: the parent is always null. Removed comments leave the store
// altogether, so is_deleted is always false.
QJsonObject commentJson(RequestContext& c, const ForumCommentData& m)
{
    QJsonObject o{
        {QStringLiteral("comment_id"), m.commentId},
        {QStringLiteral("post_id"), m.postId},
        {QStringLiteral("channel_id"), m.channelId},
        {QStringLiteral("author_id"), m.authorId},
        {QStringLiteral("content"), m.content},
        {QStringLiteral("parent_comment_id"), QJsonValue::Null},
        {QStringLiteral("created_at"), iso(m.createdAt)},
        {QStringLiteral("edited_at"), optionalOrNull(m.editedAt)},
        {QStringLiteral("is_deleted"), false},
        {QStringLiteral("attachments"), attachmentsJson(m.attachmentIds)},
        {QStringLiteral("mentions"), QJsonArray()},
    };
    putFeedback(o, m.feedback, c.userId);
    return o;
}

QJsonObject categoryJson(const ForumCategoryData& k)
{
    return QJsonObject{{QStringLiteral("category_id"), k.categoryId}, {QStringLiteral("channel_id"), k.channelId},
                       {QStringLiteral("name"), k.name},           {QStringLiteral("emoji"), optionalOrNull(k.emoji)},
                       {QStringLiteral("color"), optionalOrNull(k.color)}, {QStringLiteral("position"), k.position}};
}

// Builds the text and the code from one word: "Post" gives "Post not found" and "post_not_found".
Reply notFound(const char* what)
{
    return Reply::notFound(QLatin1String(what) + QStringLiteral(" not found"),
                           QLatin1String(what).toString().toLower() + QStringLiteral("_not_found"));
}

// The forum channel of the path on this listener's server, for a member.
struct ChannelScope {
    CommunityServer* server = nullptr;
    Channel* channel = nullptr;
    // Holds a value exactly when both pointers are null.
    std::optional<Reply> error;
};

// A channel that does not exist on this server and one that is not a forum or board get the same
// 404.
ChannelScope forumChannel(RequestContext& c, const QString& channelId)
{
    // The result is either the server or a finished reply, which is passed on unchanged.
    auto found = serverroutes::listenerServer(c);
    if (const Reply* error = std::get_if<Reply>(&found))
        return {nullptr, nullptr, *error};
    CommunityServer* server = std::get<CommunityServer*>(found);
    Channel* channel = serverroutes::channelOf(*server, channelId);
    if (!channel || !isForum(*channel))
        return {nullptr, nullptr, notFound("Channel")};
    return {server, channel, std::nullopt};
}

// The post of the path, when its channel belongs to this listener's server.
struct PostScope {
    CommunityServer* server = nullptr;
    ForumPostData* post = nullptr;
    // When set, server and post are null; test it first.
    std::optional<Reply> error;
};

// Goes through the channel check as well, so knowing a thread id is not enough to reach a thread
// whose channel is not on this server.
PostScope postOf(RequestContext& c, const QString& postId)
{
    ForumPostData* post = forum(c).post(postId);
    if (!post)
        return {nullptr, nullptr, notFound("Post")};
    const ChannelScope scope = forumChannel(c, post->channelId);
    // A 404 about the channel is reworded, since the caller asked for a thread. Other refusals
    // keep their own status and text.
    if (scope.error)
        return {nullptr, nullptr, scope.error->status == 404 ? notFound("Post") : *scope.error};
    return {scope.server, post, std::nullopt};
}

// A comment together with its thread and server, which handlers need for the lock and moderator
// checks.
struct CommentScope {
    CommunityServer* server = nullptr;
    ForumPostData* post = nullptr;
    ForumCommentData* comment = nullptr;
    std::optional<Reply> error;
};

// Adds one more step to postOf and rewords a 404 in the same way, so the answer speaks of the
// comment that was asked for.
CommentScope commentOf(RequestContext& c, const QString& commentId)
{
    ForumCommentData* comment = forum(c).comment(commentId);
    if (!comment)
        return {nullptr, nullptr, nullptr, notFound("Comment")};
    const PostScope scope = postOf(c, comment->postId);
    if (scope.error)
        return {nullptr, nullptr, nullptr, scope.error->status == 404 ? notFound("Comment") : *scope.error};
    return {scope.server, scope.post, comment, std::nullopt};
}

// The "add_attachment_ids" and "remove_attachment_ids" of an edit body.
void changeAttachments(QStringList& attachmentIds, const QJsonObject& json)
{
    // Additions are made first, so an id sent in both lists ends up removed. A value that idList
    // cannot read is skipped.
    if (const auto add = idList(json.value(QStringLiteral("add_attachment_ids"))))
        attachmentIds += *add;
    if (const auto remove = idList(json.value(QStringLiteral("remove_attachment_ids"))))
        for (const QString& id : *remove)
            attachmentIds.removeAll(id);
}

// Used by both paged lists when offsetCursor yields no position.
Reply badCursor()
{
    return Reply::validation({{QStringLiteral("cursor"), QStringLiteral("Not a cursor of this list")}});
}

// ---- threads

Reply listPosts(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    // The tag parameter may be repeated, which is why all of its values are read.
    const QStringList tags = c.query.allQueryItemValues(QStringLiteral("tag"), QUrl::FullyDecoded);
    const QString status = c.queryValue(QStringLiteral("status"));
    const QString priority = c.queryValue(QStringLiteral("priority"));
    QList<const ForumPostData*> matching;
    for (const ForumPostData& p : forum(c).posts()) {
        if (p.channelId != scope.channel->channelId)
            continue;
        // One shared tag is enough, while status and priority must match as well. With tags a and
        // b and a status given, a thread needs that status and a or b.
        if (!tags.isEmpty() && std::none_of(tags.begin(), tags.end(), [&](const QString& t) { return p.tagIds.contains(t); }))
            continue;
        if ((!status.isEmpty() && p.status != status) || (!priority.isEmpty() && p.priority != priority))
            continue;
        matching.append(&p);
    }
    // Pinned threads come first, and within each group the most recently active one leads. The
    // sort is stable, so equal times keep their stored order and pages do not shuffle them.
    std::stable_sort(matching.begin(), matching.end(), [](const ForumPostData* a, const ForumPostData* b) {
        if (a->pinned != b->pinned)
            return a->pinned;
        return a->lastActivityAt > b->lastActivityAt;
    });
    const std::optional<int> start = serverroutes::offsetCursor(c);
    if (!start)
        return badCursor();
    // Pages hold 25 threads. The start is a position in the filtered and sorted list, so a cursor
    // only makes sense together with the same filters.
    return serverroutes::offsetPage(QStringLiteral("posts"), matching, *start, pageSize,
                                    [&c](const ForumPostData* p) { return postJson(c, *p); });
}

// Finds the text in title or body, ignoring case. All matches come at once in stored order, so
// next_cursor is always null.
Reply searchPosts(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    const QString q = c.queryValue(QStringLiteral("q")).trimmed();
    QJsonArray found;
    // An empty or blank query finds nothing rather than everything.
    if (!q.isEmpty()) {
        for (const ForumPostData& p : forum(c).posts())
            if (p.channelId == scope.channel->channelId
                && (p.title.contains(q, Qt::CaseInsensitive) || p.body.contains(q, Qt::CaseInsensitive)))
                found.append(postJson(c, p));
    }
    return Reply::json(QJsonObject{{QStringLiteral("posts"), found}, {QStringLiteral("next_cursor"), QJsonValue::Null}});
}

// Opens a thread. Field errors are gathered and returned together, and only then is a record
// built.
Reply createPost(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    BodyReader body{c.jsonObject(), {}};
    const auto title = body.text("title", false);
    const auto text = body.text("body");
    const auto priority = body.text("priority");
    const auto category = body.text("category_id");
    // A missing tag_ids counts as an empty list. One that is present but unreadable gives no value
    // and is reported below.
    const auto tags = body.has("tag_ids") ? idList(c.jsonObject().value(QStringLiteral("tag_ids"))) : QStringList();
    // The reader may already have recorded why the title is unusable; "Required" is added only
    // when it has not.
    if (!title && !body.errors.contains(QStringLiteral("title")))
        body.errors.insert(QStringLiteral("title"), QStringLiteral("Required"));
    // Length is counted in UTF-16 units, before trimming, so surrounding spaces count and many
    // emoji take two.
    if (title && title->size() > 200)
        body.errors.insert(QStringLiteral("title"), QStringLiteral("At most 200 characters"));
    if (!tags)
        body.errors.insert(QStringLiteral("tag_ids"), QStringLiteral("Must be a list of tag ids"));
    if (priority && !boardPriorities.contains(*priority))
        body.errors.insert(QStringLiteral("priority"), QStringLiteral("Unknown priority"));
    // The category must belong to this channel; one from another channel is unknown here.
    if (category && !forum(c).category(scope.channel->channelId, *category))
        body.errors.insert(QStringLiteral("category_id"), QStringLiteral("Unknown category"));
    // Past this point title and tags are known to hold values, which the lines below rely on.
    if (const auto failed = body.failure())
        return *failed;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ForumPostData post;
    post.postId = World::newId();
    post.channelId = scope.channel->channelId;
    post.authorId = c.userId;
    post.title = title->trimmed();
    post.body = text.value_or(QString());
    post.tagIds = *tags;
    post.attachmentIds = idList(c.jsonObject().value(QStringLiteral("attachment_ids"))).value_or(QStringList());
    post.priority = priority.value_or(QString());
    post.categoryId = category.value_or(QString());
    // Board threads start as open with medium priority unless the body gave a priority. Threads of
    // a plain forum keep an empty status, sent as null.
    if (scope.channel->type == QLatin1String("board")) {
        post.status = QStringLiteral("open");
        if (post.priority.isEmpty())
            post.priority = QStringLiteral("medium");
    }
    post.createdAt = now;
    // A new thread counts as active at its creation, so it sorts ahead of threads that were quiet
    // for longer.
    post.lastActivityAt = now;
    forum(c).posts().append(post);
    const QJsonObject json = postJson(c, forum(c).posts().last());
    publishChannelEvent(c, post.channelId, QStringLiteral("FORUM_POST_CREATE"), json);
    return Reply::json(json, 201);
}

Reply getPost(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    return Reply::json(postJson(c, *scope.post));
}

// "" clears a reference; a text sets it.
std::optional<QString> reference(BodyReader& body, const char* key)
{
    return body.text(key);
}

// Changes the fields that are present and leaves the others alone. All checks come before the
// first write, so a refused request alters nothing.
Reply updatePost(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    ForumPostData& post = *scope.post;
    const bool moderator = moderates(c, *scope.server);
    const bool author = post.authorId == c.userId;
    if (!author && !moderator)
        return Reply::forbidden(QStringLiteral("Only the author or a moderator may edit this thread"));
    // A lock binds the author too. A moderator passes, and so can also unlock the thread.
    if (post.locked && !moderator)
        return Reply::forbidden(QStringLiteral("This thread is locked"), QStringLiteral("thread_locked"));
    const QJsonObject json = c.jsonObject();
    BodyReader body{json, {}};
    const auto title = body.text("title", false);
    const auto text = body.text("body");
    const auto pinned = body.boolean("pinned");
    const auto locked = body.boolean("locked");
    const auto status = body.text("status");
    const auto priority = body.text("priority");
    const auto category = reference(body, "category_id");
    const auto assignee = reference(body, "assignee_id");
    const auto assigneeRole = reference(body, "assignee_role_id");
    // Unlike in createPost, a missing list stays "no value", so the thread's tags are kept rather
    // than emptied.
    const auto tags = body.has("tag_ids") ? idList(json.value(QStringLiteral("tag_ids"))) : std::optional<QStringList>();
    if (body.has("tag_ids") && !tags)
        body.errors.insert(QStringLiteral("tag_ids"), QStringLiteral("Must be a list of tag ids"));
    if (status && !boardStatuses.contains(*status))
        body.errors.insert(QStringLiteral("status"), QStringLiteral("Unknown status"));
    if (priority && !boardPriorities.contains(*priority))
        body.errors.insert(QStringLiteral("priority"), QStringLiteral("Unknown priority"));
    // An empty text is let through, because it clears the category. The assignee check below works
    // the same way.
    if (category && !category->isEmpty() && !forum(c).category(post.channelId, *category))
        body.errors.insert(QStringLiteral("category_id"), QStringLiteral("Unknown category"));
    if (assignee && !assignee->isEmpty() && !serverroutes::data(c).isMember(*scope.server, *assignee))
        body.errors.insert(QStringLiteral("assignee_id"), QStringLiteral("Not a member of this server"));
    if (const auto failed = body.failure())
        return *failed;
    // An author may edit their own thread but may not pin or lock it. One such field refuses the
    // whole request, including the parts that would have been allowed.
    if ((pinned || locked) && !moderator)
        return Reply::forbidden(QStringLiteral("Only moderators pin or lock threads"));
    if (title)
        post.title = title->trimmed();
    if (text)
        post.body = *text;
    if (tags)
        post.tagIds = *tags;
    if (pinned)
        post.pinned = *pinned;
    if (locked)
        post.locked = *locked;
    if (status)
        post.status = *status;
    if (priority)
        post.priority = *priority;
    if (category)
        post.categoryId = *category;
    if (assignee)
        post.assigneeId = *assignee;
    if (assigneeRole)
        post.assigneeRoleId = *assigneeRole;
    changeAttachments(post.attachmentIds, json);
    // Only a new title or body marks the thread as edited. Pinning, assigning or changing tags
    // does not.
    if (title || text)
        post.editedAt = QDateTime::currentDateTimeUtc();
    const QJsonObject out = postJson(c, post);
    publishChannelEvent(c, post.channelId, QStringLiteral("FORUM_POST_UPDATE"), out);
    return Reply::json(out);
}

// Also works on a locked thread, for its author as well as for moderators.
Reply deletePost(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    if (scope.post->authorId != c.userId && !moderates(c, *scope.server))
        return Reply::forbidden(QStringLiteral("Only the author or a moderator may delete this thread"));
    // Both ids are copied because scope.post points into the list the thread is about to be
    // removed from.
    const QString postId = scope.post->postId;
    const QString channelId = scope.post->channelId;
    // The comments go along with the thread; left behind, they could no longer be reached, since
    // commentOf needs the thread.
    forum(c).comments().removeIf([&](const ForumCommentData& m) { return m.postId == postId; });
    forum(c).posts().removeIf([&](const ForumPostData& p) { return p.postId == postId; });
    publishChannelEvent(c, channelId, QStringLiteral("FORUM_POST_DELETE"),
                        QJsonObject{{QStringLiteral("post_id"), postId}, {QStringLiteral("channel_id"), channelId}});
    return Reply::empty(204);
}

// Moves the caller's read position to the comment given, or to the newest one when the body names
// none. It concerns the caller alone, so no event is published.
Reply markRead(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    const QJsonValue last = c.jsonObject().value(QStringLiteral("last_read_comment_id"));
    QString lastId;
    if (last.isString()) {
        const ForumCommentData* comment = forum(c).comment(last.toString());
        // A comment of another thread would never be found by postJson when it works out the
        // unread count.
        if (!comment || comment->postId != scope.post->postId)
            return Reply::validation({{QStringLiteral("last_read_comment_id"), QStringLiteral("Not a comment of this thread")}});
        lastId = comment->commentId;
    } else {
        const QList<const ForumCommentData*> comments = commentsOf(c, scope.post->postId);
        if (!comments.isEmpty())
            lastId = comments.last()->commentId;
    }
    // Stored even when the thread has no comments and the id is empty. The entry itself is what
    // makes postJson treat the thread as opened.
    scope.post->lastReadCommentId.insert(c.userId, lastId);
    return Reply::empty(204);
}

// Works as a switch: the current assignee is cleared by calling it, and anyone else takes the
// thread over from whoever had it.
Reply selfAssign(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    ForumPostData& post = *scope.post;
    post.assigneeId = post.assigneeId == c.userId ? QString() : c.userId;
    publishChannelEvent(c, post.channelId, QStringLiteral("FORUM_POST_UPDATE"), postJson(c, post));
    return Reply::json(QJsonObject{{QStringLiteral("assignee_id"), textOrNull(post.assigneeId)}});
}

// ---- comments

Reply listComments(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    const QList<const ForumCommentData*> comments = commentsOf(c, scope.post->postId);
    const std::optional<int> start = serverroutes::offsetCursor(c);
    if (!start)
        return badCursor();
    return serverroutes::offsetPage(QStringLiteral("comments"), comments, *start, pageSize,
                                    [&c](const ForumCommentData* m) { return commentJson(c, *m); });
}

// Adds a comment and marks the thread as active.
Reply createComment(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    // A lock stops new comments from everyone except moderators.
    if (scope.post->locked && !moderates(c, *scope.server))
        return Reply::forbidden(QStringLiteral("This thread is locked"), QStringLiteral("thread_locked"));
    BodyReader body{c.jsonObject(), {}};
    const auto content = body.text("content", false);
    if (!content && !body.errors.contains(QStringLiteral("content")))
        body.errors.insert(QStringLiteral("content"), QStringLiteral("Required"));
    // The limit is counted in UTF-16 units: 4000 pass, 4001 do not.
    if (content && content->size() > 4000)
        body.errors.insert(QStringLiteral("content"), QStringLiteral("At most 4000 characters"));
    if (const auto failed = body.failure())
        return *failed;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ForumCommentData comment;
    comment.commentId = World::newId();
    comment.postId = scope.post->postId;
    comment.channelId = scope.post->channelId;
    comment.authorId = c.userId;
    comment.content = *content;
    comment.attachmentIds = idList(c.jsonObject().value(QStringLiteral("attachment_ids"))).value_or(QStringList());
    comment.createdAt = now;
    // Moves the thread up in listPosts, which sorts by this time. The comment gets the same
    // timestamp.
    scope.post->lastActivityAt = now;
    forum(c).comments().append(comment);
    const QJsonObject json = commentJson(c, comment);
    publishChannelEvent(c, comment.channelId, QStringLiteral("FORUM_COMMENT_CREATE"), json);
    return Reply::json(json, 201);
}

// Narrower than deletion: a moderator may remove another person's comment but not reword it.
Reply updateComment(RequestContext& c)
{
    const CommentScope scope = commentOf(c, c.param(QStringLiteral("commentId")));
    if (scope.error)
        return *scope.error;
    if (scope.comment->authorId != c.userId)
        return Reply::forbidden(QStringLiteral("Only the author may edit this comment"));
    // An author without moderator rights cannot change their comment once the thread is locked.
    if (scope.post->locked && !moderates(c, *scope.server))
        return Reply::forbidden(QStringLiteral("This thread is locked"), QStringLiteral("thread_locked"));
    const QJsonObject json = c.jsonObject();
    BodyReader body{json, {}};
    const auto content = body.text("content", false);
    // An edit must carry the content, even when it is only meant to change attachments.
    if (!content && !body.errors.contains(QStringLiteral("content")))
        body.errors.insert(QStringLiteral("content"), QStringLiteral("Required"));
    if (const auto failed = body.failure())
        return *failed;
    ForumCommentData& comment = *scope.comment;
    comment.content = *content;
    changeAttachments(comment.attachmentIds, json);
    comment.editedAt = QDateTime::currentDateTimeUtc();
    const QJsonObject out = commentJson(c, comment);
    publishChannelEvent(c, comment.channelId, QStringLiteral("FORUM_COMMENT_UPDATE"), out);
    return Reply::json(out);
}

// Open to the author and to moderators.
Reply deleteComment(RequestContext& c)
{
    const CommentScope scope = commentOf(c, c.param(QStringLiteral("commentId")));
    if (scope.error)
        return *scope.error;
    if (scope.comment->authorId != c.userId && !moderates(c, *scope.server))
        return Reply::forbidden(QStringLiteral("Only the author or a moderator may delete this comment"));
    // Copied before the removal, because scope.comment points into the list that changes and the
    // event needs all three ids.
    const QString commentId = scope.comment->commentId;
    const QString postId = scope.comment->postId;
    const QString channelId = scope.comment->channelId;
    forum(c).comments().removeIf([&](const ForumCommentData& m) { return m.commentId == commentId; });
    publishChannelEvent(c, channelId, QStringLiteral("FORUM_COMMENT_DELETE"),
                        QJsonObject{{QStringLiteral("comment_id"), commentId}, {QStringLiteral("post_id"), postId},
                                    {QStringLiteral("channel_id"), channelId}});
    return Reply::empty(204);
}

// ---- reactions and votes, shared by posts and comments

Reply toggleReaction(RequestContext& c, ForumFeedback& feedback, const QString& channelId, const QJsonObject& target)
{
    const QString emoji = c.param(QStringLiteral("emoji"));
    if (emoji.isEmpty() || emoji.size() > 64)
        return Reply::validation({{QStringLiteral("emoji"), QStringLiteral("Not an emoji")}});
    // Creates an empty entry for an emoji not used before. The caller is then added at once, so no
    // empty entry remains.
    QStringList& users = feedback.reactions[emoji];
    const bool added = !users.contains(c.userId);
    if (added) {
        users.append(c.userId);
        // The id is recorded when a reaction is added with one; taking a reaction back does not
        // read it.
        const QString emojiId = c.queryValue(QStringLiteral("emoji_id"));
        if (!emojiId.isEmpty())
            feedback.reactionEmojiIds.insert(emoji, emojiId);
    } else {
        users.removeAll(c.userId);
    }
    // Read before the clean-up, because users refers to an entry that may be removed just below.
    const int count = int(users.size());
    // The last user leaving drops the emoji and its id, so a later first reaction starts afresh.
    if (users.isEmpty()) {
        feedback.reactions.remove(emoji);
        feedback.reactionEmojiIds.remove(emoji);
    }
    QJsonObject event = target;
    event.insert(QStringLiteral("emoji"), emoji);
    event.insert(QStringLiteral("user_id"), c.userId);
    event.insert(QStringLiteral("count"), count);
    publishChannelEvent(c, channelId, added ? QStringLiteral("FORUM_REACTION_ADD") : QStringLiteral("FORUM_REACTION_REMOVE"),
                        event);
    return Reply::json(QJsonObject{{QStringLiteral("added"), added}, {QStringLiteral("count"), count},
                                   {QStringLiteral("emoji"), emoji}});
}

// Sets the caller's vote rather than adding to it, so repeating a request leaves the totals the
// same.
Reply vote(RequestContext& c, ForumFeedback& feedback, const QString& channelId, const QString& target, const QString& id)
{
    const QJsonValue value = c.jsonObject().value(QStringLiteral("value"));
    // The fallback 2 lies outside the allowed range. A text, a missing value or 0.5 therefore
    // turns into 2 and is refused by the next check.
    const int v = value.toInt(2);
    if (!value.isDouble() || v < -1 || v > 1 || double(v) != value.toDouble())
        return Reply::validation({{QStringLiteral("value"), QStringLiteral("Must be -1, 0 or 1")}});
    // Zero takes the vote back. The entry is removed rather than stored, because tally would count
    // a stored 0 as a downvote.
    if (v == 0)
        feedback.votes.remove(c.userId);
    else
        feedback.votes.insert(c.userId, v);
    const Tally t = tally(feedback);
    // The event carries the new totals and not who voted; my_vote appears only in the caller's own
    // reply.
    publishChannelEvent(c, channelId, QStringLiteral("FORUM_VOTE_UPDATE"),
                        QJsonObject{{QStringLiteral("target"), target}, {QStringLiteral("id"), id},
                                    {QStringLiteral("upvotes"), t.up}, {QStringLiteral("downvotes"), t.down},
                                    {QStringLiteral("score"), t.up - t.down}});
    return Reply::json(QJsonObject{{QStringLiteral("upvotes"), t.up}, {QStringLiteral("downvotes"), t.down},
                                   {QStringLiteral("score"), t.up - t.down}, {QStringLiteral("my_vote"), v}});
}

// The event names just the thread, while a reaction to a comment also carries the comment id.
Reply reactToPost(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    return toggleReaction(c, scope.post->feedback, scope.post->channelId,
                          QJsonObject{{QStringLiteral("post_id"), scope.post->postId}});
}

Reply reactToComment(RequestContext& c)
{
    const CommentScope scope = commentOf(c, c.param(QStringLiteral("commentId")));
    if (scope.error)
        return *scope.error;
    return toggleReaction(c, scope.comment->feedback, scope.comment->channelId,
                          QJsonObject{{QStringLiteral("post_id"), scope.comment->postId},
                                      {QStringLiteral("comment_id"), scope.comment->commentId}});
}

// Differs from voteOnComment only in the feedback it changes and the target word in the event.
Reply voteOnPost(RequestContext& c)
{
    const PostScope scope = postOf(c, c.param(QStringLiteral("postId")));
    if (scope.error)
        return *scope.error;
    return vote(c, scope.post->feedback, scope.post->channelId, QStringLiteral("post"), scope.post->postId);
}

Reply voteOnComment(RequestContext& c)
{
    const CommentScope scope = commentOf(c, c.param(QStringLiteral("commentId")));
    if (scope.error)
        return *scope.error;
    return vote(c, scope.comment->feedback, scope.comment->channelId, QStringLiteral("comment"),
                scope.comment->commentId);
}

// ---- categories and tags

Reply listCategories(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    QList<const ForumCategoryData*> found;
    for (const ForumCategoryData& k : forum(c).categories())
        if (k.channelId == scope.channel->channelId)
            found.append(&k);
    std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->position < b->position; });
    QJsonArray out;
    for (const ForumCategoryData* k : found)
        out.append(categoryJson(*k));
    return Reply::json(QJsonObject{{QStringLiteral("categories"), out}});
}

// Creating, changing and deleting share one event name, and action tells them apart. For a
// deletion the category is null, so the id is sent separately as well.
void publishCategory(RequestContext& c, const QString& channelId, const QString& action, const ForumCategoryData* k,
                     const QString& categoryId)
{
    publishChannelEvent(c, channelId, QStringLiteral("FORUM_CATEGORY_UPDATE"),
                        QJsonObject{{QStringLiteral("channel_id"), channelId}, {QStringLiteral("action"), action},
                                    {QStringLiteral("category"), k ? QJsonValue(categoryJson(*k)) : QJsonValue(QJsonValue::Null)},
                                    {QStringLiteral("category_id"), categoryId}});
}

// Returns the refusal when the caller may not manage posts, and no value when they may.
std::optional<Reply> requireManagePosts(RequestContext& c, const CommunityServer& server)
{
    return serverroutes::requirePermission(c, server, perm::managePosts);
}

// The permission is checked before the body, so a caller without it gets no field errors.
Reply createCategory(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    if (const auto denied = requireManagePosts(c, *scope.server))
        return *denied;
    const QJsonObject json = c.jsonObject();
    BodyReader body{json, {}};
    const auto name = body.text("name", false);
    if (!name && !body.errors.contains(QStringLiteral("name")))
        body.errors.insert(QStringLiteral("name"), QStringLiteral("Required"));
    const QJsonValue emoji = json.value(QStringLiteral("emoji"));
    // Null and an absent key both mean "no emoji"; any other type that is not text is an error.
    if (!emoji.isNull() && !emoji.isUndefined() && !emoji.isString())
        body.errors.insert(QStringLiteral("emoji"), QStringLiteral("Must be a string or null"));
    if (const auto failed = body.failure())
        return *failed;
    // Places the new category last in its channel. Positions 0, 1 and 4 give 5, and a channel
    // without categories gives 0; gaps are not filled.
    int position = 0;
    for (const ForumCategoryData& k : forum(c).categories())
        if (k.channelId == scope.channel->channelId)
            position = std::max(position, k.position + 1);
    ForumCategoryData category{World::newId(), scope.channel->channelId, name->trimmed(),
                               emoji.isString() ? std::optional<QString>(emoji.toString()) : std::nullopt,
                               std::nullopt, position};
    // The list keeps its own copy. The local one remains for the event and the reply, and does not
    // depend on the list.
    forum(c).categories().append(category);
    publishCategory(c, category.channelId, QStringLiteral("create"), &category, category.categoryId);
    return Reply::json(categoryJson(category), 201);
}

// Changes only the fields that are present. Moving a category sets its own position and does not
// shift the others.
Reply updateCategory(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    if (const auto denied = requireManagePosts(c, *scope.server))
        return *denied;
    ForumCategoryData* category = forum(c).category(scope.channel->channelId, c.param(QStringLiteral("categoryId")));
    if (!category)
        return notFound("Category");
    BodyReader body{c.jsonObject(), {}};
    const auto name = body.text("name", false);
    const auto emoji = body.text("emoji");
    // Accepted from 0 to 10000, so the conversion to int below cannot overflow.
    const auto position = body.integer("position", 0, 10000);
    if (const auto failed = body.failure())
        return *failed;
    if (name)
        category->name = name->trimmed();
    if (emoji)
        category->emoji = *emoji;
    if (position)
        category->position = int(*position);
    publishCategory(c, category->channelId, QStringLiteral("update"), category, category->categoryId);
    return Reply::json(categoryJson(*category));
}

// Removes the category first, then clears it from the threads that used it.
Reply deleteCategory(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    if (const auto denied = requireManagePosts(c, *scope.server))
        return *denied;
    // Held as a separate text because it is still needed for the threads and the event after the
    // category is gone.
    const QString categoryId = c.param(QStringLiteral("categoryId"));
    if (!forum(c).category(scope.channel->channelId, categoryId))
        return notFound("Category");
    forum(c).categories().removeIf([&](const ForumCategoryData& k) { return k.categoryId == categoryId; });
    // Threads of a removed category become uncategorised rather than vanishing.
    for (ForumPostData& p : forum(c).posts())
        if (p.categoryId == categoryId)
            p.categoryId.clear();
    // No category is passed since it no longer exists; listeners go by the id and the "delete"
    // action.
    publishCategory(c, scope.channel->channelId, QStringLiteral("delete"), nullptr, categoryId);
    return Reply::empty(204);
}

// Returns the channel's tags in stored order, with the position included for the client.
Reply listTags(RequestContext& c)
{
    const ChannelScope scope = forumChannel(c, c.param(QStringLiteral("channelId")));
    if (scope.error)
        return *scope.error;
    QJsonArray out;
    for (const ForumTagData& t : forum(c).tags())
        if (t.channelId == scope.channel->channelId)
            out.append(QJsonObject{{QStringLiteral("tag_id"), t.tagId}, {QStringLiteral("channel_id"), t.channelId},
                                   {QStringLiteral("name"), t.name}, {QStringLiteral("color"), optionalOrNull(t.color)},
                                   {QStringLiteral("emoji"), optionalOrNull(t.emoji)},
                                   {QStringLiteral("position"), t.position}});
    return Reply::json(QJsonObject{{QStringLiteral("tags"), out}});
}

}  // namespace

// Binds the handlers to the community backend, for signed-in users. Finer rights, such as being
// author or moderator, are checked inside the handlers.
void registerForumRoutes(Router& router)
{
    const auto cs = Backend::Community;
    const auto in = Access::SignedIn;
    router.add(cs, "GET", QStringLiteral("/api/v1/channels/:channelId/posts"), in, listPosts);
    router.add(cs, "POST", QStringLiteral("/api/v1/channels/:channelId/posts"), in, createPost);
    router.add(cs, "GET", QStringLiteral("/api/v1/channels/:channelId/posts/search"), in, searchPosts);
    router.add(cs, "GET", QStringLiteral("/api/v1/channels/:channelId/categories"), in, listCategories);
    router.add(cs, "POST", QStringLiteral("/api/v1/channels/:channelId/categories"), in, createCategory);
    router.add(cs, "PATCH", QStringLiteral("/api/v1/channels/:channelId/categories/:categoryId"), in, updateCategory);
    router.add(cs, "DELETE", QStringLiteral("/api/v1/channels/:channelId/categories/:categoryId"), in, deleteCategory);
    router.add(cs, "GET", QStringLiteral("/api/v1/channels/:channelId/tags"), in, listTags);
    router.add(cs, "GET", QStringLiteral("/api/v1/posts/:postId"), in, getPost);
    router.add(cs, "PATCH", QStringLiteral("/api/v1/posts/:postId"), in, updatePost);
    router.add(cs, "DELETE", QStringLiteral("/api/v1/posts/:postId"), in, deletePost);
    router.add(cs, "PUT", QStringLiteral("/api/v1/posts/:postId/read"), in, markRead);
    // This and the reaction routes switch state, so sending the same request twice undoes it. The
    // vote routes set a value and can be repeated.
    router.add(cs, "PUT", QStringLiteral("/api/v1/posts/:postId/self-assign"), in, selfAssign);
    router.add(cs, "PUT", QStringLiteral("/api/v1/posts/:postId/vote"), in, voteOnPost);
    router.add(cs, "PUT", QStringLiteral("/api/v1/posts/:postId/reactions/:emoji"), in, reactToPost);
    router.add(cs, "GET", QStringLiteral("/api/v1/posts/:postId/comments"), in, listComments);
    router.add(cs, "POST", QStringLiteral("/api/v1/posts/:postId/comments"), in, createComment);
    router.add(cs, "PATCH", QStringLiteral("/api/v1/comments/:commentId"), in, updateComment);
    router.add(cs, "DELETE", QStringLiteral("/api/v1/comments/:commentId"), in, deleteComment);
    router.add(cs, "PUT", QStringLiteral("/api/v1/comments/:commentId/vote"), in, voteOnComment);
    router.add(cs, "PUT", QStringLiteral("/api/v1/comments/:commentId/reactions/:emoji"), in, reactToComment);
}

}  // namespace ch::devservice
