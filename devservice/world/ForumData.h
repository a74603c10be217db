#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::devservice {

class World;
struct CommunityServer;

// Who reacted with which emoji, and who voted how (+1 / -1).
struct ForumFeedback {
    QMap<QString, QStringList> reactions;  // emoji -> user ids, in reaction order
    QHash<QString, QString> reactionEmojiIds;  // emoji -> custom emoji id, when custom
    QHash<QString, int> votes;  // user id -> +1 or -1
};

struct ForumPostData {
    QString postId;
    QString channelId;
    QString authorId;
    QString title;
    QString body;
    bool pinned = false;
    bool locked = false;
    QString status;    // board posts: open, in_progress, resolved, closed, wontfix
    QString priority;  // board posts: low, medium, high, critical
    QString assigneeId;
    QString assigneeRoleId;
    QString categoryId;
    QStringList tagIds;
    QStringList attachmentIds;
    QDateTime createdAt;
    QDateTime lastActivityAt;
    std::optional<QDateTime> editedAt;
    QHash<QString, QString> lastReadCommentId;  // user id -> comment id
    ForumFeedback feedback;
};

struct ForumCommentData {
    QString commentId;
    QString postId;
    QString channelId;
    QString authorId;
    QString content;
    QStringList attachmentIds;
    QDateTime createdAt;
    std::optional<QDateTime> editedAt;
    ForumFeedback feedback;
};

struct ForumCategoryData {
    QString categoryId;
    QString channelId;
    QString name;
    std::optional<QString> emoji;
    std::optional<QString> color;
    int position = 0;
};

struct ForumTagData {
    QString tagId;
    QString channelId;
    QString name;
    std::optional<QString> color;
    std::optional<QString> emoji;
    int position = 0;
};

// The threads, comments, categories and tags of forum and board channels.
class ForumData {
public:
    // Seeds tags and a first thread in every forum or board channel of the demo world, and a
    // board's categories, threads and comments.
    explicit ForumData(World& world);

    QList<ForumPostData>& posts() { return m_posts; }
    ForumPostData* post(const QString& postId);
    QList<ForumCommentData>& comments() { return m_comments; }
    ForumCommentData* comment(const QString& commentId);
    QList<ForumCategoryData>& categories() { return m_categories; }
    ForumCategoryData* category(const QString& channelId, const QString& categoryId);
    QList<ForumTagData>& tags() { return m_tags; }

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_posts, m_comments, m_categories, m_tags);
    }

private:
    // A board's categories and threads in every status, some assigned, with comments.
    void seedBoard(const CommunityServer& server, const QString& channelId, const QDateTime& now);

    QList<ForumPostData> m_posts;
    QList<ForumCommentData> m_comments;
    QList<ForumCategoryData> m_categories;
    QList<ForumTagData> m_tags;
};

}  // namespace ch::devservice
