#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/api/MentionApi.h"

namespace ch {

class RealMentionApi final : public MentionApi {
public:
    RealMentionApi(GuardedHttpClient cs, GuardedHttpClient global);

    QCoro::Task<MentionInboxPage> getMentions(int limit, std::optional<QString> before, std::optional<QString> csUrl) override;
    QCoro::Task<MentionInboxPage> getQorMentions(int limit, std::optional<QString> before) override;
    QCoro::Task<void> markMentionsRead(QString lastReadMentionId, std::optional<QString> csUrl) override;
    QCoro::Task<void> markQorMentionsRead(QString lastReadMentionId) override;
    QCoro::Task<void> deleteMention(QString mentionId, bool qor, std::optional<QString> csUrl) override;

    enum class Feed { CommunityServer, Global };
    // A page answer of one feed; `limit` decides the global feed's cursor. Throws a data error
    // for a malformed page.
    static MentionInboxPage readPage(const HttpResponse& response, Feed feed, int limit);

private:
    static QCoro::Task<MentionInboxPage> page(GuardedHttpClient& client, Feed feed, int limit,
                                              std::optional<QString> before, RequestOptions options);
    static QCoro::Task<void> markRead(GuardedHttpClient& client, QString lastReadMentionId, RequestOptions options);

    GuardedHttpClient cs_;
    GuardedHttpClient global_;
};

} // namespace ch
