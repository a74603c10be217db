/*
 * Holds the threads, comments, categories and tags of forum and board channels in flat lists, tied
 * together by ids, and fills them with demo content on construction. The constructor gives each
 * such channel its tags and a pinned first thread, then hands boards on to seedBoard, which adds
 * categories and tasks with comments. The finders scan a list and return a pointer into it, or
 * null when nothing matches.
 */
#include "devservice/world/ForumData.h"

#include "devservice/World.h"

namespace ch::devservice {

namespace {

// A member other than the owner when the server has one, to write and take threads.
QString someMember(const CommunityServer& server)
{
    for (const QString& id : server.memberIds)
        if (id != server.ownerUserId)
            return id;
    // A server with no one else falls back to the owner, so the seeded threads still have an
    // author.
    return server.ownerUserId;
}

}  // namespace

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
            // The tag list ends with the three tags just added for this channel, so the last one
            // is its Guide tag. Appending other tags in between would change that.
            welcome.tagIds = {m_tags[m_tags.size() - 1].tagId};
            welcome.createdAt = now;
            welcome.lastActivityAt = now;
            if (channel.type == QLatin1String("board")) {
                welcome.status = QStringLiteral("open");
                welcome.priority = QStringLiteral("low");
            }
            m_posts.append(welcome);
            if (channel.type == QLatin1String("board"))
                seedBoard(server, channel.channelId, now);
        }
    }
}

void ForumData::seedBoard(const CommunityServer& server, const QString& channelId, const QDateTime& now)
{
    const QString bugs = World::newId();
    const QString features = World::newId();
    // The initializer follows the field order, where categories have the emoji before the colour
    // and tags the colour before the emoji. Both are optional strings, so a swap would compile.
    m_categories.append(ForumCategoryData{bugs, channelId, QStringLiteral("Bugs"), QStringLiteral("🐞"), std::nullopt, 0});
    m_categories.append(ForumCategoryData{features, channelId, QStringLiteral("Features"), QStringLiteral("✨"), std::nullopt, 1});
    const QString owner = server.ownerUserId;
    const QString member = someMember(server);
    struct Task {
        const char* title;
        const char* status;
        const char* priority;
        QString categoryId;
        QString assigneeId;
        QString authorId;
        QStringList comments;  // written in turn by the other person and the author
    };
    const QList<Task> tasks{
        {"The login button does nothing on narrow windows", "in_progress", "high", bugs, member, owner,
         {QStringLiteral("I can reproduce it below 720 px."), QStringLiteral("Taking it, the layout breakpoint is off by one.")}},
        {"A dark theme for the settings pages", "open", "medium", features, QString(), member,
         {QStringLiteral("Yes please, the white flash at night hurts.")}},
        {"Crash when dropping a 3MF file on the composer", "resolved", "critical", bugs, owner, member,
         {QStringLiteral("Fixed in the last build, can you check?"), QStringLiteral("Works now, thanks!")}},
        {"Export threads as Markdown", "wontfix", "low", QString(), QString(), member, {}},
    };
    // Ages count down from 5 with four tasks, so the threads date from 5, 4, 3 and 2 hours ago,
    // and the welcome thread, at now, stays the newest.
    int age = int(tasks.size()) + 1;
    for (const Task& t : tasks) {
        ForumPostData post;
        post.postId = World::newId();
        post.channelId = channelId;
        post.authorId = t.authorId;
        post.title = QLatin1String(t.title);
        post.body = QStringLiteral("Details in the comments.");
        post.status = QLatin1String(t.status);
        post.priority = QLatin1String(t.priority);
        post.categoryId = t.categoryId;
        post.assigneeId = t.assigneeId;
        post.createdAt = now.addSecs(-3600 * age);
        post.lastActivityAt = post.createdAt;
        // The other person speaks first and then the two alternate: in the crash task, written by
        // the member, the owner reports the fix and the member confirms it. Where member and owner
        // are the same person, that one writes everything.
        bool byOther = true;
        for (const QString& text : t.comments) {
            ForumCommentData comment;
            comment.commentId = World::newId();
            comment.postId = post.postId;
            comment.channelId = channelId;
            comment.authorId = byOther ? (t.authorId == owner ? member : owner) : t.authorId;
            comment.content = text;
            // Each comment moves the thread's last activity on by 10 minutes and takes that time,
            // so a thread with two comments ends 20 minutes after its creation.
            post.lastActivityAt = post.lastActivityAt.addSecs(600);
            comment.createdAt = post.lastActivityAt;
            m_comments.append(comment);
            byOther = !byOther;
        }
        m_posts.append(post);
        --age;
    }
}

// The pointer leads into the list, so adding or removing posts can leave it dangling; look the
// post up again after such a change.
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

// Both ids have to match, so a category of another channel is not found here.
ForumCategoryData* ForumData::category(const QString& channelId, const QString& categoryId)
{
    for (ForumCategoryData& c : m_categories)
        if (c.channelId == channelId && c.categoryId == categoryId)
            return &c;
    return nullptr;
}

}  // namespace ch::devservice
