/*
 * Builds inbox items from the JSON of two mention feeds. Both readers first let readShared fill
 * the fields the feeds have in common, then add their own. The community feed has to work out what
 * kind of place the mention was made in, from source_kind or else from the ids present, while the
 * other feed's items are direct messages throughout.
 */
#include "models/MentionInbox.h"

#include "models/FieldReader.h"

namespace ch {
namespace {

using detail::FieldReader;

// Gives a UTC time whatever the input held, falling back to a default DateTime when no date could
// be read.
DateTime utcDate(const FieldReader& in)
{
    const std::optional<DateTime> d = in.lenientDate(QStringLiteral("created_at"));
    if (!d)
        return DateTime();
    if (d->isUtc())
        return *d;
    // A time without a zone is the sender's local time; kept as the instant it names.
    const std::int64_t micros = d->microseconds() % 1000;
    const QDateTime utc = d->toQDateTime().toUTC();
    // QDateTime counts whole milliseconds, so the digits below that are set aside first and added
    // back here: a time ending in .123456 s is converted as .123 and gets its 456 microseconds
    // back.
    return DateTime::utc(utc.toMSecsSinceEpoch() * 1000 + micros);
}

// An absent text equals none of the names, so it ends as unknown, just like an unfamiliar one.
MentionSourceKind kindOf(const std::optional<QString>& sourceKind)
{
    if (sourceKind == QStringLiteral("message") || sourceKind == QStringLiteral("channel_message"))
        return MentionSourceKind::channelMessage;
    if (sourceKind == QStringLiteral("post") || sourceKind == QStringLiteral("forum_post"))
        return MentionSourceKind::forumPost;
    if (sourceKind == QStringLiteral("comment") || sourceKind == QStringLiteral("forum_comment"))
        return MentionSourceKind::forumComment;
    return MentionSourceKind::unknown;
}

void readShared(const FieldReader& in, MentionInboxItem& item)
{
    item.mentionId = in.textOr(QStringLiteral("mention_id"), {});
    item.authorId = in.textOr(QStringLiteral("author_id"), {});
    item.authorName = in.textOr(QStringLiteral("author_name"), {});
    item.createdAt = utcDate(in);
    // An item without is_read counts as unread.
    item.isRead = in.boolOrNone(QStringLiteral("is_read")).value_or(false);
    item.channelName = in.textOrNone(QStringLiteral("channel_name"));
}

} // namespace

MentionInboxItem MentionInboxItem::fromCsJson(const QJsonObject& o)
{
    const FieldReader in(QStringLiteral("MentionInboxItem"), o);
    MentionInboxItem item;
    readShared(in, item);
    item.preview = in.textOr(QStringLiteral("preview"), {});
    item.serverId = in.textOrNone(QStringLiteral("server_id"));
    item.channelId = in.textOrNone(QStringLiteral("channel_id"));
    item.postId = in.textOrNone(QStringLiteral("post_id"));
    item.commentId = in.textOrNone(QStringLiteral("comment_id"));
    // Used only for the guess at the kind below; the item has no field for it.
    const std::optional<QString> messageId = in.textOrNone(QStringLiteral("message_id"));
    item.kind = kindOf(in.textOrNone(QStringLiteral("source_kind")));
    // The most specific id is tested first. An item with both post_id and comment_id is a
    // forumComment; testing the post first would turn it into a forumPost.
    if (item.kind == MentionSourceKind::unknown) {
        if (item.commentId)
            item.kind = MentionSourceKind::forumComment;
        else if (item.postId)
            item.kind = MentionSourceKind::forumPost;
        else if (messageId)
            item.kind = MentionSourceKind::channelMessage;
    }
    return item;
}

MentionInboxItem MentionInboxItem::fromQorJson(const QJsonObject& o)
{
    const FieldReader in(QStringLiteral("MentionInboxItem"), o);
    MentionInboxItem item;
    readShared(in, item);
    item.kind = MentionSourceKind::dm;
    item.preview = in.textOr(QStringLiteral("content_preview"), {});
    item.dmChannelId = in.textOrNone(QStringLiteral("dm_channel_id"));
    in.textOrNone(QStringLiteral("dm_message_id"));   // checked, not kept
    in.boolOrNone(QStringLiteral("channel_is_group")); // checked, not kept
    return item;
}

} // namespace ch
