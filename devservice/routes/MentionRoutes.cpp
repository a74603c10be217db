// The mentions feed of each listener: the global service's holds mentions in direct messages, a
// community server's those in its channels.
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/ConversationSupport.h"
#include "devservice/world/MessageData.h"

namespace ch::devservice {
namespace {

MessageData& data(RequestContext& ctx)
{
    return ctx.world().part<MessageData>();
}

bool inFeed(RequestContext& ctx, const StoredMention& m)
{
    // The list mixes the mentions of several listeners and users, so a handler must put an entry
    // through this check before it shows, marks or removes it.
    return m.listener == ctx.listener.id && m.userId == ctx.userId;
}

QJsonObject itemJson(RequestContext& ctx, const StoredMention& m)
{
    QJsonObject o{{QStringLiteral("mention_id"), m.mentionId},
                  {QStringLiteral("author_id"), m.authorId},
                  {QStringLiteral("author_name"), m.authorName},
                  {QStringLiteral("created_at"), isoText(m.createdAt)},
                  {QStringLiteral("is_read"), m.isRead},
                  {QStringLiteral("channel_name"), m.channelName}};
    // The two feeds carry the message id, preview and channel id under different names; a direct
    // message has no server or source kind to report.
    if (ctx.server()) {
        o.insert(QStringLiteral("source_kind"), m.sourceKind);
        o.insert(QStringLiteral("message_id"), m.messageId);
        o.insert(QStringLiteral("preview"), m.preview);
        o.insert(QStringLiteral("server_id"), m.serverId);
        o.insert(QStringLiteral("channel_id"), m.channelId);
    } else {
        o.insert(QStringLiteral("dm_message_id"), m.messageId);
        o.insert(QStringLiteral("content_preview"), m.preview);
        o.insert(QStringLiteral("dm_channel_id"), m.channelId);
    }
    return o;
}

Reply page(RequestContext& ctx)
{
    int limit = 30;
    if (ctx.hasQueryValue(QStringLiteral("limit"))) {
        bool ok = false;
        limit = ctx.queryValue(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1 || limit > 100)
            return Reply::validation({{QStringLiteral("limit"), QStringLiteral("Must be a whole number from 1 to 100")}});
    }
    const QString before = ctx.queryValue(QStringLiteral("before"));
    // With a cursor, entries are skipped up to and including the named one. An id that is not in
    // the feed leaves this false to the end, which gives an empty page and no next cursor.
    bool started = before.isEmpty();
    QJsonArray items;
    int unread = 0;
    bool more = false;
    QString lastRead;
    for (const StoredMention& m : data(ctx).mentions()) {  // newest first
        if (!inFeed(ctx, m))
            continue;
        // Counted before the cursor and the limit are looked at, so the unread total and the
        // newest read mention cover the whole feed, whichever page is asked for.
        if (!m.isRead)
            ++unread;
        else if (lastRead.isEmpty())
            lastRead = m.mentionId;
        if (!started) {
            started = m.mentionId == before;
            continue;
        }
        // A full page does not end the loop, because the counts above need the remaining entries.
        // With limit 2 and mentions e, d, c, b, a the page is e and d, c sets the flag, and the
        // next cursor is d.
        if (items.size() == limit) {
            more = true;
            continue;
        }
        items.append(itemJson(ctx, m));
    }
    // The flag is set only once the page holds "limit" entries, and the limit is at least 1, so
    // there is a last item here.
    const QJsonValue next = more ? QJsonValue(items.last().toObject().value(QStringLiteral("mention_id"))) : QJsonValue();
    return Reply::json(QJsonObject{{QStringLiteral("mentions"), items},
                                   {QStringLiteral("next_cursor"), next},
                                   {QStringLiteral("last_read_mention_id"), lastRead.isEmpty() ? QJsonValue() : QJsonValue(lastRead)},
                                   {QStringLiteral("total_unread"), unread}});
}

Reply markRead(RequestContext& ctx)
{
    QMap<QString, QString> errors;
    const QString id = requiredText(ctx.jsonObject(), QStringLiteral("last_read_mention_id"), errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    const StoredMention* target = data(ctx).mention(id);
    // A mention of another user or listener gets the same answer as one that does not exist.
    if (!target || !inFeed(ctx, *target))
        return Reply::validation({{QStringLiteral("last_read_mention_id"), QStringLiteral("Unknown mention")}});
    // Everything from the named mention back to the oldest counts as read.
    bool reached = false;
    // The list runs from newest to oldest and the flag stays set once the named mention is met: of
    // m3, m2, m1 with m2 named, m2 and m1 become read and m3 keeps its state.
    for (StoredMention& m : data(ctx).mentions()) {
        reached = reached || m.mentionId == id;
        if (reached && inFeed(ctx, m))
            m.isRead = true;
    }
    return Reply::empty();
}

Reply remove(RequestContext& ctx)
{
    const QString id = ctx.param(QStringLiteral("mentionId"));
    auto& list = data(ctx).mentions();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Erasing makes the iterator invalid, so the loop has to be left right after it.
        if (it->mentionId == id && inFeed(ctx, *it)) {
            list.erase(it);
            return Reply::empty();
        }
    }
    return Reply::notFound(QStringLiteral("Unknown mention"), QStringLiteral("unknown_mention"));
}

}  // namespace

void registerMentionRoutes(Router& router)
{
    router.add(Backend::Any, "GET", QStringLiteral("/api/v1/mentions"), Access::SignedIn, page);
    router.add(Backend::Any, "POST", QStringLiteral("/api/v1/mentions/read"), Access::SignedIn, markRead);
    router.add(Backend::Any, "DELETE", QStringLiteral("/api/v1/mentions/:mentionId"), Access::SignedIn, remove);
}

}  // namespace ch::devservice
