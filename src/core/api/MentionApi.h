#pragma once

#include "models/MentionInbox.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ch {

// The mention area of the REST client: the mentions feed of a community server (channels and
// forum threads) and that of the global service (direct messages). A community-server call goes
// to `csUrl` when given, else to the selected server. Failures arrive as ApiError kinds; a
// malformed page fails with a data error.
class MentionApi {
public:
    virtual ~MentionApi() = default;

    // Pages go backwards: pass a page's nextCursor as `before` for the next older one.
    virtual QCoro::Task<MentionInboxPage> getMentions(int limit, std::optional<QString> before = std::nullopt,
                                                      std::optional<QString> csUrl = std::nullopt) = 0;
    virtual QCoro::Task<MentionInboxPage> getQorMentions(int limit, std::optional<QString> before = std::nullopt) = 0;
    virtual QCoro::Task<void> markMentionsRead(QString lastReadMentionId, std::optional<QString> csUrl = std::nullopt) = 0;
    virtual QCoro::Task<void> markQorMentionsRead(QString lastReadMentionId) = 0;
    // On the global service when `qor` is true, else on the community server.
    virtual QCoro::Task<void> deleteMention(QString mentionId, bool qor, std::optional<QString> csUrl = std::nullopt) = 0;
};

} // namespace ch
