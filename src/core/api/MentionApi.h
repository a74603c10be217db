#pragma once

#include "models/MentionInbox.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ch {

// The mention area of the REST client: the mentions feed of the selected community server
// (channels and forum threads) and that of the global service (direct messages). Failures arrive
// as ApiError kinds; a malformed page fails with a data error.
class MentionApi {
public:
    virtual ~MentionApi() = default;

    // Pages go backwards: pass a page's nextCursor as `before` for the next older one.
    virtual QCoro::Task<MentionInboxPage> getMentions(int limit, std::optional<QString> before = std::nullopt) = 0;
    virtual QCoro::Task<MentionInboxPage> getQorMentions(int limit, std::optional<QString> before = std::nullopt) = 0;
    virtual QCoro::Task<void> markMentionsRead(QString lastReadMentionId) = 0;
    virtual QCoro::Task<void> markQorMentionsRead(QString lastReadMentionId) = 0;
    // On the global service when `qor` is true, else on the selected community server.
    virtual QCoro::Task<void> deleteMention(QString mentionId, bool qor) = 0;
};

} // namespace ch
