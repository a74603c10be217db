#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"

#include <QJsonArray>

namespace ch::devservice {
namespace {

QJsonObject userJson(const User& user)
{
    return QJsonObject{
        {QStringLiteral("user_id"), user.userId},
        {QStringLiteral("global_handle"), user.globalHandle},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("avatar_url"), QJsonValue::Null},
        {QStringLiteral("avatar_thumb_url"), QJsonValue::Null},
        {QStringLiteral("avatar_hash"), QJsonValue::Null},
        {QStringLiteral("display_name"), user.displayName},
        {QStringLiteral("status"), QStringLiteral("online")},
        {QStringLiteral("status_message"), QJsonValue::Null},
        {QStringLiteral("created_at"), user.createdAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("updated_at"), QJsonValue::Null},
        {QStringLiteral("is_admin"), user.isAdmin},
        {QStringLiteral("server_order"), QJsonArray()},
        {QStringLiteral("server_layout"), QJsonArray()},
        {QStringLiteral("dm_privacy"), QStringLiteral("everyone")},
        {QStringLiteral("group_add_privacy"), QStringLiteral("everyone")},
        {QStringLiteral("emoji_rarity_opt_out"), false},
        {QStringLiteral("limits"), QJsonObject()},
        {QStringLiteral("max_upload_bytes"), 26214400},
        {QStringLiteral("is_banned"), false},
    };
}

QJsonObject tokensJson(const TokenPair& pair)
{
    return QJsonObject{{QStringLiteral("access_token"), pair.accessToken},
                       {QStringLiteral("refresh_token"), pair.refreshToken},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")}};
}

QString bearerOf(const RequestContext& context)
{
    const QByteArray value = context.header("Authorization").trimmed();
    if (value.size() > 7 && value.left(7).compare("bearer ", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(value.mid(7).trimmed());
    return {};
}

} // namespace

// Sign-in, token refresh, sign-out and the current account, as the global service answers them.
void registerAuthRoutes(Router& router)
{
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/login"), Access::Public, [](RequestContext& c) {
        const QJsonObject body = c.jsonObject();
        const QString login = body.value(QStringLiteral("login")).toString();
        const QString password = body.value(QStringLiteral("password")).toString();
        if (login.isEmpty() || password.isEmpty()) {
            QMap<QString, QString> missing;
            if (login.isEmpty())
                missing.insert(QStringLiteral("login"), QStringLiteral("Field required"));
            if (password.isEmpty())
                missing.insert(QStringLiteral("password"), QStringLiteral("Field required"));
            return Reply::validation(missing);
        }
        User* user = login.contains(u'@') ? c.world().userByEmail(login) : c.world().userByHandle(login);
        if (!user || !c.world().checkPassword(*user, password))
            return Reply::unauthorized(QStringLiteral("Invalid credentials"), QStringLiteral("invalid_credentials"));
        if (!user->emailVerified) {
            Reply reply = Reply::error(403, QStringLiteral("Please verify your email address"),
                                       QStringLiteral("email_not_verified"));
            return reply;
        }
        QJsonObject answer = tokensJson(c.world().issueTokens(user->userId));
        answer.insert(QStringLiteral("user"), userJson(*user));
        return Reply::json(answer);
    });

    // The refresh token is rotated on every use: the old one stops working once a new pair is out.
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/refresh"), Access::Public, [](RequestContext& c) {
        const QJsonValue token = c.jsonObject().value(QStringLiteral("refresh_token"));
        if (!token.isString() || token.toString().isEmpty())
            return Reply::validation({{QStringLiteral("refresh_token"), QStringLiteral("Field required")}});
        const TokenCheck check = c.world().checkRefreshToken(token.toString());
        if (check.status == TokenStatus::Expired)
            return Reply::unauthorized(QStringLiteral("Refresh token expired"), QStringLiteral("token_expired"));
        if (check.status != TokenStatus::Valid || !c.world().userById(check.userId))
            return Reply::unauthorized(QStringLiteral("Invalid refresh token"), QStringLiteral("invalid_token"));
        c.world().revokeRefreshToken(token.toString());
        return Reply::json(tokensJson(c.world().issueTokens(check.userId)));
    });

    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/logout"), Access::SignedIn, [](RequestContext& c) {
        c.world().revokeAccessToken(bearerOf(c));
        return Reply::empty(204);
    });

    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/me"), Access::SignedIn, [](RequestContext& c) {
        return Reply::json(userJson(*c.user()));
    });
}

}  // namespace ch::devservice
