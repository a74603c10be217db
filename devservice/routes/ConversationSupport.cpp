#include "devservice/routes/ConversationSupport.h"

namespace ch::devservice {

bool isServerMember(RequestContext& ctx)
{
    const CommunityServer* server = ctx.server();
    return server && server->memberIds.contains(ctx.userId);
}

ChannelAccess serverChannel(RequestContext& ctx, const QString& channelId)
{
    Channel* channel = ctx.world().channel(channelId);
    const CommunityServer* server = ctx.server();
    if (!channel || !server || channel->serverId != server->serverId)
        return {nullptr, Reply::notFound(QStringLiteral("Unknown channel"), QStringLiteral("unknown_channel"))};
    if (!isServerMember(ctx))
        return {nullptr, Reply::forbidden(QStringLiteral("You are not a member of this server"), QStringLiteral("not_member"))};
    return {channel, std::nullopt};
}

std::optional<Reply> requireObjectBody(RequestContext& ctx)
{
    if (ctx.json().isObject())
        return std::nullopt;
    return Reply::validation({}, QStringLiteral("The body must be a JSON object"));
}

std::optional<QStringList> textList(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors)
{
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray()) {
        errors.insert(key, QStringLiteral("Must be a list of texts"));
        return std::nullopt;
    }
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString() || e.toString().isEmpty()) {
            errors.insert(key, QStringLiteral("Must be a list of texts"));
            return std::nullopt;
        }
        out.append(e.toString());
    }
    return out;
}

QString requiredText(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors)
{
    const QJsonValue v = body.value(key);
    if (!v.isString() || v.toString().trimmed().isEmpty()) {
        errors.insert(key, QStringLiteral("Required"));
        return {};
    }
    return v.toString();
}

std::optional<QString> optionalText(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors)
{
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString()) {
        errors.insert(key, QStringLiteral("Must be a text"));
        return std::nullopt;
    }
    return v.toString();
}

}  // namespace ch::devservice
