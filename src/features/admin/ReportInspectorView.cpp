/*
 * Flattens a report, the thing it is about and the surrounding messages into QVariantMaps that QML
 * can read by key. reportInspectorView() first writes the keys common to all reports, then visits
 * the inspector variant and adds a "kind" with the keys of that kind. reportContextView() does the
 * same for a page of messages. Dates and relative times go through the given formatter, and absent
 * optional values mostly become empty strings, so the view need not deal with missing data.
 */
#include "features/admin/ReportInspectorView.h"

#include "core/locale/AppDateFormatter.h"
#include "features/admin/ReportLabels.h"

#include <QCoreApplication>

namespace ch {

namespace {

// One of two phrases by the count: English and German both take the singular for exactly one.
QString countPhrase(qint64 n, const QString& one, const QString& other)
{
    // Zero takes the plural: "0 members", "1 member", "2 members".
    return n == 1 ? one : other;
}

QVariantList chips(const QList<InspectorAttachmentChip>& list)
{
    QVariantList out;
    for (const InspectorAttachmentChip& c : list)
        out.append(attachmentChipView(c));
    return out;
}

// The reporter by the reply's own fields: the handle when known, else the user id cut to eight.
QString reporterText(const AdminReport& r)
{
    // A handle or id that is present but empty counts as missing. With neither, the text is empty
    // and the view has no reporter to name.
    if (r.reporterHandle && !r.reporterHandle->isEmpty())
        return QLatin1Char('@') + *r.reporterHandle;
    if (r.reporterUserId && !r.reporterUserId->isEmpty())
        return r.reporterUserId->left(8);
    return {};
}

// Writes the three keys that message, forum post and forum comment share, so the view can read
// them alike. A missing handle falls back to the full user id, and "edited" tells only whether
// there is an edit time, not when.
void authorRow(QVariantMap& m, const InspectorAuthor& a, const DateTime& created, const std::optional<DateTime>& edited,
               const AppDateFormatter& fmt)
{
    m.insert(QStringLiteral("author"), QLatin1Char('@') + a.handle.value_or(a.userId));
    m.insert(QStringLiteral("time"), fmt.formatMessageTime(created.toQDateTime()));
    m.insert(QStringLiteral("edited"), edited.has_value());
}
} // namespace

QString authorName(const QString& userId, const std::optional<QString>& handle)
{
    // A user id is returned without the "@", which marks a real handle.
    return handle ? QLatin1Char('@') + *handle : userId;
}

QVariantMap attachmentChipView(const InspectorAttachmentChip& c)
{
    // Missing URLs become empty strings, so the view tests for "" rather than for undefined. The
    // three media flags are asked of the chip itself.
    return QVariantMap{
        {QStringLiteral("attachmentId"), c.attachmentId},
        {QStringLiteral("filename"), c.filename},
        {QStringLiteral("contentType"), c.contentType},
        {QStringLiteral("status"), c.status},
        {QStringLiteral("scanColor"), reportlabels::scanColor(c.status)},
        {QStringLiteral("previewUrl"), c.previewUrl.value_or(QString())},
        {QStringLiteral("downloadUrl"), c.downloadUrl.value_or(QString())},
        {QStringLiteral("isImage"), c.isImage()},
        {QStringLiteral("isVideo"), c.isVideo()},
        {QStringLiteral("isAudio"), c.isAudio()},
    };
}

QVariantMap reportInspectorView(const ReportInspector& inspector, const AdminReportDetail& report,
                                const AppDateFormatter& fmt)
{
    // These keys are set for every kind, even an unavailable one. QVariantMap::insert() replaces
    // an existing key, so a kind added below must not reuse one of these names for something else.
    QVariantMap m{
        {QStringLiteral("category"), report.category},
        {QStringLiteral("reporter"), reporterText(report)},
        {QStringLiteral("reportTime"), fmt.formatMessageTime(report.createdAt.toQDateTime())},
        {QStringLiteral("csam"), report.category == QLatin1String("csam")},
    };
    // The kinds have different fields, so the branch is chosen with if constexpr: a plain if would
    // have to compile every branch for every type. An alternative added to the variant without its
    // own branch ends up in the last one and shows as "unavailable".
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, UserInspector>) {
                m.insert(QStringLiteral("kind"), QStringLiteral("user"));
                // With the display name Ann and the handle ann this gives "Ann (@ann)", without a
                // display name "@ann".
                m.insert(QStringLiteral("title"), v.displayName ? *v.displayName + QStringLiteral(" (@") + v.handle + QLatin1Char(')')
                                                                : QLatin1Char('@') + v.handle);
                m.insert(QStringLiteral("banned"), v.isBanned);
                m.insert(QStringLiteral("registered"), fmt.formatDate(v.registeredAt.toQDateTime()));
                m.insert(QStringLiteral("againstCount"), v.reportsAgainstCount);
                // The number and its wording are separate keys. Free functions have no tr(), so
                // the translation context is given by hand; it must stay "ReportInspectorPanel"
                // for the existing translations to be found.
                m.insert(QStringLiteral("againstText"),
                         countPhrase(v.reportsAgainstCount, QCoreApplication::translate("ReportInspectorPanel", "report against"),
                                     QCoreApplication::translate("ReportInspectorPanel", "reports against")));
                m.insert(QStringLiteral("filedCount"), v.reportsFiledCount);
                m.insert(QStringLiteral("filedText"), QCoreApplication::translate("ReportInspectorPanel", "filed"));
                QVariantList actions;
                // The actions arrive as raw JSON objects. A missing field reads as an empty
                // string, and a time that does not parse leaves "when" empty instead of dropping
                // the row.
                for (const QJsonObject& a : v.recentActions) {
                    const std::optional<DateTime> at = DateTime::parseIso(a.value(QStringLiteral("created_at")).toString());
                    actions.append(QVariantMap{{QStringLiteral("event"), a.value(QStringLiteral("event_type")).toString()},
                                               {QStringLiteral("when"), at ? fmt.formatRelative(at->toQDateTime()) : QString()}});
                }
                m.insert(QStringLiteral("actions"), actions);
            } else if constexpr (std::is_same_v<T, GuildInspector>) {
                m.insert(QStringLiteral("kind"), QStringLiteral("guild"));
                m.insert(QStringLiteral("title"), v.name);
                m.insert(QStringLiteral("owner"), v.owner.handle.value_or(v.owner.userId));
                m.insert(QStringLiteral("members"), QString::number(v.memberCount) + QLatin1Char(' ')
                                                        + countPhrase(v.memberCount, QCoreApplication::translate("ReportInspectorPanel", "member"),
                                                                    QCoreApplication::translate("ReportInspectorPanel", "members")));
                m.insert(QStringLiteral("created"), fmt.formatDate(v.createdAt.toQDateTime()));
                QVariantList history;
                // The text carries a short id for reading, while "reportId" keeps the full one for
                // finding the report. An entry without an id still gets its row.
                for (const QJsonObject& h : v.reportHistory) {
                    const QString id = h.value(QStringLiteral("report_id")).toString();
                    history.append(QVariantMap{
                        {QStringLiteral("reportId"), id},
                        {QStringLiteral("text"), h.value(QStringLiteral("category")).toString() + QStringLiteral(" · ")
                                                     + reportlabels::shortId(id)},
                        {QStringLiteral("status"), h.value(QStringLiteral("status")).toString()}});
                }
                m.insert(QStringLiteral("history"), history);
            } else if constexpr (std::is_same_v<T, MessageInspector>) {
                m.insert(QStringLiteral("kind"), QStringLiteral("message"));
                authorRow(m, v.author, v.createdAt, v.editedAt, fmt);
                // Sent as its own flag, because empty content alone can't tell a deleted message
                // from one without text.
                m.insert(QStringLiteral("deleted"), v.isDeleted);
                // A deleted message never shows what it said.
                m.insert(QStringLiteral("content"), v.isDeleted ? QString() : v.content.value_or(QString()));
                m.insert(QStringLiteral("attachments"), chips(v.attachments));
            } else if constexpr (std::is_same_v<T, AttachmentInspector>) {
                m.insert(QStringLiteral("kind"), QStringLiteral("attachment"));
                m.insert(QStringLiteral("attachmentId"), v.attachmentId);
                m.insert(QStringLiteral("filename"), v.filename);
                m.insert(QStringLiteral("contentType"), v.contentType);
                m.insert(QStringLiteral("typeAndSize"), v.contentType + QLatin1Char(' ') + reportlabels::compactBytes(v.sizeBytes));
                m.insert(QStringLiteral("scan"), QCoreApplication::translate("ReportInspectorPanel", "Scan: %1").arg(v.status));
                m.insert(QStringLiteral("scanColor"), reportlabels::scanColor(v.status));
                m.insert(QStringLiteral("previewable"), v.isPreviewable);
                // The slash belongs to the prefix: "video/mp4" matches, a type that merely begins
                // with "video" does not. Whether a preview is possible comes from the record and
                // is not worked out here.
                m.insert(QStringLiteral("isVideo"), v.contentType.startsWith(QLatin1String("video/")));
            } else if constexpr (std::is_same_v<T, ForumPostInspector>) {
                m.insert(QStringLiteral("kind"), QStringLiteral("forum_post"));
                m.insert(QStringLiteral("title"), v.threadTitle);
                authorRow(m, v.author, v.createdAt, v.editedAt, fmt);
                // A post without a body gives empty content. The forum kinds set no "deleted" key,
                // unlike messages.
                m.insert(QStringLiteral("content"), v.body.value_or(QString()));
            } else if constexpr (std::is_same_v<T, ForumCommentInspector>) {
                m.insert(QStringLiteral("kind"), QStringLiteral("forum_comment"));
                m.insert(QStringLiteral("title"), v.threadTitle);
                authorRow(m, v.author, v.createdAt, v.editedAt, fmt);
                m.insert(QStringLiteral("content"), v.content.value_or(QString()));
            } else {
                // Nothing but the kind is added, so the view must look at "kind" before it reads
                // keys such as "title" or "author".
                m.insert(QStringLiteral("kind"), QStringLiteral("unavailable"));
            }
        },
        inspector);
    return m;
}

QVariantMap reportContextView(const ReportContextPage& page, const AppDateFormatter& fmt)
{
    QVariantList rows;
    // Rows keep the order of the page. The text of a deleted message is blanked here just as in
    // the inspector, so it can't come back through the context. The row whose id equals the page's
    // anchor id is marked; without an anchor id no row is.
    for (const ReportContextMessage& msg : page.messages)
        rows.append(QVariantMap{
            {QStringLiteral("messageId"), msg.messageId},
            {QStringLiteral("author"), QLatin1Char('@') + msg.authorHandle.value_or(msg.authorUserId)},
            {QStringLiteral("time"), fmt.formatMessageTime(msg.createdAt.toQDateTime())},
            {QStringLiteral("deleted"), msg.isDeleted},
            {QStringLiteral("content"), msg.isDeleted ? QString() : msg.content.value_or(QString())},
            {QStringLiteral("anchor"), page.anchorId && *page.anchorId == msg.messageId},
        });
    // An absent cursor becomes an empty string, which the view can test before it asks for more
    // messages in that direction.
    return QVariantMap{{QStringLiteral("rows"), rows},
                       {QStringLiteral("beforeCursor"), page.beforeCursor.value_or(QString())},
                       {QStringLiteral("afterCursor"), page.afterCursor.value_or(QString())}};
}

} // namespace ch
