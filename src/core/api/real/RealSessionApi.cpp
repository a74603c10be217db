/*
 * Lists and ends the signed-in user's sessions through one REST path, /api/v1/me/sessions. Each
 * call wraps the shared client in a GuardedHttpClient of its own, which lives in the coroutine's
 * frame until the request is answered.
 */
#include "core/api/real/RealSessionApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

namespace ch {

RealSessionApi::RealSessionApi(std::shared_ptr<HttpClient> client)
    : client_(std::move(client))
{
}

QCoro::Task<QList<ActiveSession>> RealSessionApi::getSessions()
{
    GuardedHttpClient client(client_);
    const HttpResponse response = co_await client.get(QStringLiteral("/api/v1/me/sessions"));
    const QString what = QStringLiteral("SessionList");
    co_return answers::listUnder<ActiveSession>(answers::object(response, what), QStringLiteral("sessions"), what);
}

// The id becomes a further segment below the collection path, through apiPath. The answer's body
// is not read.
QCoro::Task<void> RealSessionApi::revokeSession(QString sessionId)
{
    GuardedHttpClient client(client_);
    co_await client.del(apiPath(QStringLiteral("/api/v1/me/sessions"), sessionId));
}

// The same path without an id addresses the whole collection, so one DELETE covers it.
QCoro::Task<void> RealSessionApi::revokeAllSessions()
{
    GuardedHttpClient client(client_);
    co_await client.del(QStringLiteral("/api/v1/me/sessions"));
}

} // namespace ch
