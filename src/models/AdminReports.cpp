/*
 * Reads the answers about user reports: queue pages, single reports, the inspection of the
 * reported thing and the messages around it. The list and detail forms of a report share one
 * helper for their common keys. The inspection is chosen by a type string and built by a template
 * that reads the top-level keys first and then hands the nested body to a lambda for that kind.
 * Some keys are read only to check them, and their values are dropped.
 */
#include "models/AdminReports.h"

#include "models/FieldReader.h"

namespace ch {

namespace {
// Fills the part that AdminReport and AdminReportDetail have in common. The caller supplies the
// reader, so a failure carries the label of the record being read. The last read checks
// "updated_at" as a required date without keeping it; dropping that line would accept replies that
// are refused now.
void readReport(const detail::FieldReader& in, AdminReport& r)
{
    r.reportId = in.text(QStringLiteral("report_id"));
    // Without a reporter object both optionals stay empty, and the same holds for either key
    // missing inside it.
    if (const std::optional<QJsonObject> reporter = in.objectOrNone(QStringLiteral("reporter"))) {
        const detail::FieldReader who(QStringLiteral("AdminReport.reporter"), *reporter);
        r.reporterUserId = who.textOrNone(QStringLiteral("user_id"));
        r.reporterHandle = who.textOrNone(QStringLiteral("handle"));
    }
    r.entityType = in.text(QStringLiteral("entity_type"));
    r.entityId = in.text(QStringLiteral("entity_id"));
    r.category = in.text(QStringLiteral("category"));
    r.status = in.text(QStringLiteral("status"));
    // An absent priority becomes 5, the same as the member's initializer, so a sent 5 and a
    // missing one look alike.
    r.priority = in.wholeOrNone(QStringLiteral("priority")).value_or(5);
    r.assignedTo = in.textOrNone(QStringLiteral("assigned_to"));
    r.createdAt = in.date(QStringLiteral("created_at"));
    (void)in.date(QStringLiteral("updated_at"));
}

// Collects an array of objects as raw JSON, leaving their keys unchecked. An absent array gives an
// empty list, but one element of another type fails the read instead of being skipped.
QList<QJsonObject> objects(const detail::FieldReader& in, const QString& key)
{
    QList<QJsonObject> out;
    const std::optional<QJsonArray> a = in.arrayOrNone(key);
    if (!a)
        return out;
    for (qsizetype i = 0; i < a->size(); ++i) {
        // The index goes into the key to point at the element: for "authorities" holding [{}, 7]
        // the failure names "authorities[1]".
        if (!a->at(i).isObject())
            in.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), QStringLiteral("expected an object"));
        out.append(a->at(i).toObject());
    }
    return out;
}

// Makes the nested author, owner or uploader mandatory, since recordOrNone alone would let it be
// absent. As in objects(), a failure must leave the function, here because the optional is
// dereferenced next.
InspectorAuthor authorOf(const detail::FieldReader& in, const QString& key)
{
    std::optional<InspectorAuthor> a = in.recordOrNone<InspectorAuthor>(key);
    if (!a)
        in.fail(key, QStringLiteral("required key is missing"));
    return *a;
}

// Must be given the reader of the outer object: these keys sit beside "inspector", not inside it.
void readTop(const detail::FieldReader& top, InspectedReport& r)
{
    r.reportId = top.text(QStringLiteral("report_id"));
    r.entityType = top.text(QStringLiteral("entity_type"));
    r.source = top.textOrNone(QStringLiteral("source"));
}

// Builds one kind of inspection. T has to derive from InspectedReport, so that readTop can fill
// its base, and be an alternative of ReportInspector, so that the return converts. The outer keys
// are read before the body, so a missing "report_id" is reported ahead of any fault inside
// "inspector".
template <class T, class Fill>
ReportInspector typed(const detail::FieldReader& top, const QJsonObject& body, Fill fill)
{
    T t;
    readTop(top, t);
    const detail::FieldReader in(QStringLiteral("ReportInspector.inspector"), body);
    fill(in, t);
    return t;
}
} // namespace

// Lists the closed states, so any other status counts as open, including an unfamiliar one, an
// empty one or "Resolved" with a capital, as the comparison is case-sensitive. A new closed state
// has to be added here.
bool AdminReport::isOpenForHandling() const
{
    return status != QLatin1String("resolved") && status != QLatin1String("dismissed")
        && status != QLatin1String("withdrawn");
}

AdminReport AdminReport::fromJson(const QJsonObject& o)
{
    AdminReport r;
    readReport(detail::FieldReader(QStringLiteral("AdminReport"), o), r);
    return r;
}

AdminReportPage AdminReportPage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("AdminReportPage"), o);
    // The braces fill the members by position, so their order in the struct matters.
    return AdminReportPage{in.records<AdminReport>(QStringLiteral("reports")), in.textOrNone(QStringLiteral("next_cursor"))};
}

AdminReportDetail AdminReportDetail::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("AdminReportDetail"), o);
    AdminReportDetail d;
    // The detail reply is flat: the shared keys and the extra ones below come from the same object
    // through the same reader. "reviewed_at" and "context" are also read further down, but only to
    // check their types.
    readReport(in, d);
    d.detail = in.textOrNone(QStringLiteral("detail"));
    d.reviewedBy = in.textOrNone(QStringLiteral("reviewed_by"));
    (void)in.dateOrNone(QStringLiteral("reviewed_at"));
    d.actionTaken = in.textOrNone(QStringLiteral("action_taken"));
    d.actionNotes = in.textOrNone(QStringLiteral("action_notes"));
    d.preserveUntil = in.dateOrNone(QStringLiteral("preserve_until"));
    d.authorities = objects(in, QStringLiteral("authorities"));
    (void)in.objectOrNone(QStringLiteral("context"));
    return d;
}

InspectorAuthor InspectorAuthor::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("InspectorAuthor"), o);
    return InspectorAuthor{in.text(QStringLiteral("user_id")), in.textOrNone(QStringLiteral("handle"))};
}

// Picks the variant's alternative in three steps: the flag, the type string, then the fallback.
// Only an unrecognised type falls back; a recognised kind that lacks a required key fails instead
// of turning into an unavailable result.
ReportInspector reportInspectorFromJson(const QJsonObject& o)
{
    const detail::FieldReader top(QStringLiteral("ReportInspector"), o);
    // All four keys are optional here, because a reply about something unavailable may carry few
    // of them. The lambda holds a reference to `top`, so it must not outlive this call.
    const auto unavailable = [&top] {
        return UnavailableInspector{top.textOrNone(QStringLiteral("report_id")), top.textOrNone(QStringLiteral("entity_type")),
                                    top.textOrNone(QStringLiteral("source")), top.textOrNone(QStringLiteral("reason"))};
    };
    // Only a JSON true counts. The string "true" or the number 1 is ignored, and the reply is then
    // judged by its type.
    const QJsonValue flag = o.value(QStringLiteral("unavailable"));
    if (flag.isBool() && flag.toBool())
        return unavailable();
    // A missing "inspector" becomes an empty object, whose type reads as an empty string, matches
    // no kind and ends in the fallback.
    const QJsonObject body = top.objectOrNone(QStringLiteral("inspector")).value_or(QJsonObject());
    // Read through QJsonValue rather than the reader, so a type that is not a string gives an
    // empty string and no failure.
    const QString type = body.value(QStringLiteral("type")).toString();
    using R = detail::FieldReader;
    if (type == QLatin1String("user"))
        return typed<UserInspector>(top, body, [](const R& in, UserInspector& u) {
            u.userId = in.text(QStringLiteral("user_id"));
            u.handle = in.text(QStringLiteral("handle"));
            u.displayName = in.textOrNone(QStringLiteral("display_name"));
            u.registeredAt = in.date(QStringLiteral("registered_at"));
            // Absent flags and counts read as false and 0, while the identity keys and the
            // registration date have no fallback.
            u.isBanned = in.boolOrNone(QStringLiteral("is_banned")).value_or(false);
            u.reportsAgainstCount = in.wholeOrNone(QStringLiteral("reports_against_count")).value_or(0);
            u.reportsFiledCount = in.wholeOrNone(QStringLiteral("reports_filed_count")).value_or(0);
            u.recentActions = objects(in, QStringLiteral("recent_actions"));
        });
    if (type == QLatin1String("guild"))
        return typed<GuildInspector>(top, body, [](const R& in, GuildInspector& g) {
            g.serverId = in.text(QStringLiteral("server_id"));
            g.name = in.text(QStringLiteral("name"));
            g.description = in.textOrNone(QStringLiteral("description"));
            g.createdAt = in.date(QStringLiteral("created_at"));
            // A guild without an owner object fails the whole inspection.
            g.owner = authorOf(in, QStringLiteral("owner"));
            g.memberCount = in.wholeOrNone(QStringLiteral("member_count")).value_or(0);
            g.reportHistory = objects(in, QStringLiteral("report_history"));
        });
    if (type == QLatin1String("message"))
        return typed<MessageInspector>(top, body, [](const R& in, MessageInspector& m) {
            m.messageId = in.text(QStringLiteral("message_id"));
            m.channelId = in.text(QStringLiteral("channel_id"));
            // The text may be absent while the author may not, so callers have to handle a message
            // without content.
            m.content = in.textOrNone(QStringLiteral("content"));
            m.author = authorOf(in, QStringLiteral("author"));
            m.createdAt = in.date(QStringLiteral("created_at"));
            m.editedAt = in.dateOrNone(QStringLiteral("edited_at"));
            m.isDeleted = in.boolOrNone(QStringLiteral("is_deleted")).value_or(false);
            m.attachments = in.records<InspectorAttachmentChip>(QStringLiteral("attachments"));
        });
    if (type == QLatin1String("attachment"))
        return typed<AttachmentInspector>(top, body, [](const R& in, AttachmentInspector& a) {
            a.attachmentId = in.text(QStringLiteral("attachment_id"));
            a.filename = in.text(QStringLiteral("filename"));
            a.contentType = in.text(QStringLiteral("content_type"));
            // A size of 0 can mean that none was sent; the status two lines on is required.
            a.sizeBytes = in.wholeOrNone(QStringLiteral("size_bytes")).value_or(0);
            a.status = in.text(QStringLiteral("status"));
            a.uploader = authorOf(in, QStringLiteral("uploader"));
            a.createdAt = in.date(QStringLiteral("created_at"));
            a.isPreviewable = in.boolOrNone(QStringLiteral("is_previewable")).value_or(false);
        });
    if (type == QLatin1String("forum_post"))
        return typed<ForumPostInspector>(top, body, [](const R& in, ForumPostInspector& p) {
            p.postId = in.text(QStringLiteral("post_id"));
            p.channelId = in.text(QStringLiteral("channel_id"));
            p.threadTitle = in.text(QStringLiteral("thread_title"));
            // The post's text is under "body", whereas messages and forum comments use "content".
            p.body = in.textOrNone(QStringLiteral("body"));
            p.author = authorOf(in, QStringLiteral("author"));
            p.createdAt = in.date(QStringLiteral("created_at"));
            p.editedAt = in.dateOrNone(QStringLiteral("edited_at"));
        });
    if (type == QLatin1String("forum_comment"))
        return typed<ForumCommentInspector>(top, body, [](const R& in, ForumCommentInspector& c) {
            // A comment needs three ids, its own, the post's and the channel's, and the thread
            // title as well.
            c.commentId = in.text(QStringLiteral("comment_id"));
            c.postId = in.text(QStringLiteral("post_id"));
            c.channelId = in.text(QStringLiteral("channel_id"));
            c.threadTitle = in.text(QStringLiteral("thread_title"));
            c.content = in.textOrNone(QStringLiteral("content"));
            c.author = authorOf(in, QStringLiteral("author"));
            c.createdAt = in.date(QStringLiteral("created_at"));
            c.editedAt = in.dateOrNone(QStringLiteral("edited_at"));
        });
    // Reached for every type not matched above, so a new kind needs both a branch here and an
    // alternative in the variant.
    return unavailable();
}

// Looser than the "message" inspection: here the channel and the author may be missing, so neither
// can be relied on.
ReportContextMessage ReportContextMessage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ReportContextMessage"), o);
    ReportContextMessage m;
    m.messageId = in.text(QStringLiteral("message_id"));
    m.channelId = in.textOrNone(QStringLiteral("channel_id"));
    m.content = in.textOrNone(QStringLiteral("content"));
    if (const std::optional<QJsonObject> author = in.objectOrNone(QStringLiteral("author"))) {
        const detail::FieldReader a(QStringLiteral("ReportContextMessage.author"), *author);
        // An author object without "user_id" also leaves this empty, so an empty id does not prove
        // that the author was absent.
        m.authorUserId = a.textOr(QStringLiteral("user_id"), QString());
        m.authorHandle = a.textOrNone(QStringLiteral("handle"));
    }
    m.createdAt = in.date(QStringLiteral("created_at"));
    m.editedAt = in.dateOrNone(QStringLiteral("edited_at"));
    m.isDeleted = in.boolOrNone(QStringLiteral("is_deleted")).value_or(false);
    m.attachments = in.records<InspectorAttachmentChip>(QStringLiteral("attachments"));
    return m;
}

ReportContextPage ReportContextPage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ReportContextPage"), o);
    ReportContextPage p;
    // The anchor and both cursors are independent optionals; a page may come with one cursor and
    // not the other.
    p.anchorId = in.textOrNone(QStringLiteral("anchor_id"));
    p.messages = in.records<ReportContextMessage>(QStringLiteral("messages"));
    p.beforeCursor = in.textOrNone(QStringLiteral("before_cursor"));
    p.afterCursor = in.textOrNone(QStringLiteral("after_cursor"));
    return p;
}

} // namespace ch
