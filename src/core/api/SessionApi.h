#pragma once

#include "models/AccountRecords.h"

#include <QCoroTask>
#include <QList>

namespace ch {

// The session area of the REST client: the signed-in sessions of the user's account. Failures
// are ApiError kinds; an answer without its "sessions" list throws DataError.
class SessionApi {
public:
    virtual ~SessionApi() = default;

    // GET /api/v1/me/sessions.
    virtual QCoro::Task<QList<ActiveSession>> getSessions() = 0;
    // DELETE /api/v1/me/sessions/{sessionId}.
    virtual QCoro::Task<void> revokeSession(QString sessionId) = 0;
    // DELETE /api/v1/me/sessions.
    virtual QCoro::Task<void> revokeAllSessions() = 0;
};

} // namespace ch
