#include "core/api/real/RealSessionApi.h"

#include "core/api/ApiError.h"
#include "core/api/ApiPath.h"

#include <QJsonArray>

namespace ch {

RealSessionApi::RealSessionApi(std::shared_ptr<HttpClient> client)
    : client_(std::move(client))
{
}

QCoro::Task<QList<ActiveSession>> RealSessionApi::getSessions()
{
    GuardedHttpClient client(client_);
    const HttpResponse response = co_await client.get(QStringLiteral("/api/v1/me/sessions"));
    const QJsonValue sessions = requireObject(response).value(QStringLiteral("sessions"));
    if (!sessions.isArray())
        throw ResponseShapeError(QStringLiteral("The answer has no list \"sessions\""));
    QList<ActiveSession> out;
    for (const QJsonValue& item : sessions.toArray()) {
        if (!item.isObject())
            throw ResponseShapeError(QStringLiteral("A session is not an object"));
        out.append(ActiveSession::fromJson(item.toObject()));
    }
    co_return out;
}

QCoro::Task<void> RealSessionApi::revokeSession(QString sessionId)
{
    GuardedHttpClient client(client_);
    co_await client.del(apiPath(QStringLiteral("/api/v1/me/sessions"), sessionId));
}

QCoro::Task<void> RealSessionApi::revokeAllSessions()
{
    GuardedHttpClient client(client_);
    co_await client.del(QStringLiteral("/api/v1/me/sessions"));
}

} // namespace ch
