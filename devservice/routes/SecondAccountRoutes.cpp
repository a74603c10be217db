// Control routes that act as another account of the world, so that a person trying the client
// alone can watch a second account join a server by a link or by the server's handle. The request
// runs through the same route and rules as if that account had sent it; like every control route
// it is served by the global listener only.
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/ActingAccount.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/DmData.h"
#include "devservice/world/ServerData.h"

#include <QJsonDocument>
#include <QUrl>

namespace ch::devservice {

namespace {

QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// `path` already encoded. Answers as the route would have answered that account.
Reply runAs(RequestContext& c, const QString& userId, const QByteArray& method, const QString& path,
            const QJsonObject& body)
{
    const Router::Match match = c.service.router().find(c.listener.kind, method, path);
    if (!match.route)
        return Reply::notFound(QStringLiteral("No route ") + QString::fromLatin1(method) + QLatin1Char(' ') + path);
    RequestContext as{c.service, c.listener, method, path, QUrlQuery(), {},
                      body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact),
                      match.params, userId};
    return match.route->handler(as);
}

// {"account": handle, "method": "POST", "path": "/api/v1/...", "body": {...}}
Reply actAs(RequestContext& c)
{
    QMap<QString, QString> errors;
    User* user = actingAccount(c, QStringLiteral("account"), errors);
    const QJsonObject in = c.jsonObject();
    const QByteArray method = in.value(QLatin1String("method")).toString(QStringLiteral("GET")).toUpper().toLatin1();
    const QString path = in.value(QLatin1String("path")).toString();
    if (!path.startsWith(QLatin1String("/api/")))
        errors.insert(QStringLiteral("path"), QStringLiteral("Must be a path of the service's API"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    return runAs(c, user->userId, method, path, in.value(QLatin1String("body")).toObject());
}

// The invite code of a link in any form the client shares (".../invite/CODE",
// ".../join/HANDLE/CODE", "corvidhall://invite/CODE") or a bare code; the server handle of
// ".../join/HANDLE". Exactly one of the two comes back non-empty for a usable text.
struct LinkParts {
    QString code;
    QString serverHandle;
};
LinkParts partsOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(QLatin1Char('/')))
        return {trimmed, {}};
    const QUrl url(trimmed);
    QStringList parts = (url.host().isEmpty() ? url.path() : url.host() + url.path()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("invite") && i + 1 < parts.size())
            return {parts[i + 1], {}};
        if (parts[i] == QLatin1String("join") && i + 1 < parts.size())
            return i + 2 < parts.size() ? LinkParts{parts[i + 2], {}} : LinkParts{{}, parts[i + 1]};
    }
    return {};
}

// {"account": handle, "link": invite link or code} or {"account": handle, "server_handle": h}
Reply joinAs(RequestContext& c)
{
    QMap<QString, QString> errors;
    User* user = actingAccount(c, QStringLiteral("account"), errors);
    const QJsonObject in = c.jsonObject();
    LinkParts parts = partsOf(in.value(QLatin1String("link")).toString());
    if (parts.code.isEmpty() && parts.serverHandle.isEmpty())
        parts.serverHandle = in.value(QLatin1String("server_handle")).toString().trimmed();
    if (parts.code.isEmpty() && parts.serverHandle.isEmpty())
        errors.insert(QStringLiteral("link"), QStringLiteral("Give an invite link or code, or a server handle"));
    if (!errors.isEmpty())
        return Reply::validation(errors);

    QString serverId;
    QJsonObject body;
    if (!parts.code.isEmpty()) {
        const Invite* invite = c.world().part<ServerData>().invite(parts.code);
        if (!invite)
            return Reply::notFound(QStringLiteral("This invite is invalid or has expired"), QStringLiteral("invalid_invite"));
        serverId = invite->serverId;
        body.insert(QStringLiteral("invite_code"), parts.code);
    } else {
        // Joining by handle is the lookup and then the join, as the join dialog does it.
        const Reply found = runAs(c, user->userId, "GET",
                                  QStringLiteral("/api/v1/servers/lookup/") + segment(parts.serverHandle), {});
        if (found.status != 200)
            return found;
        serverId = QJsonDocument::fromJson(found.body).object().value(QLatin1String("id")).toString();
    }
    return runAs(c, user->userId, "POST", QStringLiteral("/api/v1/servers/by-id/") + segment(serverId) + QStringLiteral("/join"),
                 body);
}

// {"account": handle, "with": handle (default "demo"), "action": "call" | "answer" | "decline" |
// "leave"}: the account acts on the call of its one-to-one direct message with the other, as
// its client would (calling makes the other side ring).
Reply callAs(RequestContext& c)
{
    QMap<QString, QString> errors;
    User* user = actingAccount(c, QStringLiteral("account"), errors);
    const QJsonObject in = c.jsonObject();
    const QString action = in.value(QLatin1String("action")).toString();
    static const QStringList actions{QStringLiteral("call"), QStringLiteral("answer"), QStringLiteral("decline"),
                                     QStringLiteral("leave")};
    if (!actions.contains(action))
        errors.insert(QStringLiteral("action"), QStringLiteral("One of call, answer, decline, leave"));
    const User* other = c.world().userByHandle(in.value(QLatin1String("with")).toString(QStringLiteral("demo")));
    if (!other)
        errors.insert(QStringLiteral("with"), QStringLiteral("No account with this handle"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    const DmChannelRecord* dm = c.world().part<DmData>().oneToOne(user->userId, other->userId);
    if (!dm)
        return Reply::notFound(QStringLiteral("These two have no direct message"), QStringLiteral("unknown_channel"));
    const QString path = QStringLiteral("/api/v1/dms/") + segment(dm->dmChannelId) + QStringLiteral("/call");
    return runAs(c, user->userId, "POST", action == QLatin1String("call") ? path : path + QLatin1Char('/') + action, {});
}

} // namespace

void registerSecondAccountRoutes(Router& router)
{
    router.add(Backend::Global, "POST", QStringLiteral("/_control/act-as"), Access::Public, actAs);
    router.add(Backend::Global, "POST", QStringLiteral("/_control/act-as/join"), Access::Public, joinAs);
    router.add(Backend::Global, "POST", QStringLiteral("/_control/act-as/call"), Access::Public, callAs);
}

}  // namespace ch::devservice
