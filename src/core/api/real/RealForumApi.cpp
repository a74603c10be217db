/*
 * Maps forum operations on posts, comments, categories, tags, reactions and votes to HTTP
 * requests, and reads the JSON answers into typed results. Bodies are built key by key, so that a
 * field the caller left unset is mostly left out instead of being sent as a blank. Paged lists
 * share one reader, and reactions and votes share one helper each, used for both posts and
 * comments. The client is the only state kept between calls.
 */
#include "core/api/real/RealForumApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

namespace ch {
namespace {

// Posts are listed and created below their channel but afterwards addressed by their own id below
// postsPath. Comments follow the same pattern, created below a post and then changed below
// commentsPath.
const QString channelsPath = QStringLiteral("/api/v1/channels");
const QString postsPath = QStringLiteral("/api/v1/posts");
const QString commentsPath = QStringLiteral("/api/v1/comments");

// Fills a page of posts or of comments from one answer. The choice has to be made with if
// constexpr, because a posts page need not have a comments member and the unused branch would
// otherwise have to compile. An Item other than ForumPost takes the comments branch.
template <class Page, class Item>
Page readPage(const HttpResponse& response, const QString& listKey, const QString& what)
{
    const QJsonObject body = answers::objectOrEmpty(response, what);
    Page page;
    if constexpr (std::is_same_v<Item, ForumPost>)
        page.posts = answers::listUnderOrEmpty<ForumPost>(body, listKey, what);
    else
        page.comments = answers::listUnderOrEmpty<ForumComment>(body, listKey, what);
    // Counterpart of the cursor that listPosts and listComments accept. It stays empty when the
    // answer carries none.
    page.nextCursor = answers::optionalString(body, QStringLiteral("next_cursor"), what);
    return page;
}

// "" clears a reference; a given id wins over its clear flag.
void putReference(OrderedJson& body, const char* key, const std::optional<QString>& id, bool clear)
{
    // Three outcomes: id "a1" writes "a1" even with clear set, no id with clear set writes "", and
    // no id without clear writes no key at all.
    if (id)
        body[key] = answers::utf8(*id);
    else if (clear)
        body[key] = "";
}

// Leaves the key out for an empty list, so it suits fields where empty means "nothing to do". It
// cannot be used to send an empty list on purpose; see tag_ids in updatePost.
void putIfNotEmpty(OrderedJson& body, const char* key, const QStringList& ids)
{
    if (!ids.isEmpty())
        body[key] = answers::json(ids);
}

} // namespace

RealForumApi::RealForumApi(GuardedHttpClient cs)
    : cs_(std::move(cs))
{
}

// Each filter is added independently, so they can be combined freely, and a filter with nothing
// set gives an empty query.
QCoro::Task<ForumPostPage> RealForumApi::listPosts(QString channelId, ForumPostFilter filter)
{
    QueryParams query;
    if (filter.cursor)
        query.append({QStringLiteral("cursor"), *filter.cursor});
    if (filter.tag) {
        // The key is repeated once per tag: "a" and "b" become tag=a and tag=b. A tag list that is
        // present but empty adds nothing, the same as no list.
        for (const QString& tag : *filter.tag)
            query.append({QStringLiteral("tag"), tag});
    }
    if (filter.status)
        query.append({QStringLiteral("status"), *filter.status});
    if (filter.priority)
        query.append({QStringLiteral("priority"), *filter.priority});
    const HttpResponse response = co_await cs_.get(apiPath(channelsPath, channelId, QStringLiteral("posts")), query);
    co_return readPage<ForumPostPage, ForumPost>(response, QStringLiteral("posts"), QStringLiteral("forum posts"));
}

QCoro::Task<ForumPost> RealForumApi::getPost(QString postId)
{
    const HttpResponse response = co_await cs_.get(apiPath(postsPath, postId));
    co_return answers::record<ForumPost>(response, QStringLiteral("forum post"));
}

// Sends a partial update. Only the fields set in the change get a key, and the post returned is
// read from the answer, not assembled from the change.
QCoro::Task<ForumPost> RealForumApi::updatePost(QString postId, ForumPostChange change)
{
    OrderedJson body = OrderedJson::object();
    if (change.title)
        body["title"] = answers::utf8(*change.title);
    if (change.body)
        body["body"] = answers::utf8(*change.body);
    // Tests whether a list was given, not whether it has entries, so an empty list is still
    // written. With putIfNotEmpty a request to drop the last tag would vanish from the body.
    if (change.tagIds)
        body["tag_ids"] = answers::json(*change.tagIds);
    // The condition asks whether a value is present. Unpinning, a present false, therefore does go
    // out as false; the same holds for locked.
    if (change.pinned)
        body["pinned"] = *change.pinned;
    if (change.locked)
        body["locked"] = *change.locked;
    if (change.status)
        body["status"] = answers::utf8(*change.status);
    if (change.priority)
        body["priority"] = answers::utf8(*change.priority);
    // These three can be set, cleared or left alone, which a plain optional cannot express; hence
    // the separate clear flags.
    putReference(body, "category_id", change.categoryId, change.clearCategoryId);
    putReference(body, "assignee_id", change.assigneeId, change.clearAssigneeId);
    putReference(body, "assignee_role_id", change.assigneeRoleId, change.clearAssigneeRoleId);
    // Attachments are changed by two difference lists, so leaving both empty sends neither key.
    putIfNotEmpty(body, "add_attachment_ids", change.addAttachmentIds);
    putIfNotEmpty(body, "remove_attachment_ids", change.removeAttachmentIds);
    const HttpResponse response = co_await cs_.patch(apiPath(postsPath, postId), answers::body(body));
    co_return answers::record<ForumPost>(response, QStringLiteral("forum post"));
}

QCoro::Task<void> RealForumApi::deletePost(QString postId)
{
    co_await cs_.del(apiPath(postsPath, postId));
}

QCoro::Task<void> RealForumApi::markPostRead(QString postId, std::optional<QString> lastReadCommentId)
{
    // Without a comment id the body is still a JSON object, just an empty one.
    OrderedJson body = OrderedJson::object();
    if (lastReadCommentId)
        body["last_read_comment_id"] = answers::utf8(*lastReadCommentId);
    co_await cs_.put(apiPath(postsPath, postId, QStringLiteral("read")), answers::body(body));
}

QCoro::Task<ForumCommentPage> RealForumApi::listComments(QString postId, std::optional<QString> cursor)
{
    QueryParams query;
    if (cursor)
        query.append({QStringLiteral("cursor"), *cursor});
    // A first page is asked for with an empty query; later pages pass on the cursor from the page
    // before.
    const HttpResponse response = co_await cs_.get(apiPath(postsPath, postId, QStringLiteral("comments")), query);
    co_return readPage<ForumCommentPage, ForumComment>(response, QStringLiteral("comments"),
                                                       QStringLiteral("forum comments"));
}

QCoro::Task<QList<ForumCategory>> RealForumApi::listForumCategories(QString channelId)
{
    const HttpResponse response = co_await cs_.get(apiPath(channelsPath, channelId, QStringLiteral("categories")));
    const QString what = QStringLiteral("forum categories");
    // Categories come as one list with no cursor, so a single request is the whole read.
    // listForumTags works the same way.
    co_return answers::listUnderOrEmpty<ForumCategory>(answers::objectOrEmpty(response, what),
                                                       QStringLiteral("categories"), what);
}

QCoro::Task<QList<ForumTag>> RealForumApi::listForumTags(QString channelId)
{
    const HttpResponse response = co_await cs_.get(apiPath(channelsPath, channelId, QStringLiteral("tags")));
    const QString what = QStringLiteral("forum tags");
    co_return answers::listUnderOrEmpty<ForumTag>(answers::objectOrEmpty(response, what), QStringLiteral("tags"), what);
}

QCoro::Task<ForumCategory> RealForumApi::createForumCategory(QString channelId, std::optional<QString> emoji,
                                                             QString name)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    // Unlike the optional fields elsewhere, this key is always written, even when no emoji was
    // given; updateForumCategory leaves it out instead.
    body["emoji"] = answers::json(emoji);
    const HttpResponse response =
        co_await cs_.post(apiPath(channelsPath, channelId, QStringLiteral("categories")), answers::body(body));
    co_return answers::record<ForumCategory>(response, QStringLiteral("forum category"));
}

QCoro::Task<ForumCategory> RealForumApi::updateForumCategory(QString channelId, QString categoryId,
                                                             ForumCategoryChange change)
{
    OrderedJson body = OrderedJson::object();
    if (change.name)
        body["name"] = answers::utf8(*change.name);
    if (change.emoji)
        body["emoji"] = answers::utf8(*change.emoji);
    // Tests for presence, so position 0 is sent like any other position.
    if (change.position)
        body["position"] = *change.position;
    const HttpResponse response = co_await cs_.patch(
        apiPath(channelsPath, channelId, QStringLiteral("categories"), categoryId), answers::body(body));
    co_return answers::record<ForumCategory>(response, QStringLiteral("forum category"));
}

QCoro::Task<void> RealForumApi::deleteForumCategory(QString channelId, QString categoryId)
{
    co_await cs_.del(apiPath(channelsPath, channelId, QStringLiteral("categories"), categoryId));
}

// Title and body are always sent, even when empty. Tags, attachments, priority and category get a
// key only when the caller supplied something.
QCoro::Task<ForumPost> RealForumApi::createPost(QString channelId, ForumNewPost post)
{
    OrderedJson body = OrderedJson::object();
    body["title"] = answers::utf8(post.title);
    body["body"] = answers::utf8(post.body);
    putIfNotEmpty(body, "tag_ids", post.tagIds);
    putIfNotEmpty(body, "attachment_ids", post.attachmentIds);
    if (post.priority)
        body["priority"] = answers::utf8(*post.priority);
    if (post.categoryId)
        body["category_id"] = answers::utf8(*post.categoryId);
    const HttpResponse response =
        co_await cs_.post(apiPath(channelsPath, channelId, QStringLiteral("posts")), answers::body(body));
    co_return answers::record<ForumPost>(response, QStringLiteral("forum post"));
}

QCoro::Task<ForumPostSearchPage> RealForumApi::searchPosts(QString channelId, QString query)
{
    // The search text is a query value, not a path segment, so it may hold slashes or spaces
    // without altering the path.
    const QueryParams search{{QStringLiteral("q"), query}};
    const HttpResponse response =
        co_await cs_.get(apiPath(channelsPath, channelId, QStringLiteral("posts"), QStringLiteral("search")), search);
    // Search answers use the same "posts" key as the normal list; only the page type and the label
    // for errors differ.
    co_return readPage<ForumPostSearchPage, ForumPost>(response, QStringLiteral("posts"),
                                                       QStringLiteral("forum search"));
}

// Common part of the post and comment toggles, which differ only in the path they pass. The answer
// is read leniently: a body that is not an object counts as empty, which gives added false, count
// 0 and the caller's own emoji.
QCoro::Task<ForumReactionToggle> RealForumApi::toggleReaction(QString path, QString emoji,
                                                              std::optional<QString> emojiId)
{
    QueryParams query;
    if (emojiId)
        query.append({QStringLiteral("emoji_id"), *emojiId});
    const HttpResponse response = co_await cs_.put(path, {}, query);
    const QJsonObject answer = response.data.toObject();
    ForumReactionToggle result;
    const QJsonValue added = answer.value(QStringLiteral("added"));
    // Only a JSON true counts as added; a number 1 or the text "true" reads as false.
    result.added = added.isBool() && added.toBool();
    result.count = answers::integerOr(answer, QStringLiteral("count"), 0);
    const QJsonValue shown = answer.value(QStringLiteral("emoji"));
    // The emoji named by the server wins. The argument is the fallback, which is why it is passed
    // in although the path already contains it.
    result.emoji = shown.isString() ? shown.toString() : emoji;
    co_return result;
}

QCoro::Task<ForumReactionToggle> RealForumApi::togglePostReaction(QString postId, QString emoji,
                                                                  std::optional<QString> emojiId)
{
    // The emoji is one path segment, percent-encoded as UTF-8.
    co_return co_await toggleReaction(apiPath(postsPath, postId, QStringLiteral("reactions"), emoji), emoji, emojiId);
}

QCoro::Task<ForumReactionToggle> RealForumApi::toggleCommentReaction(QString commentId, QString emoji,
                                                                     std::optional<QString> emojiId)
{
    co_return co_await toggleReaction(apiPath(commentsPath, commentId, QStringLiteral("reactions"), emoji), emoji,
                                      emojiId);
}

// Shared by posts and comments. The value is sent exactly as given, and a missing number in the
// answer reads as 0, so a result of all zeros can also come from an answer without a body.
QCoro::Task<ForumVoteResult> RealForumApi::vote(QString path, int value)
{
    OrderedJson body = OrderedJson::object();
    body["value"] = value;
    const HttpResponse response = co_await cs_.put(path, answers::body(body));
    const QJsonObject answer = response.data.toObject();
    ForumVoteResult result;
    result.upvotes = answers::integerOr(answer, QStringLiteral("upvotes"), 0);
    result.downvotes = answers::integerOr(answer, QStringLiteral("downvotes"), 0);
    result.score = answers::integerOr(answer, QStringLiteral("score"), 0);
    // Taken from the answer and not from the value sent, so it shows the vote the server reports.
    result.myVote = answers::integerOr(answer, QStringLiteral("my_vote"), 0);
    co_return result;
}

QCoro::Task<ForumVoteResult> RealForumApi::votePost(QString postId, int value)
{
    co_return co_await vote(apiPath(postsPath, postId, QStringLiteral("vote")), value);
}

QCoro::Task<ForumVoteResult> RealForumApi::voteComment(QString commentId, int value)
{
    co_return co_await vote(apiPath(commentsPath, commentId, QStringLiteral("vote")), value);
}

QCoro::Task<std::optional<QString>> RealForumApi::selfAssignPost(QString postId)
{
    // Sent without a body: the request names only the post, not the user to assign.
    const HttpResponse response = co_await cs_.put(apiPath(postsPath, postId, QStringLiteral("self-assign")));
    const QJsonValue assignee = response.data.toObject().value(QStringLiteral("assignee_id"));
    // A null or missing assignee_id gives nullopt. Any string, even an empty one, comes back as a
    // value.
    co_return assignee.isString() ? std::optional<QString>(assignee.toString()) : std::nullopt;
}

// The attachment ids come before the text in the parameter list, while the body starts with the
// text.
QCoro::Task<ForumComment> RealForumApi::createComment(QString postId, QStringList attachmentIds, QString content)
{
    OrderedJson body = OrderedJson::object();
    body["content"] = answers::utf8(content);
    putIfNotEmpty(body, "attachment_ids", attachmentIds);
    const HttpResponse response =
        co_await cs_.post(apiPath(postsPath, postId, QStringLiteral("comments")), answers::body(body));
    co_return answers::record<ForumComment>(response, QStringLiteral("forum comment"));
}

QCoro::Task<ForumComment> RealForumApi::updateComment(QString commentId, QStringList addAttachmentIds, QString content,
                                                      QStringList removeAttachmentIds)
{
    OrderedJson body = OrderedJson::object();
    // Written on every update, so a caller who only wants to change attachments has to pass the
    // current text again.
    body["content"] = answers::utf8(content);
    putIfNotEmpty(body, "add_attachment_ids", addAttachmentIds);
    putIfNotEmpty(body, "remove_attachment_ids", removeAttachmentIds);
    const HttpResponse response = co_await cs_.patch(apiPath(commentsPath, commentId), answers::body(body));
    co_return answers::record<ForumComment>(response, QStringLiteral("forum comment"));
}

QCoro::Task<void> RealForumApi::deleteComment(QString commentId)
{
    co_await cs_.del(apiPath(commentsPath, commentId));
}

} // namespace ch
