#pragma once

#include "models/Forum.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// One page of a forum's threads; no nextCursor: the last page. Also the page of a search.
struct ForumPostPage {
    QList<ForumPost> posts;
    std::optional<QString> nextCursor;
    bool operator==(const ForumPostPage&) const = default;
};
using ForumPostSearchPage = ForumPostPage;

struct ForumCommentPage {
    QList<ForumComment> comments;
    std::optional<QString> nextCursor;
    bool operator==(const ForumCommentPage&) const = default;
};

// The answer of a reaction toggle on a post or comment.
struct ForumReactionToggle {
    bool added = false;
    qint64 count = 0;
    QString emoji;
    bool operator==(const ForumReactionToggle&) const = default;
};

// The tallies after a vote; myVote is 1, -1 or 0.
struct ForumVoteResult {
    qint64 downvotes = 0;
    qint64 myVote = 0;
    qint64 score = 0;
    qint64 upvotes = 0;
    bool operator==(const ForumVoteResult&) const = default;
};

// The filters of a thread page, each sent only when given; one "tag" pair per tag id.
struct ForumPostFilter {
    std::optional<QString> cursor;
    std::optional<QStringList> tag;
    std::optional<QString> status;    // open, in_progress, resolved, closed, wontfix
    std::optional<QString> priority;  // low, medium, high, critical
};

struct ForumNewPost {
    QString title;
    QString body;
    QStringList tagIds;         // sent only when not empty
    QStringList attachmentIds;  // sent only when not empty
    std::optional<QString> priority;
    std::optional<QString> categoryId;
};

// A change of a thread: only what is given is sent. A clear flag sends "" for its reference
// unless an id is given for it; an empty string is the forum's way of clearing a reference.
struct ForumPostChange {
    std::optional<QString> title;
    std::optional<QString> body;
    std::optional<QStringList> tagIds;
    std::optional<bool> pinned;
    std::optional<bool> locked;
    std::optional<QString> status;
    std::optional<QString> priority;
    std::optional<QString> categoryId;
    bool clearCategoryId = false;
    std::optional<QString> assigneeId;
    bool clearAssigneeId = false;
    std::optional<QString> assigneeRoleId;
    bool clearAssigneeRoleId = false;
    QStringList addAttachmentIds;
    QStringList removeAttachmentIds;
};

struct ForumCategoryChange {
    std::optional<QString> name;
    std::optional<QString> emoji;
    std::optional<qint64> position;
};

// The forum area of the REST client, on the selected community server.
class ForumApi {
public:
    virtual ~ForumApi() = default;

    virtual QCoro::Task<ForumPostPage> listPosts(QString channelId, ForumPostFilter filter = {}) = 0;
    virtual QCoro::Task<ForumPost> getPost(QString postId) = 0;
    virtual QCoro::Task<ForumPost> updatePost(QString postId, ForumPostChange change) = 0;
    virtual QCoro::Task<void> deletePost(QString postId) = 0;
    virtual QCoro::Task<void> markPostRead(QString postId, std::optional<QString> lastReadCommentId) = 0;
    virtual QCoro::Task<ForumCommentPage> listComments(QString postId, std::optional<QString> cursor = {}) = 0;
    virtual QCoro::Task<QList<ForumCategory>> listForumCategories(QString channelId) = 0;
    virtual QCoro::Task<QList<ForumTag>> listForumTags(QString channelId) = 0;

    // "emoji" is always sent, null when the category has none.
    virtual QCoro::Task<ForumCategory> createForumCategory(QString channelId, std::optional<QString> emoji,
                                                           QString name) = 0;
    virtual QCoro::Task<ForumCategory> updateForumCategory(QString channelId, QString categoryId,
                                                           ForumCategoryChange change) = 0;
    virtual QCoro::Task<void> deleteForumCategory(QString channelId, QString categoryId) = 0;
    virtual QCoro::Task<ForumPost> createPost(QString channelId, ForumNewPost post) = 0;
    // An answer without a body gives an empty page.
    virtual QCoro::Task<ForumPostSearchPage> searchPosts(QString channelId, QString query) = 0;
    // `emojiId` only for a custom emoji.
    virtual QCoro::Task<ForumReactionToggle> togglePostReaction(QString postId, QString emoji,
                                                                std::optional<QString> emojiId) = 0;
    virtual QCoro::Task<ForumVoteResult> votePost(QString postId, int value) = 0;
    // Assigns the post to the user or takes the user off it; the assignee now, if any.
    virtual QCoro::Task<std::optional<QString>> selfAssignPost(QString postId) = 0;
    virtual QCoro::Task<ForumComment> createComment(QString postId, QStringList attachmentIds, QString content) = 0;
    virtual QCoro::Task<ForumComment> updateComment(QString commentId, QStringList addAttachmentIds,
                                                    QString content, QStringList removeAttachmentIds) = 0;
    virtual QCoro::Task<void> deleteComment(QString commentId) = 0;
    virtual QCoro::Task<ForumReactionToggle> toggleCommentReaction(QString commentId, QString emoji,
                                                                   std::optional<QString> emojiId) = 0;
    virtual QCoro::Task<ForumVoteResult> voteComment(QString commentId, int value) = 0;
};

} // namespace ch
