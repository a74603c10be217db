#include "devservice/world/ForumData.h"

#include "devservice/World.h"

namespace ch::devservice {

ForumData::ForumData(World& world)
{
    for (const CommunityServer& server : world.servers()) {
        for (const Channel& channel : server.channels) {
            if (channel.type != QLatin1String("forum") && channel.type != QLatin1String("board"))
                continue;
            const QStringList names{QStringLiteral("Question"), QStringLiteral("Showcase"), QStringLiteral("Guide")};
            const QStringList colours{QStringLiteral("#5865F2"), QStringLiteral("#3BA55D"), QStringLiteral("#FAA61A")};
            for (int i = 0; i < names.size(); ++i)
                m_tags.append(ForumTagData{World::newId(), channel.channelId, names[i], colours[i], std::nullopt, i});
            const QDateTime now = QDateTime::currentDateTimeUtc();
            ForumPostData welcome;
            welcome.postId = World::newId();
            welcome.channelId = channel.channelId;
            welcome.authorId = server.ownerUserId;
            welcome.title = QStringLiteral("Welcome to #") + channel.name;
            welcome.body = QStringLiteral("Show what you are working on. One thread per project, please.");
            welcome.pinned = true;
            welcome.tagIds = {m_tags[m_tags.size() - 1].tagId};
            welcome.createdAt = now;
            welcome.lastActivityAt = now;
            if (channel.type == QLatin1String("board")) {
                welcome.status = QStringLiteral("open");
                welcome.priority = QStringLiteral("low");
            }
            m_posts.append(welcome);
        }
    }
}

ForumPostData* ForumData::post(const QString& postId)
{
    for (ForumPostData& p : m_posts)
        if (p.postId == postId)
            return &p;
    return nullptr;
}

ForumCommentData* ForumData::comment(const QString& commentId)
{
    for (ForumCommentData& c : m_comments)
        if (c.commentId == commentId)
            return &c;
    return nullptr;
}

ForumCategoryData* ForumData::category(const QString& channelId, const QString& categoryId)
{
    for (ForumCategoryData& c : m_categories)
        if (c.channelId == channelId && c.categoryId == categoryId)
            return &c;
    return nullptr;
}

}  // namespace ch::devservice
