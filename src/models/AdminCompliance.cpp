/*
 * Turns the JSON replies about retention, data requests and one user's content into the structs of
 * the header. Each fromJson wraps its object in a FieldReader labelled with the record's name and
 * copies the keys over one at a time; a few are read and dropped, so they pass through the reader
 * without being stored. UserContent is put together by hand from nested objects, with groupOf and
 * objectList doing the inner steps and the message total counted along the way.
 */
#include "models/AdminCompliance.h"

#include "models/FieldReader.h"

namespace ch {

namespace {
// An absent list comes back empty. A bad element is reported with its position, so a number at
// index 2 of "pending_clusters" fails as "pending_clusters[2]".
QStringList texts(const detail::FieldReader& in, const QString& key)
{
    QStringList out;
    const std::optional<QJsonArray> a = in.arrayOrNone(key);
    if (!a)
        return out;
    for (qsizetype i = 0; i < a->size(); ++i) {
        // The type has to be tested first, because toString() turns a number or an object into an
        // empty string without complaint.
        if (!a->at(i).isString())
            in.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), QStringLiteral("expected a string"));
        out.append(a->at(i).toString());
    }
    return out;
}

// Reads one channel of a cluster. The caller passes the path in `at`, since only it knows the
// cluster key and the index.
UserContentGroup groupOf(const QJsonObject& o, const QString& at)
{
    const detail::FieldReader in(at, o);
    UserContentGroup g;
    (void)in.textOrNone(QStringLiteral("server_id"));
    g.serverName = in.textOrNone(QStringLiteral("server_name"));
    g.channelName = in.textOr(QStringLiteral("channel_name"), QStringLiteral("channel"));
    g.channelDeleted = in.boolOrNone(QStringLiteral("channel_deleted")).value_or(false);
    g.messages = in.records<UserContentMessage>(QStringLiteral("messages"));
    return g;
}

// The counterpart of texts() for lists whose elements UserContent reads itself. Without the type
// test toObject() would turn a stray string into an empty object.
QList<QJsonObject> objectList(const detail::FieldReader& in, const QString& key)
{
    QList<QJsonObject> out;
    const std::optional<QJsonArray> a = in.arrayOrNone(key);
    if (!a)
        return out;
    for (qsizetype i = 0; i < a->size(); ++i) {
        if (!a->at(i).isObject())
            in.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), QStringLiteral("expected an object"));
        out.append(a->at(i).toObject());
    }
    return out;
}
} // namespace

bool RetentionEntry::isLegalHold() const
{
    // The colon belongs to the prefix: "legal_hold:case 7" matches, while "legal_holding" does
    // not.
    return deletedReason == QLatin1String("legal_hold") || deletedReason.startsWith(QLatin1String("legal_hold:"));
}

bool RetentionEntry::isExpired(const QDateTime& now) const
{
    // QDateTime compares points in time, so `now` may be in another time zone than the hold.
    return !purgedAt && holdUntil.toQDateTime() <= now;
}

RetentionEntry RetentionEntry::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("RetentionEntry"), o);
    RetentionEntry e;
    e.entryId = in.text(QStringLiteral("entry_id"));
    // This fallback repeats the struct's initializer, which the assignment overwrites, so the two
    // must be changed together.
    e.source = in.textOr(QStringLiteral("source"), QStringLiteral("qor"));
    e.clusterId = in.textOrNone(QStringLiteral("cluster_id"));
    e.clusterName = in.textOrNone(QStringLiteral("cluster_name"));
    e.entityType = in.text(QStringLiteral("entity_type"));
    e.entityId = in.text(QStringLiteral("entity_id"));
    e.serverId = in.textOrNone(QStringLiteral("server_id"));
    e.serverName = in.textOrNone(QStringLiteral("server_name"));
    e.channelId = in.textOrNone(QStringLiteral("channel_id"));
    e.authorUserId = in.textOrNone(QStringLiteral("author_user_id"));
    e.authorHandle = in.textOrNone(QStringLiteral("author_handle"));
    e.deletedBy = in.text(QStringLiteral("deleted_by"));
    e.deletedByHandle = in.textOrNone(QStringLiteral("deleted_by_handle"));
    e.deletedReason = in.textOr(QStringLiteral("deleted_reason"), QString());
    // texts() alone gives the same empty list for an absent key and for an empty array; asking
    // has() first keeps "no list" apart from "no keys".
    if (in.has(QStringLiteral("object_keys")))
        e.objectKeys = texts(in, QStringLiteral("object_keys"));
    e.holdUntil = in.date(QStringLiteral("hold_until"));
    e.purgedAt = in.dateOrNone(QStringLiteral("purged_at"));
    e.createdAt = in.date(QStringLiteral("created_at"));
    return e;
}

RetentionListResponse RetentionListResponse::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("RetentionListResponse"), o);
    // Braced values are evaluated from left to right, so the entries are read before the cluster
    // list.
    return RetentionListResponse{in.records<RetentionEntry>(QStringLiteral("entries")),
                                 texts(in, QStringLiteral("unreachable_clusters"))};
}

AdminDataRequest AdminDataRequest::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("AdminDataRequest"), o);
    AdminDataRequest r;
    r.requestId = in.text(QStringLiteral("request_id"));
    r.userId = in.text(QStringLiteral("user_id"));
    r.userHandle = in.textOrNone(QStringLiteral("user_handle"));
    // Kind and status stay plain text and an unknown word is accepted; isPending() simply answers
    // false for it.
    r.kind = in.text(QStringLiteral("kind"));
    r.status = in.text(QStringLiteral("status"));
    r.requestedAt = in.date(QStringLiteral("requested_at"));
    (void)in.textOrNone(QStringLiteral("reviewed_by"));
    (void)in.dateOrNone(QStringLiteral("reviewed_at"));
    r.reviewNote = in.textOrNone(QStringLiteral("review_note"));
    (void)in.dateOrNone(QStringLiteral("result_expires_at"));
    r.pendingClusters = texts(in, QStringLiteral("pending_clusters"));
    (void)in.textOrNone(QStringLiteral("error"));
    return r;
}

UserContentMessage UserContentMessage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("UserContentMessage"), o);
    UserContentMessage m;
    (void)in.text(QStringLiteral("message_id"));
    // Absent content stays unset, which differs from a message whose text is empty.
    m.content = in.textOrNone(QStringLiteral("content"));
    m.createdAt = in.date(QStringLiteral("created_at"));
    m.editedAt = in.dateOrNone(QStringLiteral("edited_at"));
    m.deletedAt = in.dateOrNone(QStringLiteral("deleted_at"));
    m.attachments = in.records<InspectorAttachmentChip>(QStringLiteral("attachments"));
    return m;
}

// Conversations are read first, then clusters, and both add to totalMessages: two conversations
// with 3 and 4 messages and one channel with 5 give 12.
UserContent UserContent::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("UserContent"), o);
    UserContent c;
    // Without a user object the id stays empty and the handle unset, and the rest is still read.
    if (const std::optional<QJsonObject> user = in.objectOrNone(QStringLiteral("user"))) {
        const detail::FieldReader u(QStringLiteral("UserContent.user"), *user);
        c.userId = u.textOr(QStringLiteral("user_id"), QString());
        c.handle = u.textOrNone(QStringLiteral("handle"));
    }
    const QList<QJsonObject> dms = objectList(in, QStringLiteral("dm_channels"));
    for (qsizetype i = 0; i < dms.size(); ++i) {
        const detail::FieldReader dm(QStringLiteral("UserContent.dm_channels[%1]").arg(i), dms[i]);
        const QString id = dm.text(QStringLiteral("dm_channel_id"));
        UserContentGroup g;
        // A conversation is labelled by the start of its id: "0123456789ab" becomes "Conversation
        // 01234567". A shorter id is used whole. The server name stays unset, which marks the
        // group as a direct-message one.
        g.channelName = QStringLiteral("Conversation ") + id.left(8);
        g.messages = dm.records<UserContentMessage>(QStringLiteral("messages"));
        // Must come before the append, which moves the messages out of `g`.
        c.totalMessages += g.messages.size();
        c.dmGroups.append(std::move(g));
    }
    if (const std::optional<QJsonObject> clusters = in.objectOrNone(QStringLiteral("clusters"))) {
        // The answer object keeps its keys sorted, so the clusters come in key order.
        for (auto it = clusters->begin(); it != clusters->end(); ++it) {
            const QString at = QStringLiteral("UserContent.clusters.") + it.key();
            // Reported through the outer reader, because the cluster's own reader can only be
            // built once the value is known to be an object.
            if (!it.value().isObject())
                in.fail(QStringLiteral("clusters.") + it.key(), QStringLiteral("expected an object"));
            const QJsonObject cluster = it.value().toObject();
            const detail::FieldReader cr(at, cluster);
            QList<UserContentGroup> groups;
            const QList<QJsonObject> channels = objectList(cr, QStringLiteral("channels"));
            for (qsizetype i = 0; i < channels.size(); ++i) {
                // The path names the exact place, such as "UserContent.clusters.a.channels[0]" for
                // the first channel under key "a".
                groups.append(groupOf(channels[i], at + QStringLiteral(".channels[%1]").arg(i)));
                c.totalMessages += groups.last().messages.size();
            }
            // A cluster without channels is kept too, with an empty list.
            c.clusters.append({it.key(), std::move(groups)});
        }
    }
    c.unreachableClusters = texts(in, QStringLiteral("unreachable_clusters"));
    return c;
}

UserContentSummary UserContentSummary::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("UserContentSummary"), o);
    UserContentSummary s;
    s.available = in.boolOrNone(QStringLiteral("available")).value_or(false);
    // Read whatever the flag says, so a text can be present while `available` is false.
    s.summary = in.textOrNone(QStringLiteral("summary"));
    (void)in.wholeOrNone(QStringLiteral("message_count"));
    return s;
}

} // namespace ch
