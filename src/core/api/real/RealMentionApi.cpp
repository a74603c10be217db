#include "core/api/real/RealMentionApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

#include <QJsonObject>

namespace ch {
namespace {

const QString mentionsPath = QStringLiteral("/api/v1/mentions");

// The request options that send a community-server call to `csUrl` (none: the selected server).
RequestOptions on(const std::optional<QString>& csUrl)
{
    RequestOptions options;
    if (csUrl && !csUrl->trimmed().isEmpty())
        options.extra.insert(extra::csBaseUrlOverride, *csUrl);
    return options;
}

} // namespace

RealMentionApi::RealMentionApi(GuardedHttpClient cs, GuardedHttpClient global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

MentionInboxPage RealMentionApi::readPage(const HttpResponse& response, Feed feed, int limit)
{
    const QString record = QStringLiteral("MentionInboxPage");
    // A null body counts as the empty object.
    const QJsonObject body = answers::objectOrEmpty(response, record);

    MentionInboxPage page;
    page.mentions = answers::listUnderOrEmpty<MentionInboxItem>(
        body, QStringLiteral("mentions"), record, [feed](const QJsonObject& item) {
            return feed == Feed::Global ? MentionInboxItem::fromQorJson(item) : MentionInboxItem::fromCsJson(item);
        });
    page.lastReadMentionId = answers::optionalString(body, QStringLiteral("last_read_mention_id"), record);
    page.totalUnread = int(answers::optionalInteger(body, QStringLiteral("total_unread"), record).value_or(0));
    if (feed == Feed::CommunityServer) {
        page.nextCursor = answers::optionalString(body, QStringLiteral("next_cursor"), record);
    } else if (!page.mentions.isEmpty() && page.mentions.size() >= limit) {
        // The global feed's own cursor is not read: a full page continues after its last item.
        page.nextCursor = page.mentions.constLast().mentionId;
    }
    return page;
}

QCoro::Task<MentionInboxPage> RealMentionApi::page(GuardedHttpClient& client, Feed feed, int limit,
                                                   std::optional<QString> before, RequestOptions options)
{
    QueryParams query;
    if (before)
        query.append({QStringLiteral("before"), *before});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    const HttpResponse response = co_await client.get(mentionsPath, query, options);
    co_return readPage(response, feed, limit);
}

QCoro::Task<MentionInboxPage> RealMentionApi::getMentions(int limit, std::optional<QString> before,
                                                          std::optional<QString> csUrl)
{
    co_return co_await page(cs_, Feed::CommunityServer, limit, before, on(csUrl));
}

QCoro::Task<MentionInboxPage> RealMentionApi::getQorMentions(int limit, std::optional<QString> before)
{
    co_return co_await page(global_, Feed::Global, limit, before, {});
}

QCoro::Task<void> RealMentionApi::markRead(GuardedHttpClient& client, QString lastReadMentionId, RequestOptions options)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("last_read_mention_id"), lastReadMentionId}});
    co_await client.post(mentionsPath + QStringLiteral("/read"), body, {}, options);
}

QCoro::Task<void> RealMentionApi::markMentionsRead(QString lastReadMentionId, std::optional<QString> csUrl)
{
    co_await markRead(cs_, lastReadMentionId, on(csUrl));
}

QCoro::Task<void> RealMentionApi::markQorMentionsRead(QString lastReadMentionId)
{
    co_await markRead(global_, lastReadMentionId, {});
}

QCoro::Task<void> RealMentionApi::deleteMention(QString mentionId, bool qor, std::optional<QString> csUrl)
{
    co_await (qor ? global_ : cs_).del(apiPath(mentionsPath, mentionId), {}, qor ? RequestOptions{} : on(csUrl));
}

} // namespace ch
