/*
 * Declares the forum operations as coroutines over one guarded HTTP client. The public methods
 * override ForumApi, and two private helpers carry the work that posts and comments have in
 * common. Changes with many optional fields arrive as one record, and the methods returning a
 * post, comment or category give back what the server answered.
 */
#pragma once

#include "core/api/ForumApi.h"
#include "core/api/GuardedHttpClient.h"

namespace ch {

class RealForumApi final : public ForumApi {
public:
    explicit RealForumApi(GuardedHttpClient cs);

    QCoro::Task<ForumPostPage> listPosts(QString channelId, ForumPostFilter filter) override;
    QCoro::Task<ForumPost> getPost(QString postId) override;
    QCoro::Task<ForumPost> updatePost(QString postId, ForumPostChange change) override;
    QCoro::Task<void> deletePost(QString postId) override;
    QCoro::Task<void> markPostRead(QString postId, std::optional<QString> lastReadCommentId) override;
    QCoro::Task<ForumCommentPage> listComments(QString postId, std::optional<QString> cursor) override;
    QCoro::Task<QList<ForumCategory>> listForumCategories(QString channelId) override;
    QCoro::Task<QList<ForumTag>> listForumTags(QString channelId) override;
    QCoro::Task<ForumCategory> createForumCategory(QString channelId, std::optional<QString> emoji,
                                                   QString name) override;
    QCoro::Task<ForumCategory> updateForumCategory(QString channelId, QString categoryId,
                                                   ForumCategoryChange change) override;
    QCoro::Task<void> deleteForumCategory(QString channelId, QString categoryId) override;
    QCoro::Task<ForumPost> createPost(QString channelId, ForumNewPost post) override;
    QCoro::Task<ForumPostSearchPage> searchPosts(QString channelId, QString query) override;
    QCoro::Task<ForumReactionToggle> togglePostReaction(QString postId, QString emoji,
                                                        std::optional<QString> emojiId) override;
    QCoro::Task<ForumVoteResult> votePost(QString postId, int value) override;
    // The id of the assignee as the server reports it, or nullopt when the answer names none.
    QCoro::Task<std::optional<QString>> selfAssignPost(QString postId) override;
    QCoro::Task<ForumComment> createComment(QString postId, QStringList attachmentIds, QString content) override;
    // The lists to add and to remove have the same type and stand on either side of the text, so
    // swapping them compiles without a warning.
    QCoro::Task<ForumComment> updateComment(QString commentId, QStringList addAttachmentIds, QString content,
                                            QStringList removeAttachmentIds) override;
    QCoro::Task<void> deleteComment(QString commentId) override;
    // Same result and argument order as togglePostReaction, but the id is a comment's.
    QCoro::Task<ForumReactionToggle> toggleCommentReaction(QString commentId, QString emoji,
                                                           std::optional<QString> emojiId) override;
    QCoro::Task<ForumVoteResult> voteComment(QString commentId, int value) override;

private:
    // These two expect a finished path, with ids and emoji already in their segments. They add
    // only the query or the body, so a further kind of target needs just another path.
    QCoro::Task<ForumReactionToggle> toggleReaction(QString path, QString emoji, std::optional<QString> emojiId);
    QCoro::Task<ForumVoteResult> vote(QString path, int value);

    // A pending coroutine uses this client through the object, which must therefore not be
    // destroyed before its tasks end.
    GuardedHttpClient cs_;
};

} // namespace ch
