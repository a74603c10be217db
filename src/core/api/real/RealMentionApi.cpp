#include "core/api/real/RealMentionApi.h"

#include "core/api/ApiPath.h"
#include "models/DataError.h"
#include "models/FieldReader.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ch {
namespace {

const QString mentionsPath = QStringLiteral("/api/v1/mentions");

} // namespace

RealMentionApi::RealMentionApi(GuardedHttpClient cs, GuardedHttpClient global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

MentionInboxPage RealMentionApi::readPage(const HttpResponse& response, Feed feed, int limit)
{
    const QString record = QStringLiteral("MentionInboxPage");
    // A null body counts as the empty object.
    QJsonObject body;
    if (response.data.isObject())
        body = response.data.toObject();
    else if (!response.data.isNull() && !response.data.isUndefined())
        throw DataError(record, QString(), QStringLiteral("expected a JSON object"));
    const detail::FieldReader in(record, body);

    MentionInboxPage page;
    if (const std::optional<QJsonArray> items = in.arrayOrNone(QStringLiteral("mentions"))) {
        page.mentions.reserve(items->size());
        for (qsizetype i = 0; i < items->size(); ++i) {
            const QString key = QStringLiteral("mentions[%1]").arg(i);
            if (!items->at(i).isObject())
                in.fail(key, QStringLiteral("expected an object"));
            const QJsonObject item = items->at(i).toObject();
            try {
                page.mentions.append(feed == Feed::Global ? MentionInboxItem::fromQorJson(item)
                                                          : MentionInboxItem::fromCsJson(item));
            } catch (const DataError& error) {
                throw error.nestedIn(record, key);
            }
        }
    }
    page.lastReadMentionId = in.textOrNone(QStringLiteral("last_read_mention_id"));
    page.totalUnread = int(in.wholeOrNone(QStringLiteral("total_unread")).value_or(0));
    if (feed == Feed::CommunityServer) {
        page.nextCursor = in.textOrNone(QStringLiteral("next_cursor"));
    } else if (!page.mentions.isEmpty() && page.mentions.size() >= limit) {
        // The global feed's own cursor is not read: a full page continues after its last item.
        page.nextCursor = page.mentions.constLast().mentionId;
    }
    return page;
}

QCoro::Task<MentionInboxPage> RealMentionApi::page(GuardedHttpClient& client, Feed feed, int limit,
                                                   std::optional<QString> before)
{
    QueryParams query;
    if (before)
        query.append({QStringLiteral("before"), *before});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    const HttpResponse response = co_await client.get(mentionsPath, query);
    co_return readPage(response, feed, limit);
}

QCoro::Task<MentionInboxPage> RealMentionApi::getMentions(int limit, std::optional<QString> before)
{
    co_return co_await page(cs_, Feed::CommunityServer, limit, before);
}

QCoro::Task<MentionInboxPage> RealMentionApi::getQorMentions(int limit, std::optional<QString> before)
{
    co_return co_await page(global_, Feed::Global, limit, before);
}

QCoro::Task<void> RealMentionApi::markRead(GuardedHttpClient& client, QString lastReadMentionId)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("last_read_mention_id"), lastReadMentionId}});
    co_await client.post(mentionsPath + QStringLiteral("/read"), body);
}

QCoro::Task<void> RealMentionApi::markMentionsRead(QString lastReadMentionId)
{
    co_await markRead(cs_, lastReadMentionId);
}

QCoro::Task<void> RealMentionApi::markQorMentionsRead(QString lastReadMentionId)
{
    co_await markRead(global_, lastReadMentionId);
}

QCoro::Task<void> RealMentionApi::deleteMention(QString mentionId, bool qor)
{
    co_await (qor ? global_ : cs_).del(apiPath(mentionsPath, mentionId));
}

} // namespace ch
