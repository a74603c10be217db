/*
 * Declares the records of forum and board channels: posts, their comments, and the tags and
 * categories that sort them. Each field list names a member's type, its JSON key and the rule for
 * a missing value, and the record macros turn that list into the class. A post holds its tags as
 * whole records but refers to its category, author and assignee by id, so those must be looked up
 * elsewhere. Comments point to their post and to a parent comment by id too.
 */
#pragma once

#include "models/MentionEntity.h"
#include "models/Message.h"
#include "models/MessageAttachment.h"
#include "models/Record.h"

namespace ch {

// The ids and the name must be present, while a missing position counts as 0, so several tags can
// share a position and it cannot serve as a unique key.
#define CH_FORUM_TAG_FIELDS(F)                                                                  \
    F(QString, tagId, "tag_id", required)                                                       \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, name, "name", required)                                                          \
    F(std::optional<QString>, color, "color", nullable)                                         \
    F(std::optional<QString>, emoji, "emoji", nullable)                                         \
    F(qint64, position, "position", orValue(qint64(0)))

// A tag of a forum or board channel. Colour comes before emoji here, unlike a category.
class ForumTag {
    CH_RECORD(ForumTag, CH_FORUM_TAG_FIELDS)
};

// Emoji and colour have the same type, so the compiler does not notice when they are swapped. Code
// that takes fields by position must follow this order and not the tag's.
#define CH_FORUM_CATEGORY_FIELDS(F)                                                             \
    F(QString, categoryId, "category_id", required)                                             \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, name, "name", required)                                                          \
    F(std::optional<QString>, emoji, "emoji", nullable)                                         \
    F(std::optional<QString>, color, "color", nullable)                                         \
    F(qint64, position, "position", orValue(qint64(0)))

// A category of a forum or board channel.
class ForumCategory {
    CH_RECORD(ForumCategory, CH_FORUM_CATEGORY_FIELDS)
};

// Six fields are required: the three ids of post, channel and author, the title, and the times of
// last activity and creation. The score is a field of its own and is not worked out from the
// votes: 5 upvotes and 2 downvotes without a "score" key read as score 0, not 3. In the same way
// unread and unreadCommentCount are separate values, and one does not follow from the other.
// manualPosition is optional, so a post without a manual place differs from one placed at 0.
// Status and priority are plain text, not enumerations.
#define CH_FORUM_POST_FIELDS(F)                                                                 \
    F(QString, postId, "post_id", required)                                                     \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, authorId, "author_id", required)                                                 \
    F(QString, title, "title", required)                                                        \
    F(std::optional<QString>, body, "body", nullable)                                           \
    F(std::optional<QString>, bodyPreview, "body_preview", nullable)                            \
    F(bool, pinned, "pinned", orValue(false))                                                   \
    F(bool, locked, "locked", orValue(false))                                                   \
    F(qint64, commentCount, "comment_count", orValue(qint64(0)))                                \
    F(qint64, upvotes, "upvotes", orValue(qint64(0)))                                           \
    F(qint64, downvotes, "downvotes", orValue(qint64(0)))                                       \
    F(qint64, score, "score", orValue(qint64(0)))                                               \
    F(qint64, myVote, "my_vote", orValue(qint64(0)))                                            \
    F(QList<ForumTag>, tags, "tags", orEmpty)                                                   \
    F(std::optional<QString>, status, "status", nullable)                                       \
    F(std::optional<QString>, priority, "priority", nullable)                                   \
    F(std::optional<QString>, assigneeId, "assignee_id", nullable)                              \
    F(std::optional<QString>, assigneeRoleId, "assignee_role_id", nullable)                     \
    F(std::optional<QString>, categoryId, "category_id", nullable)                              \
    F(std::optional<qint64>, manualPosition, "manual_position", nullable)                       \
    F(DateTime, lastActivityAt, "last_activity_at", required)                                   \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(std::optional<DateTime>, editedAt, "edited_at", nullable)                                 \
    F(std::optional<QString>, lastReadCommentId, "last_read_comment_id", nullable)              \
    F(bool, unread, "unread", orValue(false))                                                   \
    F(qint64, unreadCommentCount, "unread_comment_count", orValue(qint64(0)))                   \
    F(QList<MessageAttachment>, attachments, "attachments", orEmpty)                            \
    F(QList<MessageReaction>, reactions, "reactions", orEmpty)                                  \
    F(QList<MentionEntity>, mentions, "mentions", orEmpty)

// A post of a forum or board channel. myVote is 1 (up), -1 (down) or 0; status and priority are
// a board post's state and priority.
class ForumPost {
    // Both macros must be given the same list, so that a field added there reaches the record and
    // its copy support together. ForumTag has to be declared above, since a post holds a list of
    // tags.
    CH_RECORD(ForumPost, CH_FORUM_POST_FIELDS)
    CH_RECORD_COPY(ForumPost, CH_FORUM_POST_FIELDS)
};

// Content is required whatever is_deleted says, so a deleted comment must still bring the key.
// Without parentCommentId a comment answers no other comment, and postId still ties it to its
// post. The vote fields follow the post's rules: each falls back to 0 by itself, and the score is
// taken as sent.
#define CH_FORUM_COMMENT_FIELDS(F)                                                              \
    F(QString, commentId, "comment_id", required)                                               \
    F(QString, postId, "post_id", required)                                                     \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, authorId, "author_id", required)                                                 \
    F(QString, content, "content", required)                                                    \
    F(std::optional<QString>, parentCommentId, "parent_comment_id", nullable)                   \
    F(qint64, upvotes, "upvotes", orValue(qint64(0)))                                           \
    F(qint64, downvotes, "downvotes", orValue(qint64(0)))                                       \
    F(qint64, score, "score", orValue(qint64(0)))                                               \
    F(qint64, myVote, "my_vote", orValue(qint64(0)))                                            \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(std::optional<DateTime>, editedAt, "edited_at", nullable)                                 \
    F(bool, isDeleted, "is_deleted", orValue(false))                                            \
    F(QList<MessageAttachment>, attachments, "attachments", orEmpty)                            \
    F(QList<MessageReaction>, reactions, "reactions", orEmpty)                                  \
    F(QList<MentionEntity>, mentions, "mentions", orEmpty)

// A comment on a forum post; parentCommentId is the comment it answers. Unlike a message's, its
// content is required.
class ForumComment {
    // As with a post, the list is shared by both macros and must stay the same in each.
    CH_RECORD(ForumComment, CH_FORUM_COMMENT_FIELDS)
    CH_RECORD_COPY(ForumComment, CH_FORUM_COMMENT_FIELDS)
};

} // namespace ch
