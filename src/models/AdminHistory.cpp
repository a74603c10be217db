/*
 * Reads channel histories and server structures for the inspectors. A page or structure first
 * looks at its "unavailable" flag and, if that is set, returns with the reason alone; otherwise it
 * reads its lists, whose elements are the smaller records here. A message in turn carries its
 * attachments and its earlier texts. InspectorAttachmentChip also serves the user content records.
 */
#include "models/AdminHistory.h"

#include "models/FieldReader.h"

namespace ch {

namespace {
// Looks at the raw value instead of asking the reader, so a missing key, null, 1 or "true" all
// count as false and none of them is a failure.
bool strictlyTrue(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isBool() && v.toBool();
}
} // namespace

InspectorAttachmentChip InspectorAttachmentChip::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("InspectorAttachmentChip"), o);
    InspectorAttachmentChip c;
    c.attachmentId = in.text(QStringLiteral("attachment_id"));
    c.filename = in.text(QStringLiteral("filename"));
    c.contentType = in.text(QStringLiteral("content_type"));
    c.status = in.text(QStringLiteral("status"));
    c.previewUrl = in.textOrNone(QStringLiteral("preview_url"));
    c.downloadUrl = in.textOrNone(QStringLiteral("download_url"));
    return c;
}

MessageVersion MessageVersion::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("MessageVersion"), o);
    (void)in.text(QStringLiteral("edit_id"));
    MessageVersion v;
    // Required, unlike a message's current content: a version without its old text is not
    // accepted.
    v.oldContent = in.text(QStringLiteral("old_content"));
    v.editedAt = in.date(QStringLiteral("edited_at"));
    return v;
}

ChannelHistoryMessage ChannelHistoryMessage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ChannelHistoryMessage"), o);
    ChannelHistoryMessage m;
    // Fetched ahead of the required keys, so a malformed author is met before a missing message
    // id.
    const std::optional<QJsonObject> author = in.objectOrNone(QStringLiteral("author"));
    m.messageId = in.text(QStringLiteral("message_id"));
    (void)in.text(QStringLiteral("channel_id"));
    m.content = in.textOrNone(QStringLiteral("content"));
    if (author) {
        const detail::FieldReader a(QStringLiteral("ChannelHistoryMessage.author"), *author);
        // An author object without an id gives the same empty userId as no author at all, though
        // the handle may still be set.
        m.userId = a.textOr(QStringLiteral("user_id"), QString());
        m.handle = a.textOrNone(QStringLiteral("handle"));
    }
    m.createdAt = in.date(QStringLiteral("created_at"));
    m.editedAt = in.dateOrNone(QStringLiteral("edited_at"));
    // The flag and the deletion time are read separately and neither is derived from the other, so
    // one can be present without the other.
    m.isDeleted = in.boolOrNone(QStringLiteral("is_deleted")).value_or(false);
    m.deletedAt = in.dateOrNone(QStringLiteral("deleted_at"));
    m.attachments = in.records<InspectorAttachmentChip>(QStringLiteral("attachments"));
    m.versions = in.records<MessageVersion>(QStringLiteral("versions"));
    return m;
}

InspectorParticipant InspectorParticipant::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("InspectorParticipant"), o);
    return InspectorParticipant{in.text(QStringLiteral("user_id")), in.textOrNone(QStringLiteral("handle"))};
}

ChannelHistoryPage ChannelHistoryPage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ChannelHistoryPage"), o);
    ChannelHistoryPage p;
    // Has to come before the lists: an unavailable page returns here, and whatever else it
    // contains is neither read nor checked.
    if (strictlyTrue(o, QStringLiteral("unavailable"))) {
        p.unavailable = true;
        p.reason = in.textOrNone(QStringLiteral("reason"));
        return p;
    }
    (void)in.textOrNone(QStringLiteral("anchor_id"));
    p.messages = in.records<ChannelHistoryMessage>(QStringLiteral("messages"));
    // Each cursor is optional by itself, so a page may lead on in one direction only.
    p.beforeCursor = in.textOrNone(QStringLiteral("before_cursor"));
    p.afterCursor = in.textOrNone(QStringLiteral("after_cursor"));
    p.participants = in.records<InspectorParticipant>(QStringLiteral("participants"));
    return p;
}

InspectorCategory InspectorCategory::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("InspectorCategory"), o);
    // The values fill the members by position. Id and name are both strings, so swapping them in
    // the struct would still compile and exchange the two.
    return InspectorCategory{in.text(QStringLiteral("category_id")), in.text(QStringLiteral("name")),
                             in.dateOrNone(QStringLiteral("deleted_at"))};
}

InspectorChannel InspectorChannel::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("InspectorChannel"), o);
    InspectorChannel c;
    c.channelId = in.text(QStringLiteral("channel_id"));
    c.name = in.text(QStringLiteral("name"));
    c.type = in.text(QStringLiteral("type"));
    c.categoryId = in.textOrNone(QStringLiteral("category_id"));
    c.deletedAt = in.dateOrNone(QStringLiteral("deleted_at"));
    // A missing count reads as 0 and cannot be told from an empty channel.
    c.messageCount = in.wholeOrNone(QStringLiteral("message_count")).value_or(0);
    return c;
}

ServerStructure ServerStructure::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ServerStructure"), o);
    ServerStructure s;
    // The same early return as for a history page: name, categories and channels keep their
    // defaults.
    if (strictlyTrue(o, QStringLiteral("unavailable"))) {
        s.unavailable = true;
        s.reason = in.textOrNone(QStringLiteral("reason"));
        return s;
    }
    // Without a server object the name and deletion time stay unset, but the lists below are still
    // read.
    if (const std::optional<QJsonObject> server = in.objectOrNone(QStringLiteral("server"))) {
        const detail::FieldReader srv(QStringLiteral("ServerStructure.server"), *server);
        s.name = srv.textOrNone(QStringLiteral("name"));
        s.deletedAt = srv.dateOrNone(QStringLiteral("deleted_at"));
    }
    s.categories = in.records<InspectorCategory>(QStringLiteral("categories"));
    // Channels come as a flat list beside the categories. Nothing here checks that a channel's
    // categoryId occurs among them, so a lookup must allow for a miss.
    s.channels = in.records<InspectorChannel>(QStringLiteral("channels"));
    return s;
}

} // namespace ch
