// The operators' moderation and compliance area of the global service: the reports users file,
// the inspection of what they point at, histories with deleted messages and earlier texts, the
// retention registry with its holds, data requests and one user's content. Administrators only;
// the purge rules are enforced here, whatever the client shows.

#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/DmData.h"
#include "devservice/world/ForumData.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ModerationData.h"
#include "devservice/world/SocialData.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace ch::devservice {
namespace {

// Put before every path that goes through add() at the end; the public file links lie outside it.
const QString base = QStringLiteral("/api/v1/admin/");
// Used both when a token is issued and for the "expires_at" that previewUrl() reports, so the two
// stay in step.
constexpr int previewLifetimeSeconds = 300;

// Times leave in UTC with milliseconds, whatever time zone the stored value has.
QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// Optional texts are stored as empty strings; the client gets null for them.
QJsonValue textOrNull(const QString& s)
{
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

QJsonValue dateOrNull(const std::optional<QDateTime>& t)
{
    // An empty optional and an invalid date both become null. A plain QDateTime converts to the
    // optional, so an edit time that was never set can be passed in directly.
    return t && t->isValid() ? QJsonValue(iso(*t)) : QJsonValue(QJsonValue::Null);
}

ModerationData& mod(RequestContext& c)
{
    return c.world().part<ModerationData>();
}

SocialData& social(RequestContext& c)
{
    return c.world().part<SocialData>();
}

MessageData& messages(RequestContext& c)
{
    return c.world().part<MessageData>();
}

Handler adminOnly(Handler handler)
{
    // The flag is read at each request and not when the route is registered, so a change to a
    // user's admin flag counts from the next call on.
    return [handler = std::move(handler)](RequestContext& c) {
        const User* user = c.user();
        if (!user || !user->isAdmin)
            return Reply::forbidden(QStringLiteral("Administrators only"), QStringLiteral("admin_required"));
        return handler(c);
    };
}

// Notes an operator's action under the signed-in user. The handlers call it after their change, so
// refused requests leave no entry.
void audit(RequestContext& c, const QString& action, const QString& targetType, const QString& targetId,
           const QJsonObject& details = {})
{
    c.world().part<AdminData>().record(c.userId, action, targetType, targetId, details);
}

// Gives null for a user the world does not know, so records that outlive an account can still be
// shown.
QJsonValue handleOf(RequestContext& c, const QString& userId)
{
    const User* u = c.world().userById(userId);
    return u ? QJsonValue(u->globalHandle) : QJsonValue(QJsonValue::Null);
}

// The id is passed on even when no user has it; only the handle is null then.
QJsonObject author(RequestContext& c, const QString& userId)
{
    return QJsonObject{{QStringLiteral("user_id"), userId}, {QStringLiteral("handle"), handleOf(c, userId)}};
}

Reply badDirection()
{
    return Reply::validation({{QStringLiteral("direction"), QStringLiteral("before or after")}});
}

// ---- files reached by short-lived links

QString fileUrl(RequestContext& c, const QString& fileId)
{
    // Each call issues a token of its own, so two links to the same file carry separate tokens.
    return c.listener.baseUrl + QStringLiteral("/_moderation/files/") + mod(c).issueToken(fileId, previewLifetimeSeconds);
}

// One shape for the two kinds of file, evidence and message attachments, so that the code below
// need not know where a file came from. It holds values, not pointers into the stores.
struct FileView {
    QString filename;
    QString contentType;
    qint64 size = 0;
    QString status;
    QString ownerId;
    QDateTime createdAt;
    QByteArray bytes;
};

std::optional<FileView> fileOf(RequestContext& c, const QString& id)
{
    // Evidence is looked up first and wins if an id is in both stores. It has no owner to give,
    // and its creation time is the moment of this call, so two calls report different times.
    if (const EvidenceFile* f = mod(c).file(id))
        return FileView{f->filename, f->contentType, f->bytes.size(), f->status, QString(), QDateTime::currentDateTimeUtc(), f->bytes};
    // The size is the one recorded for the attachment, not the length of its bytes; the status
    // stays "pending" until the upload is marked as received.
    if (const StoredAttachment* a = messages(c).attachment(id))
        return FileView{a->filename, a->contentType, a->sizeBytes, a->received ? QStringLiteral("available") : QStringLiteral("pending"),
                        a->ownerId, a->createdAt, a->bytes};
    return std::nullopt;
}

Reply serveFile(RequestContext& c)
{
    // Two lookups, token to id and id to file. If either fails the answer is the same, so the
    // reply does not tell a dead link from a missing file.
    const std::optional<QString> id = mod(c).resolve(c.param(QStringLiteral("token")));
    const std::optional<FileView> f = id ? fileOf(c, *id) : std::nullopt;
    if (!f)
        return Reply::notFound(QStringLiteral("Link expired"), QStringLiteral("link_expired"));
    return Reply::bytes(f->bytes, f->contentType.toUtf8());
}

QJsonObject chipJson(RequestContext& c, const QString& id)
{
    const std::optional<FileView> f = fileOf(c, id);
    // Only images and videos get a preview link; a PDF, for instance, gets just the download link.
    const bool shown = f && (f->contentType.startsWith(QLatin1String("image/")) || f->contentType.startsWith(QLatin1String("video/")));
    return QJsonObject{{QStringLiteral("attachment_id"), id},
                       {QStringLiteral("filename"), f ? f->filename : QStringLiteral("file")},
                       {QStringLiteral("content_type"), f ? f->contentType : QStringLiteral("application/octet-stream")},
                       {QStringLiteral("status"), f ? f->status : QStringLiteral("pending")},
                       {QStringLiteral("preview_url"), shown ? QJsonValue(fileUrl(c, id)) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("download_url"), f ? QJsonValue(fileUrl(c, id)) : QJsonValue(QJsonValue::Null)}};
}

// ---- messages as operators see them: deleted ones and earlier texts included

struct SeenMessage {
    // One shape for live and retained messages. A set deletedAt marks a message from the retained
    // ones; for a live message it is empty.
    QString messageId;
    QString channelId;
    QString authorId;
    QString content;
    QDateTime createdAt;
    QDateTime editedAt;
    std::optional<QDateTime> deletedAt;
    QStringList attachmentIds;
};

QList<SeenMessage> channelMessages(RequestContext& c, const QString& channelId)
{
    QList<SeenMessage> out;
    for (const StoredMessage& m : messages(c).messages(channelId))
        out.append(SeenMessage{m.messageId, channelId, m.authorId, m.content, m.createdAt, m.updatedAt, std::nullopt, m.attachmentIds});
    // Retained messages come from one list for all channels, so they are filtered here. They carry
    // neither an edit time nor attachment ids into the result.
    for (const RetainedMessage& r : mod(c).retained())
        if (r.channelId == channelId)
            out.append(SeenMessage{r.messageId, channelId, r.authorId, r.content, r.createdAt, {}, r.deletedAt, {}});
    // Live and retained messages were appended one group after the other, so they are merged by
    // time here. Cursors are indexes into this order; the stable sort keeps messages of the same
    // instant in the same order from one request to the next.
    std::stable_sort(out.begin(), out.end(), [](const SeenMessage& a, const SeenMessage& b) { return a.createdAt < b.createdAt; });
    return out;
}

std::optional<SeenMessage> findMessage(RequestContext& c, const QString& messageId)
{
    // The live message comes first; the retained ones are searched only if there is none, which is
    // how a deleted message can still be found by its id.
    if (const StoredMessage* m = messages(c).message(messageId))
        return SeenMessage{m->messageId, m->channelId, m->authorId, m->content, m->createdAt, m->updatedAt, std::nullopt, m->attachmentIds};
    for (const RetainedMessage& r : mod(c).retained())
        if (r.messageId == messageId)
            return SeenMessage{r.messageId, r.channelId, r.authorId, r.content, r.createdAt, {}, r.deletedAt, {}};
    return std::nullopt;
}

QJsonObject historyMessageJson(RequestContext& c, const SeenMessage& m, bool withVersions)
{
    // Building a chip issues file tokens, so every message put on a page creates new links for its
    // attachments.
    QJsonArray chips;
    for (const QString& id : m.attachmentIds)
        chips.append(chipJson(c, id));
    QJsonObject o{{QStringLiteral("message_id"), m.messageId},
                  {QStringLiteral("channel_id"), m.channelId},
                  {QStringLiteral("content"), m.content},
                  {QStringLiteral("author"), author(c, m.authorId)},
                  {QStringLiteral("created_at"), iso(m.createdAt)},
                  {QStringLiteral("edited_at"), dateOrNull(m.editedAt)},
                  {QStringLiteral("is_deleted"), m.deletedAt.has_value()},
                  {QStringLiteral("deleted_at"), dateOrNull(m.deletedAt)},
                  {QStringLiteral("attachments"), chips}};
    // Histories ask for the earlier texts and get an array, empty for a message that was not
    // edited; the context of a report leaves the key out altogether.
    if (withVersions) {
        QJsonArray versions;
        for (const MessageEdit& e : mod(c).edits())
            if (e.messageId == m.messageId)
                versions.append(QJsonObject{{QStringLiteral("edit_id"), e.editId}, {QStringLiteral("old_content"), e.oldContent},
                                            {QStringLiteral("edited_at"), iso(e.editedAt)}});
        o.insert(QStringLiteral("versions"), versions);
    }
    return o;
}

// A window of `list` by cursor (an index) and direction, or around the anchor, or the newest.
struct Window {
    // The range is half open: start belongs to it, end does not. When ok is false the cursor was
    // unusable and the range means nothing.
    qsizetype start = 0;
    qsizetype end = 0;
    bool ok = true;
};

Window windowOf(RequestContext& c, qsizetype size, qsizetype anchorAt, int limit, int overlap)
{
    // A cursor goes before the anchor, and the anchor before the newest entries. Any direction
    // other than "before", an empty one included, reads forward from the cursor; callers check the
    // allowed words themselves.
    const QString direction = c.queryValue(QStringLiteral("direction"));
    const QString cursorText = c.queryValue(QStringLiteral("cursor"));
    bool okCursor = true;
    // Minus one stands for "no cursor", and a negative number in the query is treated the same
    // way. A cursor equal to the size is valid and leads to the end of the list.
    const qsizetype cursor = cursorText.isEmpty() ? -1 : cursorText.toLongLong(&okCursor);
    if (!okCursor || cursor > size)
        return Window{0, 0, false};
    Window w;
    if (cursor >= 0 && direction == QLatin1String("before")) {
        // The overlap repeats entries the client already has, on top of the limit. With size 100,
        // cursor 40, limit 20 and overlap 2 the window is 20 to 42, which is 22 entries.
        w.end = std::min(size, cursor + overlap);
        w.start = std::max<qsizetype>(0, cursor - limit);
    } else if (cursor >= 0) {
        // The mirror image going forward: cursor 60, limit 20 and overlap 2 give 58 to 80, so 58
        // and 59 are repeated.
        w.start = std::max<qsizetype>(0, cursor - overlap);
        w.end = std::min(size, cursor + limit);
    } else if (anchorAt >= 0) {
        // The anchor is put in the middle: at 50 with limit 20 the window is 40 to 60. Near the
        // front it is shifted, so an anchor at 3 gives 0 to 20; near the end it is cut, so 98 of
        // 100 gives 88 to 100.
        w.start = std::max<qsizetype>(0, anchorAt - limit / 2);
        w.end = std::min(size, w.start + limit);
    } else {
        w.end = size;
        // Without a cursor or an anchor the window is the tail of the list: 100 entries with limit
        // 20 give 80 to 100.
        w.start = std::max<qsizetype>(0, size - limit);
    }
    return w;
}

// ---- reports

int priorityOf(const QString& category)
{
    // A lower number is more urgent, and listReports() sorts by it. A category that is not named
    // here gets 5; no category gives 4.
    if (category == QLatin1String("csam"))
        return 1;
    if (category == QLatin1String("terrorism") || category == QLatin1String("illegal_content"))
        return 2;
    if (category == QLatin1String("hate_speech") || category == QLatin1String("harassment"))
        return 3;
    return 5;
}

// The short form used in lists; getReport() adds the review and escalation fields to it. The
// priority is worked out from the category each time and is not stored, and "updated_at" repeats
// the filing time.
QJsonObject reportJson(RequestContext& c, const ModerationReport& r)
{
    return QJsonObject{
        {QStringLiteral("report_id"), r.reportId},
        {QStringLiteral("reporter"), author(c, r.reporterId)},
        {QStringLiteral("entity_type"), r.entityType},
        {QStringLiteral("entity_id"), r.entityId},
        {QStringLiteral("category"), r.category},
        {QStringLiteral("status"), r.status},
        {QStringLiteral("priority"), priorityOf(r.category)},
        {QStringLiteral("assigned_to"), QJsonValue::Null},
        {QStringLiteral("created_at"), iso(r.createdAt)},
        {QStringLiteral("updated_at"), iso(r.createdAt)},
    };
}

Reply listReports(RequestContext& c)
{
    bool okCursor = true;
    bool okLimit = true;
    const QString cursorText = c.queryValue(QStringLiteral("cursor"));
    const int start = cursorText.isEmpty() ? 0 : cursorText.toInt(&okCursor);
    // The limit is required: without it toInt() fails on the empty text and the request is
    // refused. The cursor may be left out and then means the start.
    const int limit = c.queryValue(QStringLiteral("limit")).toInt(&okLimit);
    if (!okCursor || !okLimit || start < 0 || limit < 1 || limit > 100)
        return Reply::validation({{QStringLiteral("limit"), QStringLiteral("limit or cursor out of range")}});
    const QString status = c.queryValue(QStringLiteral("status"));
    const QString category = c.queryValue(QStringLiteral("category"));
    // These point into the stored reports to avoid copying them, so the reports must not change
    // before the page is built.
    QList<const ModerationReport*> matching;
    for (const ModerationReport& r : social(c).reports())
        if ((status.isEmpty() || r.status == status) && (category.isEmpty() || r.category == category))
            matching.append(&r);
    // Most urgent first, then newest.
    std::stable_sort(matching.begin(), matching.end(), [](const ModerationReport* a, const ModerationReport* b) {
        const int pa = priorityOf(a->category);
        const int pb = priorityOf(b->category);
        // Priority decides first and age only breaks ties: an old report of priority 1 stands
        // above one of priority 3 filed just now.
        return pa != pb ? pa < pb : a->createdAt > b->createdAt;
    });
    QJsonArray page;
    for (qsizetype i = start; i < matching.size() && i < start + limit; ++i)
        page.append(reportJson(c, *matching[i]));
    // The cursor is an offset into the sorted matches. With 45 matches and limit 20 the replies
    // carry "20", then "40", then null. The client must keep the same filters, since the offset
    // counts matches.
    const bool more = start + limit < matching.size();
    return Reply::json(QJsonObject{{QStringLiteral("reports"), page},
                                   {QStringLiteral("next_cursor"), more ? QJsonValue(QString::number(start + limit))
                                                                        : QJsonValue(QJsonValue::Null)}});
}

// Null when the id is unknown, so callers test it first. The pointer is to the stored report,
// which is how actionReport() changes it.
ModerationReport* pathReport(RequestContext& c)
{
    return social(c).report(c.param(QStringLiteral("reportId")));
}

Reply reportNotFound()
{
    return Reply::notFound(QStringLiteral("Report not found"), QStringLiteral("report_not_found"));
}

Reply getReport(RequestContext& c)
{
    const ModerationReport* r = pathReport(c);
    if (!r)
        return reportNotFound();
    QJsonObject o = reportJson(c, *r);
    QJsonArray authorities;
    // value() gives an empty list for a report that was not escalated and creates no entry for it,
    // unlike the [] in escalateReport().
    for (const QJsonObject& a : c.world().part<AdminData>().escalations().value(r->reportId))
        authorities.append(a);
    // An operator can set a report back to "pending", and actionReport() notes the reviewer then
    // as well. This flag hides reviewer and time for such a report.
    const bool reviewed = r->status != QLatin1String("pending");
    o.insert(QStringLiteral("detail"), textOrNull(r->detail));
    o.insert(QStringLiteral("reviewed_by"), reviewed ? handleOf(c, r->reviewedBy) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("reviewed_at"), reviewed && r->reviewedAt.isValid() ? QJsonValue(iso(r->reviewedAt)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("action_taken"), textOrNull(r->actionTaken));
    o.insert(QStringLiteral("action_notes"), textOrNull(r->actionNotes));
    // Worked out from the filing time, not stored: a report filed on 1 March gives 30 May.
    o.insert(QStringLiteral("preserve_until"), iso(r->createdAt.addDays(90)));
    o.insert(QStringLiteral("authorities"), authorities);
    return Reply::json(o);
}

QJsonObject top(const ModerationReport& r)
{
    // The source follows from the prefix of the type: "cs_message" gives "cs", while "dm_message"
    // and "user" give "qor".
    return QJsonObject{{QStringLiteral("report_id"), r.reportId}, {QStringLiteral("entity_type"), r.entityType},
                       {QStringLiteral("source"), r.entityType.startsWith(QLatin1String("cs_")) ? QStringLiteral("cs") : QStringLiteral("qor")}};
}

// The report itself exists, so a missing target is told in a normal JSON reply with a reason, and
// not as a "not found" error.
Reply unavailable(const ModerationReport& r, const QString& reason)
{
    QJsonObject o = top(r);
    o.insert(QStringLiteral("unavailable"), true);
    o.insert(QStringLiteral("reason"), reason);
    return Reply::json(o);
}

Reply inspectReport(RequestContext& c)
{
    const ModerationReport* r = pathReport(c);
    if (!r)
        return reportNotFound();
    // Each branch below adds one "inspector" object whose "type" tells the client how to read it.
    // A type without a branch falls through to the "unsupported" answer at the end.
    QJsonObject o = top(*r);
    const QString& type = r->entityType;
    if (type == QLatin1String("user")) {
        const User* u = c.world().userById(r->entityId);
        if (!u)
            return unavailable(*r, QStringLiteral("not_found"));
        int against = 0;
        int filed = 0;
        for (const ModerationReport& other : social(c).reports()) {
            // Each comparison adds 0 or 1. The report being inspected is counted too, so "against"
            // is at least 1 here, and a user who reported themselves is counted on both sides.
            against += other.entityType == QLatin1String("user") && other.entityId == u->userId;
            filed += other.reporterId == u->userId;
        }
        QJsonArray actions;
        // Takes the first five entries about this user in the order the audit list has them; the
        // list is not sorted here.
        for (const AuditEntry& a : c.world().part<AdminData>().audit())
            if (a.targetId == u->userId && actions.size() < 5)
                actions.append(QJsonObject{{QStringLiteral("event_type"), a.action}, {QStringLiteral("created_at"), iso(a.createdAt)}});
        o.insert(QStringLiteral("inspector"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("user")}, {QStringLiteral("user_id"), u->userId},
                             {QStringLiteral("handle"), u->globalHandle}, {QStringLiteral("display_name"), textOrNull(u->displayName)},
                             {QStringLiteral("registered_at"), iso(u->createdAt)},
                             {QStringLiteral("is_banned"), c.world().part<AdminData>().bannedUsers().contains(u->userId)},
                             {QStringLiteral("reports_against_count"), against}, {QStringLiteral("reports_filed_count"), filed},
                             {QStringLiteral("recent_actions"), actions}});
        return Reply::json(o);
    }
    if (type == QLatin1String("guild")) {
        const CommunityServer* s = c.world().server(r->entityId);
        if (!s)
            return unavailable(*r, QStringLiteral("not_found"));
        QJsonArray history;
        // Matches by the server a report belongs to and not by its type, so reports about things
        // inside the server count as well. The report at hand is left out, and ten entries are the
        // most.
        for (const ModerationReport& other : social(c).reports())
            if (other.reportId != r->reportId && other.entityServerId == s->serverId && history.size() < 10)
                history.append(QJsonObject{{QStringLiteral("report_id"), other.reportId}, {QStringLiteral("category"), other.category},
                                           {QStringLiteral("status"), other.status}});
        o.insert(QStringLiteral("inspector"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("guild")}, {QStringLiteral("server_id"), s->serverId},
                             {QStringLiteral("name"), s->name}, {QStringLiteral("description"), textOrNull(s->description)},
                             {QStringLiteral("created_at"), iso(QDateTime::currentDateTimeUtc().addDays(-120))},
                             {QStringLiteral("owner"), author(c, s->ownerUserId)},
                             {QStringLiteral("member_count"), int(s->memberIds.size())},
                             {QStringLiteral("report_history"), history}});
        return Reply::json(o);
    }
    if (type == QLatin1String("cs_message") || type == QLatin1String("dm_message")) {
        // findMessage() also looks through the retained messages, so a message deleted after it
        // was reported can still be inspected with its text.
        const std::optional<SeenMessage> m = findMessage(c, r->entityId);
        if (!m)
            return unavailable(*r, QStringLiteral("not_found"));
        QJsonArray chips;
        for (const QString& id : m->attachmentIds)
            chips.append(chipJson(c, id));
        o.insert(QStringLiteral("inspector"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("message")}, {QStringLiteral("message_id"), m->messageId},
                             {QStringLiteral("channel_id"), m->channelId}, {QStringLiteral("content"), m->content},
                             {QStringLiteral("author"), author(c, m->authorId)}, {QStringLiteral("created_at"), iso(m->createdAt)},
                             {QStringLiteral("edited_at"), dateOrNull(m->editedAt)},
                             {QStringLiteral("is_deleted"), m->deletedAt.has_value()}, {QStringLiteral("attachments"), chips}});
        return Reply::json(o);
    }
    if (type == QLatin1String("cs_attachment") || type == QLatin1String("dm_attachment")) {
        const std::optional<FileView> f = fileOf(c, r->entityId);
        if (!f)
            return unavailable(*r, QStringLiteral("not_found"));
        // Evidence files have no owner, and the reporter is then named as the uploader. The type
        // alone decides whether the file is previewable, by the same rule as in chipJson().
        o.insert(QStringLiteral("inspector"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("attachment")}, {QStringLiteral("attachment_id"), r->entityId},
                             {QStringLiteral("filename"), f->filename}, {QStringLiteral("content_type"), f->contentType},
                             {QStringLiteral("size_bytes"), f->size}, {QStringLiteral("status"), f->status},
                             {QStringLiteral("uploader"), author(c, f->ownerId.isEmpty() ? r->reporterId : f->ownerId)},
                             {QStringLiteral("created_at"), iso(f->createdAt)},
                             {QStringLiteral("is_previewable"), f->contentType.startsWith(QLatin1String("image/"))
                                                                     || f->contentType.startsWith(QLatin1String("video/"))}});
        return Reply::json(o);
    }
    ForumData& forum = c.world().part<ForumData>();
    if (type == QLatin1String("forum_post")) {
        const ForumPostData* p = forum.post(r->entityId);
        if (!p)
            return unavailable(*r, QStringLiteral("not_found"));
        o.insert(QStringLiteral("inspector"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("forum_post")}, {QStringLiteral("post_id"), p->postId},
                             {QStringLiteral("channel_id"), p->channelId}, {QStringLiteral("thread_title"), p->title},
                             {QStringLiteral("body"), p->body}, {QStringLiteral("author"), author(c, p->authorId)},
                             {QStringLiteral("created_at"), iso(p->createdAt)}, {QStringLiteral("edited_at"), dateOrNull(p->editedAt)}});
        return Reply::json(o);
    }
    if (type == QLatin1String("forum_comment")) {
        const ForumCommentData* cm = forum.comment(r->entityId);
        // The thread title comes from the post, so a comment whose post is gone is reported as not
        // found, although the comment itself is still there.
        const ForumPostData* p = cm ? forum.post(cm->postId) : nullptr;
        if (!cm || !p)
            return unavailable(*r, QStringLiteral("not_found"));
        o.insert(QStringLiteral("inspector"),
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("forum_comment")}, {QStringLiteral("comment_id"), cm->commentId},
                             {QStringLiteral("post_id"), cm->postId}, {QStringLiteral("channel_id"), cm->channelId},
                             {QStringLiteral("thread_title"), p->title}, {QStringLiteral("content"), cm->content},
                             {QStringLiteral("author"), author(c, cm->authorId)}, {QStringLiteral("created_at"), iso(cm->createdAt)},
                             {QStringLiteral("edited_at"), dateOrNull(cm->editedAt)}});
        return Reply::json(o);
    }
    return unavailable(*r, QStringLiteral("unsupported"));
}

Reply escalateReport(RequestContext& c)
{
    const ModerationReport* r = pathReport(c);
    if (!r)
        return reportNotFound();
    const QString authority = c.jsonObject().value(QStringLiteral("authority")).toString();
    // Matched exactly and in lower case; a missing value or "BKA" is refused before anything is
    // stored.
    if (authority != QLatin1String("bka") && authority != QLatin1String("iwf"))
        return Reply::validation({{QStringLiteral("authority"), QStringLiteral("bka or iwf")}});
    // The [] creates an empty list on the first escalation, and the reference lets the append
    // below reach the stored one.
    QList<QJsonObject>& list = c.world().part<AdminData>().escalations()[r->reportId];
    // Filing twice with one authority is one escalation.
    const bool filed = std::any_of(list.begin(), list.end(), [&](const QJsonObject& a) {
        return a.value(QStringLiteral("authority")).toString() == authority;
    });
    if (!filed) {
        // The reference is the authority in capitals and the last six characters of a new id, so
        // one for "iwf" begins with "IWF-".
        list.append(QJsonObject{{QStringLiteral("authority"), authority},
                                {QStringLiteral("submitted_at"), iso(QDateTime::currentDateTimeUtc())},
                                {QStringLiteral("reference"), authority.toUpper() + QLatin1Char('-') + World::newId().right(6)}});
        // Inside the condition, so that repeating the request adds no second audit entry.
        audit(c, QStringLiteral("escalate_report"), QStringLiteral("report"), r->reportId,
              QJsonObject{{QStringLiteral("authority"), authority}});
    }
    // The reply holds every escalation of this report, so a repeated request gets the same list as
    // the first one.
    QJsonArray out;
    for (const QJsonObject& a : list)
        out.append(a);
    return Reply::json(QJsonObject{{QStringLiteral("authorities"), out}});
}

Reply actionReport(RequestContext& c)
{
    ModerationReport* r = pathReport(c);
    if (!r)
        return reportNotFound();
    const QJsonObject body = c.jsonObject();
    // "withdrawn" is a state a report can have but not one an operator can set, so it is missing
    // here and refused as unknown.
    static const QStringList statuses{QStringLiteral("pending"), QStringLiteral("under_review"), QStringLiteral("resolved"),
                                      QStringLiteral("dismissed")};
    const QString status = body.value(QStringLiteral("status")).toString();
    if (!statuses.contains(status))
        return Reply::validation({{QStringLiteral("status"), QStringLiteral("Unknown status")}});
    // A withdrawn report is closed to operators: it is refused before a field is written, so
    // status and notes stay as they were.
    if (r->status == QLatin1String("withdrawn"))
        return Reply::error(409, QStringLiteral("The reporter withdrew this report"), QStringLiteral("report_withdrawn"));
    r->status = status;
    // Only the latest action is kept on the report; an earlier reviewer and time are overwritten
    // and live on in the audit entries.
    r->reviewedBy = c.userId;
    r->reviewedAt = QDateTime::currentDateTimeUtc();
    // Cleared for any status but "resolved", so reopening a resolved report also removes the
    // action it named.
    r->actionTaken = status == QLatin1String("resolved") ? QStringLiteral("content_reviewed") : QString();
    // Without a text in the body the earlier notes stay; an empty text clears them.
    if (body.value(QStringLiteral("action_notes")).isString())
        r->actionNotes = body.value(QStringLiteral("action_notes")).toString();
    audit(c, QStringLiteral("action_report"), QStringLiteral("report"), r->reportId, QJsonObject{{QStringLiteral("status"), status}});
    return Reply::empty(204);
}

Reply previewUrl(RequestContext& c)
{
    const ModerationReport* r = pathReport(c);
    if (!r)
        return reportNotFound();
    const QString id = c.jsonObject().value(QStringLiteral("attachment_id")).toString();
    // Looked up before a link is made, so no token is issued for an id that leads to no file.
    const std::optional<FileView> f = fileOf(c, id);
    if (!f)
        return Reply::notFound(QStringLiteral("Attachment not found"), QStringLiteral("attachment_not_found"));
    // The token and this time are made one after the other from the same lifetime, so "expires_at"
    // can differ from the token's own end by the moment between them.
    return Reply::json(QJsonObject{{QStringLiteral("url"), fileUrl(c, id)},
                                   {QStringLiteral("expires_at"), iso(QDateTime::currentDateTimeUtc().addSecs(previewLifetimeSeconds))},
                                   {QStringLiteral("content_type"), f->contentType}});
}

Reply reportContext(RequestContext& c)
{
    const ModerationReport* r = pathReport(c);
    if (!r)
        return reportNotFound();
    const QString direction = c.queryValue(QStringLiteral("direction"));
    // windowOf() would take an unknown word as "after", so other words are refused here.
    if (!direction.isEmpty() && direction != QLatin1String("before") && direction != QLatin1String("after"))
        return badDirection();
    const std::optional<SeenMessage> reported = findMessage(c, r->entityId);
    // Also the way out for reports that are not about a message: their entity id finds none, and
    // the reply is an empty context, not an error.
    if (!reported)
        return Reply::json(QJsonObject{{QStringLiteral("anchor_id"), QJsonValue::Null}, {QStringLiteral("messages"), QJsonArray()}});
    const QList<SeenMessage> all = channelMessages(c, reported->channelId);
    // The position of the reported message in the merged list; windowOf() centres the first page
    // on it as long as no cursor is given.
    qsizetype at = -1;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].messageId == reported->messageId)
            at = i;
    // Brought into range and not refused: a missing or unreadable limit reads as 0 and becomes 1,
    // and 200 becomes 50.
    const int limit = std::clamp(c.queryValue(QStringLiteral("limit")).toInt(), 1, 50);
    // Without overlap the pages meet exactly. With 100 messages, the anchor at 50 and limit 20 the
    // first page is 40 to 60; its before cursor "40" then leads to 20 to 40.
    const Window w = windowOf(c, all.size(), at, limit, 0);
    if (!w.ok)
        return Reply::validation({{QStringLiteral("cursor"), QStringLiteral("Unknown cursor")}});
    QJsonArray page;
    for (qsizetype i = w.start; i < w.end; ++i)
        page.append(historyMessageJson(c, all[i], false));
    // A null cursor tells the client that this end of the channel is reached. The cursors are
    // positions, so a message that joins or leaves the list between two requests shifts what they
    // point at.
    return Reply::json(QJsonObject{
        {QStringLiteral("anchor_id"), reported->messageId},
        {QStringLiteral("messages"), page},
        {QStringLiteral("before_cursor"), w.start > 0 ? QJsonValue(QString::number(w.start)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("after_cursor"), w.end < all.size() ? QJsonValue(QString::number(w.end)) : QJsonValue(QJsonValue::Null)}});
}

// ---- histories

Reply history(RequestContext& c, bool dm)
{
    const QString direction = c.queryValue(QStringLiteral("direction"));
    if (!direction.isEmpty() && direction != QLatin1String("before") && direction != QLatin1String("after"))
        return badDirection();
    QString channelId;
    QStringList participants;
    // The two kinds of history differ only in how the channel is found and in who counts as a
    // participant; the rest works on the channel id.
    if (dm) {
        const DmChannelRecord* channel = c.world().part<DmData>().channel(c.queryValue(QStringLiteral("dm_channel_id")));
        if (!channel)
            return Reply::json(QJsonObject{{QStringLiteral("unavailable"), true}, {QStringLiteral("reason"), QStringLiteral("not_found")}});
        channelId = channel->dmChannelId;
        participants = channel->memberIds;
    } else {
        const CommunityServer* server = c.world().server(c.queryValue(QStringLiteral("server_id")));
        // The channel is looked up only when the server exists, so a channel that is not null
        // implies a server that is not null, and the comparison below relies on that. A channel of
        // another server is answered as not found.
        const Channel* channel = server ? c.world().channel(c.queryValue(QStringLiteral("channel_id"))) : nullptr;
        if (!channel || channel->serverId != server->serverId)
            return Reply::json(QJsonObject{{QStringLiteral("unavailable"), true}, {QStringLiteral("reason"), QStringLiteral("not_found")}});
        channelId = channel->channelId;
    }
    const QList<SeenMessage> all = channelMessages(c, channelId);
    const QString anchor = c.queryValue(QStringLiteral("anchor_id"));
    // Stays at -1 when no anchor is given or it is not in this channel; the page then shows the
    // newest messages and the reply's "anchor_id" is null.
    qsizetype at = -1;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].messageId == anchor)
            at = i;
    const int limit = std::clamp(c.queryValue(QStringLiteral("limit")).toInt(), 1, 100);
    // With an overlap above zero, pages reached by a cursor repeat messages at the seam, so a
    // client has to recognise them by their id.
    const Window w = windowOf(c, all.size(), at, limit, mod(c).historyOverlap);
    if (!w.ok)
        return Reply::validation({{QStringLiteral("cursor"), QStringLiteral("Unknown cursor")}});
    QJsonArray page;
    QStringList authors;
    for (qsizetype i = w.start; i < w.end; ++i) {
        page.append(historyMessageJson(c, all[i], true));
        // In a server channel the participants are the authors on this page, once each in order of
        // appearance. In a direct channel they are all its members, even those who wrote nothing.
        if (!dm && !authors.contains(all[i].authorId))
            authors.append(all[i].authorId);
    }
    QJsonArray people;
    for (const QString& id : dm ? participants : authors)
        people.append(author(c, id));
    return Reply::json(QJsonObject{
        {QStringLiteral("anchor_id"), at >= 0 ? QJsonValue(anchor) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("messages"), page},
        {QStringLiteral("before_cursor"), w.start > 0 ? QJsonValue(QString::number(w.start)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("after_cursor"), w.end < all.size() ? QJsonValue(QString::number(w.end)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("participants"), people}});
}

// ---- retention

bool expired(const RetentionRecord& e)
{
    // A purged entry does not count as expired, however old its hold is. The hold ends at its
    // exact time, since an equal time already counts as past.
    return !e.purgedAt && e.holdUntil <= QDateTime::currentDateTimeUtc();
}

bool legalHold(const RetentionRecord& e)
{
    // The reason may carry a suffix after the colon. The colon is part of the test, so a longer
    // word that merely begins the same way is not a legal hold.
    return e.reason == QLatin1String("legal_hold") || e.reason.startsWith(QLatin1String("legal_hold:"));
}

QJsonObject entryJson(RequestContext& c, const RetentionRecord& e)
{
    // Empty ids are not looked up. An id that leads to nothing keeps its value in the reply and
    // gets a null name.
    const CommunityServer* server = e.serverId.isEmpty() ? nullptr : c.world().server(e.serverId);
    const ClusterRecord* cluster = e.clusterId.isEmpty() ? nullptr : c.world().part<AdminData>().cluster(e.clusterId);
    QJsonArray keys;
    for (const QString& k : e.objectKeys)
        keys.append(k);
    return QJsonObject{
        {QStringLiteral("entry_id"), e.entryId},
        {QStringLiteral("source"), e.clusterId.isEmpty() ? QStringLiteral("qor") : QStringLiteral("cs")},
        {QStringLiteral("cluster_id"), textOrNull(e.clusterId)},
        {QStringLiteral("cluster_name"), cluster ? QJsonValue(cluster->name) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("entity_type"), e.entityType},
        {QStringLiteral("entity_id"), e.entityId},
        {QStringLiteral("server_id"), textOrNull(e.serverId)},
        {QStringLiteral("server_name"), server ? QJsonValue(server->name) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("channel_id"), textOrNull(e.channelId)},
        {QStringLiteral("author_user_id"), textOrNull(e.authorId)},
        {QStringLiteral("author_handle"), e.authorId.isEmpty() ? QJsonValue(QJsonValue::Null) : handleOf(c, e.authorId)},
        {QStringLiteral("deleted_by"), e.deletedBy},
        {QStringLiteral("deleted_by_handle"), handleOf(c, e.deletedBy)},
        {QStringLiteral("deleted_reason"), e.reason},
        {QStringLiteral("object_keys"), keys},
        {QStringLiteral("hold_until"), iso(e.holdUntil)},
        {QStringLiteral("purged_at"), dateOrNull(e.purgedAt)},
        {QStringLiteral("created_at"), iso(e.createdAt)},
    };
}

Reply retention(RequestContext& c)
{
    // Has to be given, as exactly "true" or "false"; a missing value is refused rather than read
    // as false.
    const QString purged = c.queryValue(QStringLiteral("include_purged"));
    if (purged != QLatin1String("true") && purged != QLatin1String("false"))
        return Reply::validation({{QStringLiteral("include_purged"), QStringLiteral("true or false")}});
    bool okOffset = true;
    bool okLimit = true;
    // Offset and limit may be left out, but one that is present and not a number is refused and
    // does not fall back to the default.
    const int offset = c.hasQueryValue(QStringLiteral("offset")) ? c.queryValue(QStringLiteral("offset")).toInt(&okOffset) : 0;
    const int limit = c.hasQueryValue(QStringLiteral("limit")) ? c.queryValue(QStringLiteral("limit")).toInt(&okLimit) : 50;
    if (!okOffset || !okLimit || offset < 0 || limit < 1 || limit > 200)
        return Reply::validation({{QStringLiteral("limit"), QStringLiteral("limit or offset out of range")}});
    const QString type = c.queryValue(QStringLiteral("entity_type"));
    const QString hold = c.queryValue(QStringLiteral("hold_status"));
    QString authorId = c.queryValue(QStringLiteral("author"));
    // The author may be given as "@name", "name" or a user id. Text that matches no handle is kept
    // and compared as an id, so an unknown author gives an empty list and not an error.
    if (!authorId.isEmpty())
        if (const User* u = c.world().userByHandle(authorId.startsWith(QLatin1Char('@')) ? authorId.mid(1) : authorId))
            authorId = u->userId;
    QJsonArray entries;
    int skipped = 0;
    for (const RetentionRecord& e : mod(c).retention()) {
        // Worked out from the clock at each request, so an entry turns from "active" to "expired"
        // without being written to.
        const QString status = e.purgedAt ? QStringLiteral("purged") : expired(e) ? QStringLiteral("expired") : QStringLiteral("active");
        // Purged entries are hidden unless "include_purged" is true or the hold filter asks for
        // "purged" itself. An empty filter lets everything through.
        if ((e.purgedAt && purged != QLatin1String("true") && hold != QLatin1String("purged")) || (!type.isEmpty() && e.entityType != type)
            || (!hold.isEmpty() && status != hold) || (!authorId.isEmpty() && e.authorId != authorId))
            continue;
        // Runs after the filters, so the offset counts matching entries: with offset 2 the first
        // two matches are skipped and the third is the first one returned.
        if (skipped++ < offset)
            continue;
        if (entries.size() < limit)
            entries.append(entryJson(c, e));
    }
    return Reply::json(QJsonObject{{QStringLiteral("entries"), entries}, {QStringLiteral("unreachable_clusters"), QJsonArray()}});
}

Reply finalizeRetention(RequestContext& c)
{
    RetentionRecord* e = mod(c).retentionEntry(c.param(QStringLiteral("entryId")));
    if (!e)
        return Reply::notFound(QStringLiteral("Retention entry not found"), QStringLiteral("entry_not_found"));
    // The first purge date is final. A second request ends here, so neither the date nor the audit
    // trail changes.
    if (e->purgedAt)
        return Reply::error(409, QStringLiteral("This entry was already purged"), QStringLiteral("already_purged"));
    // The service decides on its own clock and its own record of the hold, whatever the client saw.
    if (!expired(*e) && c.queryValue(QStringLiteral("override")) != QLatin1String("true"))
        return Reply::error(409, QStringLiteral("The hold has not expired"), QStringLiteral("hold_active"));
    // Apart from the hold date: a legal hold needs "legal_cleared" even after it has expired, and
    // one that is still running needs "override" as well.
    if (legalHold(*e) && c.queryValue(QStringLiteral("legal_cleared")) != QLatin1String("true"))
        return Reply::error(409, QStringLiteral("This entry is under a legal hold"), QStringLiteral("legal_hold"));
    // Purging marks the entry and keeps it in the registry, where it can still be listed as
    // purged.
    e->purgedAt = QDateTime::currentDateTimeUtc();
    // Notes the flags as the operator sent them, even where the entry would not have needed them.
    audit(c, QStringLiteral("purge_retention"), e->entityType, e->entityId,
          QJsonObject{{QStringLiteral("override"), c.queryValue(QStringLiteral("override")) == QLatin1String("true")},
                      {QStringLiteral("legal_cleared"), c.queryValue(QStringLiteral("legal_cleared")) == QLatin1String("true")}});
    return Reply::json(entryJson(c, *e));
}

// ---- data requests

QJsonObject requestJson(RequestContext& c, const DataRequestRecord& r)
{
    // The names of the clusters that are still pending, as stored with the request; the list may
    // be empty.
    QJsonArray clusters;
    for (const QString& name : r.pendingClusters)
        clusters.append(name);
    return QJsonObject{{QStringLiteral("request_id"), r.requestId},
                       {QStringLiteral("user_id"), r.userId},
                       {QStringLiteral("user_handle"), handleOf(c, r.userId)},
                       {QStringLiteral("kind"), r.kind},
                       {QStringLiteral("status"), r.status},
                       {QStringLiteral("requested_at"), iso(r.requestedAt)},
                       {QStringLiteral("reviewed_by"), textOrNull(r.reviewedBy)},
                       {QStringLiteral("reviewed_at"), dateOrNull(r.reviewedAt)},
                       {QStringLiteral("review_note"), textOrNull(r.reviewNote)},
                       {QStringLiteral("result_expires_at"), dateOrNull(r.resultExpiresAt)},
                       {QStringLiteral("pending_clusters"), clusters},
                       {QStringLiteral("error"), QJsonValue::Null}};
}

Reply dataRequests(RequestContext& c)
{
    const QString kind = c.queryValue(QStringLiteral("kind"));
    const QString status = c.queryValue(QStringLiteral("status"));
    QJsonArray out;
    // Both filters are optional and must both fit. The reply is a bare array of every match,
    // without pages.
    for (const DataRequestRecord& r : c.world().part<AccountData>().dataRequests())
        if ((kind.isEmpty() || r.kind == kind) && (status.isEmpty() || r.status == status))
            out.append(requestJson(c, r));
    return Reply::json(out);
}

Reply reviewDataRequest(RequestContext& c, bool approve)
{
    DataRequestRecord* r = c.world().part<AccountData>().dataRequest(c.param(QStringLiteral("requestId")));
    if (!r)
        return Reply::notFound(QStringLiteral("Data request not found"), QStringLiteral("request_not_found"));
    // A request is decided once: after approval or rejection a second decision gets a conflict,
    // and the first reviewer and time stay.
    if (r->status != QLatin1String("pending"))
        return Reply::error(409, QStringLiteral("This request was already reviewed"), QStringLiteral("already_reviewed"));
    const QJsonValue note = c.jsonObject().value(QStringLiteral("note"));
    // For a rejection the key "note" must be there, though it may be null: a missing one is
    // undefined, which is neither null nor text. An approval ignores the note.
    if (!approve && !note.isNull() && !note.isString())
        return Reply::validation({{QStringLiteral("note"), QStringLiteral("A text or null")}});
    r->status = approve ? QStringLiteral("approved") : QStringLiteral("rejected");
    r->reviewedBy = c.userId;
    r->reviewedAt = QDateTime::currentDateTimeUtc();
    // A null note becomes an empty text, which requestJson() shows as null again.
    if (!approve)
        r->reviewNote = note.toString();
    audit(c, approve ? QStringLiteral("approve_data_request") : QStringLiteral("reject_data_request"), QStringLiteral("data_request"),
          r->requestId);
    return Reply::json(requestJson(c, *r));
}

// ---- one user's content

const User* inspectedUser(RequestContext& c, const QString& who)
{
    // Spaces around the input and one leading "@" are dropped, so " @name " becomes "name".
    const QString key = who.trimmed().startsWith(QLatin1Char('@')) ? who.trimmed().mid(1) : who.trimmed();
    // Ids are tried before handles, so if the text is one user's id and another user's handle, the
    // id wins.
    if (const User* u = c.world().userById(key))
        return u;
    return c.world().userByHandle(key);
}

QJsonArray contentOf(RequestContext& c, const QString& channelId, const QString& userId)
{
    QJsonArray out;
    // Reads the merged list, so messages this user wrote that were deleted but retained are
    // included, with their deletion time.
    for (const SeenMessage& m : channelMessages(c, channelId))
        if (m.authorId == userId) {
            QJsonArray chips;
            for (const QString& id : m.attachmentIds)
                chips.append(chipJson(c, id));
            out.append(QJsonObject{{QStringLiteral("message_id"), m.messageId}, {QStringLiteral("content"), m.content},
                                   {QStringLiteral("created_at"), iso(m.createdAt)}, {QStringLiteral("edited_at"), dateOrNull(m.editedAt)},
                                   {QStringLiteral("deleted_at"), dateOrNull(m.deletedAt)}, {QStringLiteral("attachments"), chips}});
        }
    return out;
}

Reply userContent(RequestContext& c)
{
    const User* user = inspectedUser(c, c.queryValue(QStringLiteral("user")));
    if (!user)
        return Reply::notFound(QStringLiteral("User not found"), QStringLiteral("user_not_found"));
    QJsonArray dms;
    // The membership test spares reading channels the user is not in. Only the user's own messages
    // are listed, and a channel where they wrote nothing is left out.
    for (const DmChannelRecord& channel : c.world().part<DmData>().channels())
        if (channel.hasMember(user->userId)) {
            const QJsonArray list = contentOf(c, channel.dmChannelId, user->userId);
            if (!list.isEmpty())
                dms.append(QJsonObject{{QStringLiteral("dm_channel_id"), channel.dmChannelId}, {QStringLiteral("messages"), list}});
        }
    QJsonArray channels;
    // Goes through every channel of every server without asking for membership, so what a user
    // wrote before leaving a server is found too.
    for (const CommunityServer& server : c.world().servers())
        for (const Channel& channel : server.channels) {
            const QJsonArray list = contentOf(c, channel.channelId, user->userId);
            if (!list.isEmpty())
                channels.append(QJsonObject{{QStringLiteral("server_id"), server.serverId}, {QStringLiteral("server_name"), server.name},
                                            {QStringLiteral("channel_name"), channel.name},
                                            {QStringLiteral("channel_deleted"), false}, {QStringLiteral("messages"), list}});
        }
    // The whole local world is presented as one cluster named "Loopback", in the same nested form
    // a reply with several clusters would have.
    return Reply::json(QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("user_id"), user->userId},
                                                                        {QStringLiteral("handle"), user->globalHandle}}},
                                   {QStringLiteral("dm_channels"), dms},
                                   {QStringLiteral("clusters"), QJsonObject{{QStringLiteral("Loopback"),
                                                                             QJsonObject{{QStringLiteral("channels"), channels}}}}},
                                   {QStringLiteral("unreachable_clusters"), QJsonArray()}});
}

Reply summarizeUserContent(RequestContext& c)
{
    // The user is still looked up, so an unknown one gets the same error as in userContent() and
    // not the "not available" answer.
    if (!inspectedUser(c, c.jsonObject().value(QStringLiteral("user")).toString()))
        return Reply::notFound(QStringLiteral("User not found"), QStringLiteral("user_not_found"));
    // No moderation model runs here.
    return Reply::json(QJsonObject{{QStringLiteral("available"), false}, {QStringLiteral("summary"), QJsonValue::Null},
                                   {QStringLiteral("message_count"), QJsonValue::Null}});
}

}  // namespace

void registerModerationRoutes(Router& router)
{
    // Every operator route goes through here and so gets the prefix, the sign-in rule and the
    // administrator check; a route added to the router directly would have none of them.
    const auto add = [&router](const QByteArray& method, const QString& path, Handler handler) {
        router.add(Backend::Global, method, base + path, Access::SignedIn, adminOnly(std::move(handler)));
    };
    add("GET", QStringLiteral("reports"), listReports);
    add("GET", QStringLiteral("reports/:reportId"), getReport);
    add("PATCH", QStringLiteral("reports/:reportId"), actionReport);
    add("GET", QStringLiteral("reports/:reportId/inspect"), inspectReport);
    add("POST", QStringLiteral("reports/:reportId/escalate"), escalateReport);
    add("POST", QStringLiteral("reports/:reportId/preview-url"), previewUrl);
    add("GET", QStringLiteral("reports/:reportId/context"), reportContext);
    add("GET", QStringLiteral("retention"), retention);
    add("POST", QStringLiteral("retention/:entryId/finalize"), finalizeRetention);
    add("GET", QStringLiteral("data-requests"), dataRequests);
    // Approval and rejection share one handler, and the path decides which one it is, not the
    // body; the two histories below are told apart the same way.
    add("POST", QStringLiteral("data-requests/:requestId/approve"), [](RequestContext& c) { return reviewDataRequest(c, true); });
    add("POST", QStringLiteral("data-requests/:requestId/reject"), [](RequestContext& c) { return reviewDataRequest(c, false); });
    add("GET", QStringLiteral("channel-history"), [](RequestContext& c) { return history(c, false); });
    add("GET", QStringLiteral("dm-history"), [](RequestContext& c) { return history(c, true); });
    add("GET", QStringLiteral("user-content"), userContent);
    add("POST", QStringLiteral("user-content/summarize"), summarizeUserContent);
    // The short-lived links of reported files: the token is the permission.
    router.add(Backend::Global, "GET", QStringLiteral("/_moderation/files/:token"), Access::Public, serveFile);
}

}  // namespace ch::devservice
