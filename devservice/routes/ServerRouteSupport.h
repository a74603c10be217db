#pragma once

// Shared by the server and channel routes: finding the community server a request is about, the
// membership and permission checks a real server makes, reading typed body values and offset-paged
// lists.

#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/world/ServerData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QMap>

#include <limits>
#include <optional>
#include <variant>

namespace ch::devservice::serverroutes {

inline ServerData& data(RequestContext& c)
{
    return c.world().part<ServerData>();
}

// The server this community listener plays, when `serverId` names it, it still exists and the
// caller is a member; otherwise the error to answer.
using Found = std::variant<CommunityServer*, Reply>;

inline Found ownServer(RequestContext& c, const QString& serverId, bool memberOnly = true)
{
    CommunityServer* server = c.server();
    if (!server || server->serverId != serverId || data(c).isDeleted(server->serverId))
        return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
    if (memberOnly && !data(c).isMember(*server, c.userId))
        return Reply::forbidden(QStringLiteral("You are not a member of this server"), QStringLiteral("not_a_member"));
    return server;
}

// The listener's own server (for routes whose path names a channel, role or category).
inline Found listenerServer(RequestContext& c)
{
    CommunityServer* server = c.server();
    if (!server || data(c).isDeleted(server->serverId))
        return Reply::notFound(QStringLiteral("Server not found"), QStringLiteral("server_not_found"));
    if (!data(c).isMember(*server, c.userId))
        return Reply::forbidden(QStringLiteral("You are not a member of this server"), QStringLiteral("not_a_member"));
    return server;
}

// Declares `CommunityServer& name` from a Found, or answers its error.
#define CH_SERVER_OR_REPLY(name, expression)                                                       \
    auto name##Found = (expression);                                                               \
    if (const Reply* name##Error = std::get_if<Reply>(&name##Found))                               \
        return *name##Error;                                                                       \
    CommunityServer& name = *std::get<CommunityServer*>(name##Found)

#define CH_REQUIRE(server, bit)                                                                    \
    if (const std::optional<Reply> denied = requirePermission(c, server, bit))                     \
        return *denied

inline std::optional<Reply> requirePermission(RequestContext& c, const CommunityServer& server, qint64 bit)
{
    if (data(c).can(server, c.userId, bit))
        return std::nullopt;
    return Reply::forbidden(QStringLiteral("Missing permission"), QStringLiteral("missing_permission"));
}

// A refusal unless the acting user ranks above `rank` (a member's or a role's position).
inline std::optional<Reply> requireRankAbove(RequestContext& c, CommunityServer& server, int rank)
{
    if (data(c).rankOf(server, c.userId) > rank)
        return std::nullopt;
    return Reply::forbidden(QStringLiteral("You can only act on members and roles below your highest role"),
                            QStringLiteral("rank"));
}

#define CH_REQUIRE_RANK_ABOVE(server, rank)                                                        \
    if (const std::optional<Reply> outranked = requireRankAbove(c, server, rank))                  \
        return *outranked

// A channel of `server`, or null.
inline Channel* channelOf(CommunityServer& server, const QString& channelId)
{
    for (Channel& channel : server.channels)
        if (channel.channelId == channelId)
            return &channel;
    return nullptr;
}

// A list of texts, or none when the value is not an array of strings.
inline std::optional<QStringList> idList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString())
            return std::nullopt;
        out.append(v.toString());
    }
    return out;
}

// The start of an offset-paged list named by the query's "cursor" (absent: 0), or none when the
// cursor is not one of such a list.
inline std::optional<int> offsetCursor(RequestContext& c)
{
    bool ok = true;
    const QString cursor = c.queryValue(QStringLiteral("cursor"));
    const int start = cursor.isEmpty() ? 0 : cursor.toInt(&ok);
    if (!ok || start < 0)
        return std::nullopt;
    return start;
}

// At most `size` of `items` from `start` under `key`, with the "next_cursor" of the page after
// (null on the last page).
template <class T, class ToJson>
Reply offsetPage(const QString& key, const QList<T>& items, int start, int size, ToJson toJson)
{
    QJsonArray page;
    for (qsizetype i = start; i < items.size() && i < start + size; ++i)
        page.append(toJson(items[i]));
    const bool more = start + size < items.size();
    return Reply::json(QJsonObject{{key, page},
                                   {QStringLiteral("next_cursor"), more ? QJsonValue(QString::number(start + size))
                                                                        : QJsonValue(QJsonValue::Null)}});
}

// Typed reading of optional body values; a wrong type adds a field error.
struct BodyReader {
    const QJsonObject& body;
    QMap<QString, QString> errors;

    bool has(const char* key) const { return body.contains(QLatin1String(key)); }

    std::optional<QString> text(const char* key, bool allowEmpty = true)
    {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isString() || (!allowEmpty && v.toString().trimmed().isEmpty())) {
            errors.insert(QLatin1String(key), allowEmpty ? QStringLiteral("Must be a string")
                                                         : QStringLiteral("Must not be empty"));
            return std::nullopt;
        }
        return v.toString();
    }
    std::optional<qint64> integer(const char* key, qint64 min = 0, qint64 max = std::numeric_limits<qint64>::max())
    {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isUndefined())
            return std::nullopt;
        const QVariant exact = v.toVariant();
        qint64 n = 0;
        bool ok = v.isDouble();
        if (ok && exact.typeId() == QMetaType::LongLong)
            n = exact.toLongLong();
        else if (ok) {
            const double d = v.toDouble();
            ok = d == double(qint64(d));
            n = qint64(d);
        }
        if (!ok || n < min || n > max) {
            errors.insert(QLatin1String(key), QStringLiteral("Must be a whole number from %1").arg(min));
            return std::nullopt;
        }
        return n;
    }
    std::optional<bool> boolean(const char* key)
    {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isBool()) {
            errors.insert(QLatin1String(key), QStringLiteral("Must be true or false"));
            return std::nullopt;
        }
        return v.toBool();
    }
    std::optional<Reply> failure() const
    {
        if (errors.isEmpty())
            return std::nullopt;
        return Reply::validation(errors);
    }
};

// "overrides" of an override update: objects with "subject_type", "subject_id", "allow", "deny".
inline std::optional<QList<PermissionOverride>> readOverrides(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<PermissionOverride> out;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject o = item.toObject();
        const QString type = o.value(QLatin1String("subject_type")).toString();
        if (!item.isObject() || (type != QLatin1String("role") && type != QLatin1String("member")) ||
            !o.value(QLatin1String("subject_id")).isString() || !o.value(QLatin1String("allow")).isDouble() ||
            !o.value(QLatin1String("deny")).isDouble())
            return std::nullopt;
        out.append(PermissionOverride{type, o.value(QLatin1String("subject_id")).toString(),
                                      o.value(QLatin1String("allow")).toVariant().toLongLong(),
                                      o.value(QLatin1String("deny")).toVariant().toLongLong()});
    }
    return out;
}

} // namespace ch::devservice::serverroutes
